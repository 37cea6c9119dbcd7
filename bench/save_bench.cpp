/*
 * Times saving a loaded picture whose pixels all use the top 16 palette entries, against writing a
 * plain file of kWrittenFileSize bytes as the floor. Both write into one shared temporary folder.
 * Before each save, with timing paused, the pixels, palette and file name read at load are put
 * back, so every round saves the same document.
 */
#include "document/loading.h"
#include "document/saving.h"
#include "support/fixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace rv;

namespace {

QTemporaryDir& benchDir()
{
    // Static, so the folder and the picture made in it last for the whole run.
    static QTemporaryDir dir;
    return dir;
}

// An ordinary picture in which every pixel uses one of the top 16 palette entries, so that the save
// moves all of them.
const QString& topEntriesPicture()
{
    // Written on the first call only; later calls return the same path.
    static const QString path = [] {
        const QString p = benchDir().filePath(QStringLiteral("top16.bmp"));
        test::BmpLayout layout;
        layout.palette = test::testPalette();
        // Example: x = 3 on row 5 gives 240 + 8 = 248; values stay within 240..255.
        layout.pixel = [](int x, int row) { return std::uint8_t(240 + (x + row) % 16); };
        test::writeFile(p, test::makeBmp(layout));
        return p;
    }();
    return path;
}

void BM_SavePicture(benchmark::State& state)
{
    Feedback quiet;
    Document doc;
    LoadPicture(doc, topEntriesPicture(), quiet);
    const std::vector<std::uint8_t> pixels = *doc.PixelBuffer;
    const auto palette = doc.PaletteTable;
    const QString target = benchDir().filePath(QStringLiteral("saved.bmp"));
    for (auto _ : state) {
        state.PauseTiming();
        *doc.PixelBuffer = pixels;
        doc.PaletteTable = palette;
        doc.FileName = topEntriesPicture();
        state.ResumeTiming();
        SavePicture(doc, target, quiet);
    }
}
BENCHMARK(BM_SavePicture)->Unit(benchmark::kMicrosecond);

void BM_WriteFileOnly(benchmark::State& state)
{
    const QByteArray bytes(kWrittenFileSize, 'x');
    const QString target = benchDir().filePath(QStringLiteral("plain.bmp"));
    for (auto _ : state) {
        QFile file(target);
        // A failed open or short write ends the run with an error instead of timing a partial
        // file.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
            state.SkipWithError("cannot write the file");
            break;
        }
        file.close();
    }
}
BENCHMARK(BM_WriteFileOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
