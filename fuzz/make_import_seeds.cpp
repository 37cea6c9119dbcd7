// Writes the import fuzzer's seed corpus: small pictures in every format imported, some of them
// damaged, and the shapes of the hostile files the import bounds (at a harmless size).
//   make_import_seeds OUTPUT_DIR
#include "support/fixtures.h"
#include "support/picture_bytes.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <cstdio>
#include <vector>

using namespace rv::test;

namespace {

// The bytes are whatever the Qt writer for format put into the in-memory buffer; the result of
// save is not looked at, so the caller gets that buffer as it stands.
QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Anything but exactly one argument, the output folder, is a usage error with exit status 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_import_seeds OUTPUT_DIR\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    // Channel values stay within 0..255 without wrapping: at (47, 29) red is 235, green 232, blue
    // 1363 & 255 = 83. Columns 40 to 47 have alpha 128, so the PNG seed carries partial
    // transparency.
    QImage picture(48, 30, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgba(x * 5, y * 8, (x * y) & 255, x < 40 ? 255 : 128));
    // The opaque copy feeds the formats written without alpha, and the indexed copy gives
    // palette-based PNG and BMP seeds.
    const QImage opaque = picture.convertToFormat(QImage::Format_RGB32);
    const QImage indexed = opaque.convertToFormat(QImage::Format_Indexed8);
    const QByteArray png = encoded(picture, "PNG");
    const QByteArray jpeg = encoded(opaque, "JPEG");
    const auto pattern = [](int x, int y) { return (x * 3 + y * 5) & 255; };
    BmpLayout small;
    small.width = 48;
    small.height = 30;
    // The "cut" seeds keep only the first half of the PNG or JPEG bytes, or the first 400 bytes of
    // the GIF, so the decoder meets files that end early.
    const std::pair<const char*, QByteArray> seeds[] = {
        {"alpha.png", png},
        {"indexed.png", encoded(indexed, "PNG")},
        {"grey.png", encoded(opaque.convertToFormat(QImage::Format_Grayscale8), "PNG")},
        {"cut.png", png.left(png.size() / 2)},
        {"baseline.jpg", jpeg},
        {"cut.jpg", jpeg.left(jpeg.size() / 2)},
        {"progressive.jpg", makeProgressiveJpeg(24, 16, 3, 3)},
        {"progressive-cmyk.jpg", makeProgressiveJpeg(16, 16, 4, 2)},
        {"picture.gif", makeGif(48, 30, 48, 30, pattern)},
        {"screen.gif", makeGif(64, 64, 8, 8, pattern)},
        {"cut.gif", makeGif(48, 30, 48, 30, pattern).left(400)},
        {"rgb.bmp", encoded(opaque, "BMP")},
        {"indexed.bmp", encoded(indexed, "BMP")},
        {"mono.bmp", encoded(opaque.convertToFormat(QImage::Format_Mono), "BMP")},
        {"rle8.bmp", makeRle8Bmp(small)},
        {"still.webp", encoded(picture, "WEBP")},
        {"animated.webp", makeAnimatedWebp(40, 30)},
        {"picture.tif", encoded(opaque, "TIFF")},
        {"deflated.tif", makeDeflatedTiff(32, 20, 5)},
        {"picture.ppm", encoded(opaque, "PPM")},
    };
    for (const auto& [name, bytes] : seeds)
        writeFile(dir + QLatin1Char('/') + QLatin1String(name), bytes);
    // std::size counts the table's entries, whether or not each write succeeded.
    std::printf("%zu seeds in %s\n", std::size(seeds), argv[1]);
    return 0;
}
