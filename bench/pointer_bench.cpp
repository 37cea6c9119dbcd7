// Per-event costs of the picture tools: what one pointer move or one flood costs, so that strokes
// follow the pointer at every zoom.
#include "raster/flood_fill.h"
#include "session/edit_session.h"
#include "support/document_fixture.h"
#include "support/tool_context.h"
#include "tools/tool_table.h"

#include <benchmark/benchmark.h>

using namespace rv;

namespace {

// A document with a setup tool chosen at size 9 and some spin area under the strokes, so that the
// view has both kinds of pixels to recompose.
Document documentWithTool(ToolCode tool)
{
    Document doc = test::makeDocument(16);
    doc.ToolCode = tool;
    doc.ToolSize = 9;
    doc.SpinAreaLayer->fillRect(QRect(80, 40, 100, 80), true);
    return doc;
}

// A session on such a document, its tools drawing into a view of their own, as the picture's
// pointer handling drives them.
struct Session {
    explicit Session(ToolCode tool) : session(documentWithTool(tool)) { session.attach(ctx); }
    EditSession session;
    test::BareToolHost ctx{session.document()};
};

// A left-button stroke, released at the last point when it goes.
struct Stroke {
    Stroke(EditSession& session, QPoint at) : session(session), last(at) { session.press(at, Qt::LeftButton, false); }
    ~Stroke() { session.release(last, false); }
    void moveTo(QPoint at)
    {
        last = at;
        session.move(at, false);
    }
    EditSession& session;
    QPoint last;
};

// One move of the Line rubber band: the old band's rectangle recomposed, the new band inverted.
void BM_RubberBandMove(benchmark::State& state)
{
    Session s(ToolCode::Line);
    Stroke stroke(s.session, QPoint(60, 50));
    int i = 0;
    for (auto _ : state) {
        const int d = (i++ & 7);
        stroke.moveTo(QPoint(200 + d, 150 - d));
    }
}
BENCHMARK(BM_RubberBandMove)->Unit(benchmark::kMicrosecond);

// One move of a Free hand stroke at size 9: a segment of about 10 pixels into the layer and the view.
void BM_FreeHandSegment(benchmark::State& state)
{
    Session s(ToolCode::FreeHand);
    Stroke stroke(s.session, QPoint(60, 100));
    int i = 0;
    for (auto _ : state) {
        const int step = i++ % 40;
        stroke.moveTo(QPoint(60 + 5 * step, 100 + ((step & 1) ? 8 : -8)));
    }
}
BENCHMARK(BM_FreeHandSegment)->Unit(benchmark::kMicrosecond);

// A left Flood of an empty 320x200 layer (emptying it again is part of each round: 8000 bytes).
void BM_FloodFillWhole(benchmark::State& state)
{
    MaskBitmap layer;
    for (auto _ : state) {
        layer.fill(false);
        benchmark::DoNotOptimize(FloodFill(layer, 160, 100, true));
    }
}
BENCHMARK(BM_FloodFillWhole)->Unit(benchmark::kMicrosecond);

}  // namespace
