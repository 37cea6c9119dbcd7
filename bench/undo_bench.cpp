// Undo and redo in an editing session without a window, with 32 spin colours: what one undo and
// redo cost with all the window would do after them (the layers fitted to the spin area on the
// colouring page, the view recomposed), and what recording a step adds to the stroke it ends.
#include "animation/spin_colors.h"
#include "document/color_layers.h"
#include "document/history.h"
#include "session/edit_session.h"
#include "support/document_fixture.h"
#include "support/fixtures.h"
#include "support/tool_context.h"
#include "tools/tool_table.h"

#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>

using namespace rv;

namespace {

// A session with a spin bitmap of 32 colours loaded, on the colouring page, the view its own.
struct SpinSession {
    SpinSession()
    {
        static QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("spin32.bmp"));
        test::writeFile(path, test::makeSpinBmp(32, 200, [](int x, int y) {
                            return std::uint8_t((x / 40 + y / 25) % 2 ? 224 + (x + y) % 32 : (x * 3 + y) % 224);
                        }));
        Feedback quiet;
        session.load(path, quiet);
        session.attach(ctx);
        fitToColoringPage();
    }
    void fitToColoringPage()
    {
        session.tidy([](Document& d) {
            RefillFirstColorLayer(d);
            RebuildColorLayers(d, kAllLayers);
        });
        ctx.redrawView(QRect(0, 0, kPictureWidth, kPictureHeight));
    }
    EditSession session;
    test::BareToolHost ctx{session.document()};
};

void undoRedo(benchmark::State& state, SpinSession& s)
{
    for (auto _ : state) {
        s.session.undo();
        s.fitToColoringPage();
        s.session.redo();
        s.fitToColoringPage();
    }
}

// A brush stroke of size 3 across the picture, undone and redone.
void BM_UndoRedoStroke(benchmark::State& state)
{
    SpinSession s;
    s.session.chooseTool(1, 4, ToolCode::Brush, 3);
    s.session.press(QPoint(20, 30), Qt::LeftButton, false);
    for (int x = 20; x < 300; x += 5)
        s.session.move(QPoint(x, 30 + x / 4), false);
    s.session.release(QPoint(300, 105), false);
    undoRedo(state, s);
}
BENCHMARK(BM_UndoRedoStroke)->Unit(benchmark::kMicrosecond);

// A Palette Edit OK that leaves 8 of the 32 colours, undone and redone.
void BM_UndoRedoPaletteEdit(benchmark::State& state)
{
    SpinSession s;
    s.session.edit(QStringLiteral("Palette Edit"), [](Document& d) {
        std::uint8_t count = 0;
        SpinColorSet colors{};
        GetSpinColors(d, count, colors);
        SetSpinColors(d, 8, colors);
    });
    undoRedo(state, s);
}
BENCHMARK(BM_UndoRedoPaletteEdit)->Unit(benchmark::kMicrosecond);

// Recording a Free hand stroke of size 3: the comparison with the last state and the patches kept.
void BM_RecordStroke(benchmark::State& state)
{
    Document doc = test::makeDocument(32);
    History history;
    history.reset(doc, true);
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            QPainter p(&doc.SpinAreaLayer->image());
            p.setPen(QPen(i % 2 ? Qt::black : Qt::white, 3));
            const QPoint from((i / 2 * 37) % 300, (i / 2 * 11) % 180);
            p.drawLine(from, from + QPoint(20, 15));
        }
        ++i;
        state.ResumeTiming();
        history.record(doc, QStringLiteral("Free hand"));
    }
    state.counters["bytes_per_step"] = double(history.bytes()) / double(std::max<std::size_t>(1, history.undoCount()));
}
BENCHMARK(BM_RecordStroke)->Unit(benchmark::kMicrosecond);

} // namespace
