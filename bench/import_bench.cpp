#include "document/document.h"
#include "importing/import_picture.h"
#include "support/fixtures.h"
#include "support/picture_bytes.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <iterator>
#include <random>

using namespace rv;
using namespace rv::test;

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

// Files that decode to the largest pictures imported (100 megapixels; an animated WebP 50), most of
// them tiny, or to a thin one, imported as the command line imports them: each within 5 s is the goal.
struct HostileFile {
    const char* name;
    ImportFit fit;
    QByteArray (*make)();
};
int grey(int x, int y)
{
    return (x + y) / 257;
}
const HostileFile kHostileFiles[] = {
    {"screen.gif", ImportFit::Fill, [] { return makeGif(10000, 10000, 1, 1, grey); }},
    {"canvas.webp", ImportFit::Inside, [] { return makeAnimatedWebp(7000, 7000); }},
    {"deflated.tif", ImportFit::Fill, [] { return makeDeflatedTiff(10000, 10000, 100); }},
    {"thin.gif", ImportFit::Fill, [] { return makeGif(65535, 1, 65535, 1, grey); }},
    {"limit.png", ImportFit::Fill,
     [] {
         QImage picture(10000, 10000, QImage::Format_RGB32);
         for (int y = 0; y < picture.height(); ++y) {
             auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
             for (int x = 0; x < picture.width(); ++x)
                 row[x] = qRgb(x * 255 / 10000, y * 255 / 10000, (x ^ y) & 255);
         }
         QByteArray bytes;
         QBuffer buffer(&bytes);
         buffer.open(QIODevice::WriteOnly);
         picture.save(&buffer, "PNG");
         return bytes;
     }},
};

QString hostilePath(const HostileFile& file)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(file.name));
    if (!QFile::exists(path)) writeFile(path, file.make());
    return path;
}

void BM_ImportHostile(benchmark::State& state)
{
    const HostileFile& file = kHostileFiles[state.range(0)];
    const QString path = hostilePath(file);
    state.SetLabel(file.name);
    ImportOptions options;
    options.fit = file.fit;
    Feedback quiet;
    Document doc;
    for (auto _ : state) {
        AdoptImportedPicture(doc, ImportResult(ReadImportSource(path), options), path, quiet);
        benchmark::DoNotOptimize(doc.PixelBuffer->data());
    }
}
BENCHMARK(BM_ImportHostile)
    ->DenseRange(0, int(std::size(kHostileFiles)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

} // namespace
