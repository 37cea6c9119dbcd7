// Exporting one spin cycle of 32 colours over a picture that is all spin area, as an animated GIF
// written to a file, and the picture with its colour cycling as an ILBM file.
#include "document/loading.h"
#include "exporting/animation_gif.h"
#include "exporting/cycling_export.h"
#include "support/fixtures.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace rv;

namespace {

void loadSpin32(const QTemporaryDir& dir, Document& doc)
{
    const QString picture = dir.filePath(QStringLiteral("spin32.bmp"));
    test::writeFile(picture,
                    test::makeSpinBmp(32, 200, [](int x, int y) { return std::uint8_t(224 + (x / 10 + y) % 32); }));
    Feedback quiet;
    LoadPicture(doc, picture, quiet);
}

void BM_ExportGif32(benchmark::State& state)
{
    QTemporaryDir dir;
    Document doc;
    loadSpin32(dir, doc);
    const QString target = dir.filePath(QStringLiteral("spin32.gif"));
    for (auto _ : state)
        ExportSpinAnimation(doc, target, 1);
}
BENCHMARK(BM_ExportGif32)->Unit(benchmark::kMillisecond);

void BM_ExportIlbm32(benchmark::State& state)
{
    QTemporaryDir dir;
    Document doc;
    loadSpin32(dir, doc);
    const QString target = dir.filePath(QStringLiteral("spin32.lbm"));
    for (auto _ : state)
        ExportAnimation(doc, target, AnimationFormat::Ilbm, 1);
}
BENCHMARK(BM_ExportIlbm32)->Unit(benchmark::kMillisecond);

} // namespace
