// Exporting one spin cycle of 32 colours over a picture that is all spin area, as an animated GIF
// written to a file.
#include "document/loading.h"
#include "exporting/animation_gif.h"
#include "support/fixtures.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace rv;

namespace {

void BM_ExportGif32(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("spin32.bmp"));
    test::writeFile(picture,
                    test::makeSpinBmp(32, 200, [](int x, int y) { return std::uint8_t(224 + (x / 10 + y) % 32); }));
    Feedback quiet;
    Document doc;
    LoadPicture(doc, picture, quiet);
    const QString target = dir.filePath(QStringLiteral("spin32.gif"));
    for (auto _ : state)
        ExportSpinAnimation(doc, target, 1);
}
BENCHMARK(BM_ExportGif32)->Unit(benchmark::kMillisecond);

} // namespace
