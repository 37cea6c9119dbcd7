#include "document/document.h"
#include "importing/import_picture.h"

#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <random>

using namespace rv;

namespace {

// A 4000x3000 JPEG at quality 90 with the detail of a photograph: smooth shapes of every hue under
// fine grain, so that the decoder has real coefficients to work through.
const QString& photo4000x3000()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        QImage image(4000, 3000, QImage::Format_RGB32);
        std::mt19937 random(7);
        std::uniform_int_distribution<int> grain(-12, 12);
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const double u = x / 4000.0, v = y / 3000.0;
                const int r = int(128 + 100 * std::sin(6 * u + 3 * v)) + grain(random);
                const int g = int(128 + 100 * std::sin(9 * v - 4 * u * u)) + grain(random);
                const int b = int(128 + 100 * std::cos(11 * u * v + 2 * u)) + grain(random);
                row[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
            }
        }
        const QString p = dir.filePath(QStringLiteral("photo.jpg"));
        image.save(p, "JPEG", 90);
        return p;
    }();
    return path;
}

// The whole import of the photograph with the dialog's defaults, up to the document.
void BM_ImportPhoto(benchmark::State& state)
{
    const QString& path = photo4000x3000();
    Feedback quiet;
    Document doc;
    for (auto _ : state) {
        AdoptImportedPicture(doc, ImportResult(ReadImportSource(path), ImportOptions{}), path, quiet);
        benchmark::DoNotOptimize(doc.PixelBuffer->data());
    }
}
BENCHMARK(BM_ImportPhoto)->Unit(benchmark::kMillisecond);

// Qt's plain decode of the same file: what the import is measured against.
void BM_QtDecodePhoto(benchmark::State& state)
{
    const QString& path = photo4000x3000();
    for (auto _ : state) {
        QImageReader reader(path);
        QImage image = reader.read();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_QtDecodePhoto)->Unit(benchmark::kMillisecond);

// One preview update of the import dialog after a change of option: fit, quantise, remap and the
// picture shown, from the photograph as read once.
void BM_ImportPreview(benchmark::State& state)
{
    const ImportSource source = ReadImportSource(photo4000x3000());
    ImportOptions options;
    for (auto _ : state) {
        options.dither = !options.dither;
        options.fit = options.fit == ImportFit::Inside ? ImportFit::Fill : ImportFit::Inside;
        const QImage preview = QuantizedImage(ImportResult(source, options));
        benchmark::DoNotOptimize(preview.constBits());
    }
}
BENCHMARK(BM_ImportPreview)->Unit(benchmark::kMillisecond);

} // namespace
