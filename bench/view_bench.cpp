// The colour layers, the view compositor and the zoomed picture control, with N = 32 and every
// colour layer holding pixels.
#include "document/color_layers.h"
#include "document/view.h"
#include "support/document_fixture.h"
#include "ui/controls.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

using namespace rv;

namespace {

// Every pixel a spin pixel; colour layer k holds the diagonal bands (x / 10 + y) mod 32 = k.
Document fullDocument()
{
    Document doc = test::makeDocument(32);
    test::paintLayers(doc, [](int, int) { return true; }, [](int x, int y) { return (x / 10 + y) % 32; });
    RebuildColorLayers(doc, kAllLayers);
    return doc;
}

void BM_RebuildColorLayersOne(benchmark::State& state)
{
    Document doc = fullDocument();
    for (auto _ : state) {
        RebuildColorLayers(doc, 7);
        benchmark::DoNotOptimize(doc.PreviewFrame->scanLine(0));
    }
}
BENCHMARK(BM_RebuildColorLayersOne)->Unit(benchmark::kMicrosecond);

void BM_RebuildColorLayersAll(benchmark::State& state)
{
    Document doc = fullDocument();
    for (auto _ : state) {
        RebuildColorLayers(doc, kAllLayers);
        benchmark::DoNotOptimize(doc.PreviewFrame->scanLine(0));
    }
}
BENCHMARK(BM_RebuildColorLayersAll)->Unit(benchmark::kMicrosecond);

// The baseline: the pixels of 33 full 320x200 rasters at 32 bits a pixel, copied once, the least
// that keeping the spin area and 32 colour layers at 32 bits would move for one rebuild.
void BM_TouchLayers(benchmark::State& state)
{
    const std::size_t bytes = std::size_t(kPixelCount) * 4;
    std::vector<std::vector<std::uint32_t>> from(33, std::vector<std::uint32_t>(kPixelCount, 0xFFFFFFu));
    std::vector<std::vector<std::uint32_t>> to(33, std::vector<std::uint32_t>(kPixelCount, 0u));
    for (auto _ : state) {
        for (int i = 0; i < 33; ++i) std::memcpy(to[i].data(), from[i].data(), bytes);
        benchmark::DoNotOptimize(to[32].data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TouchLayers)->Unit(benchmark::kMicrosecond);

void BM_RedrawViewFull(benchmark::State& state)
{
    const Document doc = fullDocument();
    LayerBitmap view;
    const ViewOptions coloringPage{true, true, false};
    for (auto _ : state) {
        RedrawView(doc, view, coloringPage, 0, 0, 320, 200);
        benchmark::DoNotOptimize(view.scanLine(0));
    }
}
BENCHMARK(BM_RedrawViewFull)->Unit(benchmark::kMicrosecond);

// ShowImage at 800 %: the whole 905x565 control painted from the 320x200 view, offscreen.
void BM_PaintZoomed800(benchmark::State& state)
{
    const Document doc = fullDocument();
    LayerBitmap view;
    RedrawView(doc, view, ViewOptions{true, true, false}, 0, 0, 320, 200);
    ui::ImageControl control;
    control.setImage(&view.image());
    control.resize(905, 565);
    control.ensurePolished();
    QImage target(905, 565, QImage::Format_RGB32);
    for (auto _ : state) {
        control.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_PaintZoomed800)->Unit(benchmark::kMicrosecond);

}  // namespace
