#include "document/loading.h"
#include "exporting/cycling_export.h"
#include "importing/import_picture.h"
#include "support/fixtures.h"

#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace rv;

namespace {

// A 320x400 spin bitmap with 32 spin colours in which every pixel is a spin pixel.
const QString& spinFile400N32()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("spin400.bmp"));
        test::writeFile(p, test::makeSpinBmp(32, 400, [](int x, int y) { return std::uint8_t(224 + (x / 10 + y) % 32); }));
        return p;
    }();
    return path;
}

void BM_LoadSpinBitmap400N32(benchmark::State& state)
{
    const QString& path = spinFile400N32();
    Feedback quiet;
    Document doc;
    for (auto _ : state) {
        LoadPicture(doc, path, quiet);
        benchmark::DoNotOptimize(doc.SpinColorLayers[31].get());
    }
}
BENCHMARK(BM_LoadSpinBitmap400N32)->Unit(benchmark::kMicrosecond);

void BM_QtDecodeSameFile(benchmark::State& state)
{
    const QString& path = spinFile400N32();
    for (auto _ : state) {
        QImage image(path);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_QtDecodeSameFile)->Unit(benchmark::kMicrosecond);

// The same picture as a 320x200 ILBM of 8 planes, ByteRun1, its 32 spin colours a cycling range,
// imported into a document.
void BM_LoadIlbm(benchmark::State& state)
{
    static QTemporaryDir dir;
    Feedback quiet;
    Document doc;
    LoadPicture(doc, spinFile400N32(), quiet);
    const QString path = dir.filePath(QStringLiteral("spin.lbm"));
    test::writeFile(path, SpinIlbm(doc));
    for (auto _ : state) {
        AdoptImportedPicture(doc, ImportResult(ReadImportSource(path), {}), path, quiet);
        benchmark::DoNotOptimize(doc.SpinColorLayers[31].get());
    }
}
BENCHMARK(BM_LoadIlbm)->Unit(benchmark::kMicrosecond);

}  // namespace
