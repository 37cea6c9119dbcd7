// Exporting one spin cycle of 32 colours over a picture that is all spin area, as an animated GIF
// and an animated WebP written to a file, as 6 seconds of MP4 and WebM video at 4x, and the picture
// with its colour cycling as an ILBM file. The encoders run on threads of their own: the CPU time is
// the whole process's.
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
        ExportAnimation(doc, target, AnimationFormat::Ilbm, ExportSettings{});
}
BENCHMARK(BM_ExportIlbm32)->Unit(benchmark::kMillisecond);

void exportShared(benchmark::State& state, AnimationFormat format, const char* name, int scale)
{
    QTemporaryDir dir;
    Document doc;
    loadSpin32(dir, doc);
    const QString target = dir.filePath(QString::fromLatin1(name));
    ExportSettings settings;
    settings.scale = scale;
    for (auto _ : state)
        ExportAnimation(doc, target, format, settings);
}

void BM_ExportWebp32(benchmark::State& state)
{
    exportShared(state, AnimationFormat::Webp, "spin32.webp", 1);
}
BENCHMARK(BM_ExportWebp32)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_ExportMp4_32(benchmark::State& state)
{
    exportShared(state, AnimationFormat::Mp4, "spin32.mp4", kDefaultVideoScale);
}
BENCHMARK(BM_ExportMp4_32)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_ExportWebm32(benchmark::State& state)
{
    exportShared(state, AnimationFormat::Webm, "spin32.webm", kDefaultVideoScale);
}
BENCHMARK(BM_ExportWebm32)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
