// Per-event costs of the picture tools: what one pointer move or one flood costs, so that strokes
// follow the pointer at every zoom.
#include "raster/flood_fill.h"
#include "support/fixtures.h"
#include "windows/rotavue_main.h"

#include <QListWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace rv;

namespace {

// A main window with a plain picture loaded and a setup tool chosen at size 9.
std::unique_ptr<TForm1> windowWithTool(int tool)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plain.bmp"));
    test::BmpLayout picture;
    picture.palette = test::testPalette();
    test::writeFile(path, test::makeBmp(picture));
    auto form = std::make_unique<TForm1>();
    form->FormCreate(path);
    form->SB[tool]->click();
    form->SizeList->setCurrentRow(4);
    // Some spin area under the strokes, so that the view has both kinds of pixels to recompose.
    form->document().SpinAreaLayer->fillRect(QRect(80, 40, 100, 80), true);
    form->RedrawView(0, 0, 320, 200);
    return form;
}

// One move of the Line rubber band: the old band's rectangle recomposed, the new band inverted.
void BM_RubberBandMove(benchmark::State& state)
{
    auto form = windowWithTool(3);
    form->ShowImageMouseDown(Qt::LeftButton, false, 60, 50);
    int i = 0;
    for (auto _ : state) {
        const int d = (i++ & 7);
        form->ShowImageMouseMove(false, 200 + d, 150 - d);
    }
    form->ShowImageMouseUp(Qt::LeftButton, false, 200, 150);
}
BENCHMARK(BM_RubberBandMove)->Unit(benchmark::kMicrosecond);

// One move of a Free hand stroke at size 9: a segment of about 10 pixels into the layer and the view.
void BM_FreeHandSegment(benchmark::State& state)
{
    auto form = windowWithTool(4);
    form->ShowImageMouseDown(Qt::LeftButton, false, 60, 100);
    int i = 0;
    for (auto _ : state) {
        const int step = i++ % 40;
        form->ShowImageMouseMove(false, 60 + 5 * step, 100 + ((step & 1) ? 8 : -8));
    }
    form->ShowImageMouseUp(Qt::LeftButton, false, 60, 100);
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
