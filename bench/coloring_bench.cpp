// The gradient tools at their heaviest: 32 spin colours over a picture that is all spin area, each
// band or ring followed by its full rebuild of the colour layers and the preview.
#include "document/loading.h"
#include "support/fixtures.h"
#include "tools/coloring_gradients.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace rv;

namespace {

// A loaded 320x200 spin bitmap with 32 spin colours in vertical stripes covering every pixel.
Document allSpin32()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("spin32.bmp"));
    test::writeFile(path, test::makeSpinBmp(32, 200, [](int x, int) { return std::uint8_t(224 + x / 10); }));
    Document doc;
    Feedback quiet;
    LoadPicture(doc, path, quiet);
    doc.BeginIndex = 0;
    doc.EndIndex = 31;
    return doc;
}

// One gradient from anchor to end per iteration, over the same layers each time.
void runGradient(benchmark::State& state, void (*gradient)(Document&, const DragSpan&, Feedback&), QPoint anchor,
                 QPoint end)
{
    Document doc = allSpin32();
    doc.ToolSize = 14;
    const DragSpan drag{anchor, end};
    Feedback quiet;
    for (auto _ : state) {
        gradient(doc, drag, quiet);
        benchmark::DoNotOptimize(doc.PreviewFrame.get());
    }
}

// Across the picture at ToolSize 14: 32 bands of 9 pixels.
void BM_LineGradate32(benchmark::State& state) { runGradient(state, LineGradate, {0, 100}, {319, 100}); }
BENCHMARK(BM_LineGradate32)->Unit(benchmark::kMillisecond);

// 32 rings over the whole picture.
void BM_CircularGradate32(benchmark::State& state) { runGradient(state, CircularGradate, {0, 0}, {320, 200}); }
BENCHMARK(BM_CircularGradate32)->Unit(benchmark::kMillisecond);

}  // namespace
