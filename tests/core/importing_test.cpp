#include "cli/import_command.h"
#include "document/errors.h"
#include "document/saving.h"
#include "importing/import_picture.h"
#include "support/fixtures.h"
#include "support/temp_files.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <utility>

using namespace rv;
using namespace rv::test;

namespace {

QByteArray encoded(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format, quality)) << format;
    return bytes;
}

// Four vertical bands of equal width: red, green, blue, white.
const std::array<QRgb, 4> kBands{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};
QImage bandPicture(int width, int height, QImage::Format format = QImage::Format_RGB32)
{
    QImage bands(4, 1, format);
    for (int x = 0; x < 4; ++x)
        bands.setPixel(x, 0, kBands[x]);
    return bands.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// Many colours: a smooth field of all hues and brightnesses.
QImage gradientPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, (x + y) * 255 / (width + height)));
    return image;
}

int distance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// The start of a PNG file that claims width x height pixels of 8-bit RGB: signature, header chunk
// and the start of the pixel data.
QByteArray hugePngHeader(std::uint32_t width, std::uint32_t height)
{
    QByteArray chunk("IHDR");
    for (std::uint32_t v : {width, height})
        for (int shift : {24, 16, 8, 0})
            chunk += char(v >> shift);
    chunk += QByteArray("\x08\x02\x00\x00\x00", 5);
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char c : chunk) {
        crc ^= std::uint8_t(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    crc = ~crc;
    QByteArray bytes("\x89PNG\r\n\x1a\n\x00\x00\x00\x0d", 12);
    bytes += chunk;
    for (int shift : {24, 16, 8, 0})
        bytes += char(crc >> shift);
    bytes += QByteArray("\x00\x00\x10\x00IDAT", 8) + QByteArray(64, '\0');
    return bytes;
}

class Importing : public TempFilesTest {
protected:
    QuantizedPicture import(const QString& path, const ImportOptions& options)
    {
        return ImportResult(ReadImportSource(path), options);
    }
};

TEST_F(Importing, ReadsEveryCommonFormatAtAnySize)
{
    struct Case {
        const char* name;
        const char* format;
        QImage picture;
    };
    const Case cases[] = {
        {"bands.png", "PNG", bandPicture(640, 400)},
        {"bands.jpg", "JPEG", bandPicture(4000, 3000)},
        {"bands24.bmp", "BMP", bandPicture(1000, 625)},
        {"bands1.bmp", "BMP", bandPicture(64, 40).convertToFormat(QImage::Format_Mono, Qt::ThresholdDither)},
        {"bands.webp", "WEBP", bandPicture(320, 200)},
        {"bands.tiff", "TIFF", bandPicture(32, 20)},
    };
    ImportOptions stretch;
    stretch.fit = ImportFit::Stretch;
    stretch.dither = false;
    std::vector<std::pair<QString, QImage>> files;
    for (const Case& c : cases)
        files.emplace_back(put(QString::fromLatin1(c.name), encoded(c.picture, c.format, 95)), c.picture);
    // Qt writes no GIF: ImageMagick makes one where it is installed.
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (!convert.isEmpty()) {
        const QString gif = dir.filePath(QStringLiteral("bands.gif"));
        ASSERT_EQ(QProcess::execute(convert, {files[0].first, gif}), 0);
        files.emplace_back(gif, files[0].second);
    }
    for (const auto& [path, picture] : files) {
        SCOPED_TRACE(path.toStdString());
        const ImportSource source = ReadImportSource(path);
        EXPECT_EQ(source.size, picture.size());
        const QImage result = QuantizedImage(ImportResult(source, stretch));
        // The middle of each band shows its colour (a 1-bit picture has only black and white).
        for (int band = 0; band < 4; ++band) {
            const QRgb expected = picture.pixel(picture.width() * (2 * band + 1) / 8, 0);
            EXPECT_LE(distance(result.pixel(kPictureWidth * (2 * band + 1) / 8, 100), expected), 24) << band;
        }
    }
}

TEST_F(Importing, FitsInsideFillsOrStretches)
{
    // 400x100: four times as wide as high, each band 100 pixels.
    const QImage picture = bandPicture(400, 100);
    const ColorValue border = 0x336699; // red 0x99, green 0x66, blue 0x33
    const QRgb borderRgb = qRgb(0x99, 0x66, 0x33);
    struct Probe {
        int x, y;
        QRgb color;
    };
    struct Case {
        ImportFit fit;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        // 320x80 in the middle, 60 rows of border above and below.
        {ImportFit::Inside,
         {{160, 0, borderRgb},
          {160, 59, borderRgb},
          {160, 140, borderRgb},
          {160, 199, borderRgb},
          {5, 100, kBands[0]},
          {314, 100, kBands[3]},
          {5, 61, kBands[0]},
          {314, 138, kBands[3]}}},
        // 800x200, columns 240..559 kept: source columns 120..279, green then blue.
        {ImportFit::Fill, {{2, 0, kBands[1]}, {2, 199, kBands[1]}, {317, 0, kBands[2]}, {317, 199, kBands[2]}}},
        {ImportFit::Stretch, {{2, 0, kBands[0]}, {100, 199, kBands[1]}, {220, 0, kBands[2]}, {317, 199, kBands[3]}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.fit));
        const QImage fitted = FitPicture(picture.convertToFormat(QImage::Format_ARGB32_Premultiplied), c.fit, border);
        ImportOptions options;
        options.fit = c.fit;
        options.border = border;
        options.colors = 8;
        const QImage result = QuantizedImage(QuantizePicture(fitted, options));
        for (const Probe& p : c.probes) {
            EXPECT_EQ(fitted.pixel(p.x, p.y), p.color) << p.x << "," << p.y;
            EXPECT_EQ(result.pixel(p.x, p.y), p.color) << p.x << "," << p.y;
        }
    }
}

TEST_F(Importing, TransparencyShowsTheBorderColour)
{
    QImage picture(320, 200, QImage::Format_ARGB32);
    picture.fill(qRgba(255, 255, 255, 0));
    for (int x = 0; x < 160; ++x)
        for (int y = 0; y < 200; ++y)
            picture.setPixel(x, y, qRgba(255, 0, 0, 255));
    const QImage fitted =
        FitPicture(picture.convertToFormat(QImage::Format_ARGB32_Premultiplied), ImportFit::Fill, 0xFF0000);
    EXPECT_EQ(fitted.pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(fitted.pixel(300, 10), qRgb(0, 0, 255));
}

TEST_F(Importing, ShrinkingTenTimesAveragesFineDetail)
{
    // One-pixel black and white checks at 3200x2000: scaled to 320x200 they must become grey, where
    // picking pixels would give black or white or moiré.
    QImage checks(3200, 2000, QImage::Format_Mono);
    checks.setColor(0, qRgb(0, 0, 0));
    checks.setColor(1, qRgb(255, 255, 255));
    for (int y = 0; y < checks.height(); ++y) {
        uchar* row = checks.scanLine(y);
        std::memset(row, (y & 1) ? 0x55 : 0xAA, size_t(checks.bytesPerLine()));
    }
    ImportOptions options;
    options.fit = ImportFit::Stretch;
    options.dither = false;
    const QImage result = QuantizedImage(import(put(QStringLiteral("checks.png"), encoded(checks, "PNG")), options));
    for (int y = 0; y < kPictureHeight; y += 7)
        for (int x = 0; x < kPictureWidth; x += 7)
            ASSERT_LE(distance(result.pixel(x, y), qRgb(128, 128, 128)), 3 * 12) << x << "," << y;
}

TEST_F(Importing, PaletteHoldsAtMostTheColoursAsked)
{
    const QString path = put(QStringLiteral("gradient.png"), encoded(gradientPicture(640, 400), "PNG"));
    const ImportSource source = ReadImportSource(path);
    const std::pair<int, bool> cases[] = {{2, false}, {16, true}, {224, false}, {256, true}};
    for (const auto& [colors, dither] : cases) {
        SCOPED_TRACE(testing::Message() << colors << (dither ? " dithered" : ""));
        ImportOptions options;
        options.colors = colors;
        options.dither = dither;
        const QuantizedPicture result = ImportResult(source, options);
        ASSERT_EQ(result.indexes.size(), std::size_t(kPixelCount));
        EXPECT_LE(int(result.palette.size()), colors);
        EXPECT_GE(int(result.palette.size()), colors / 2);
        for (std::uint8_t i : result.indexes)
            ASSERT_LT(i, result.palette.size());
    }
}

TEST_F(Importing, DitheringMixesColoursThatThePaletteLacks)
{
    // A smooth ramp in 4 colours: without dithering, long runs of one index; with it, mixtures.
    const ImportSource source =
        ReadImportSource(put(QStringLiteral("gradient.png"), encoded(gradientPicture(320, 200), "PNG")));
    auto changes = [&source](bool dither) {
        ImportOptions options;
        options.colors = 4;
        options.dither = dither;
        const QuantizedPicture result = ImportResult(source, options);
        int count = 0;
        for (int i = 1; i < kPixelCount; ++i)
            count += result.indexes[i] != result.indexes[i - 1];
        return count;
    };
    EXPECT_GT(changes(true), 4 * changes(false));
}

TEST_F(Importing, MakesAnOrdinaryPictureWithoutAFile)
{
    const QString path = put(QStringLiteral("sunset.jpg"), encoded(gradientPicture(800, 600), "JPEG", 90));
    Document doc;
    struct Captions : Feedback {
        QString last;
        void setCaption(const QString& text) override { last = text; }
    } feedback;
    ImportOptions options;
    options.colors = 200;
    const QuantizedPicture picture = import(path, options);
    AdoptImportedPicture(doc, picture, path, feedback);

    EXPECT_TRUE(doc.loaded());
    EXPECT_FALSE(doc.hasFile());
    EXPECT_TRUE(doc.FileName.isEmpty());
    EXPECT_EQ(doc.ImportedFrom, path);
    EXPECT_EQ(feedback.last, QStringLiteral("Rotavue (sunset.jpg, not saved)"));
    EXPECT_EQ(doc.SpinColorCount, 16);
    EXPECT_FALSE(doc.HasSpinInfo);
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(doc.spinColor(k), defaultSpinColor(k)) << k;
    EXPECT_EQ(doc.EndIndex, 15);
    EXPECT_FALSE(doc.SpinAreaLayer->pixel(0, 0) == kWhite);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(doc.paletteEntry(i), i < int(picture.palette.size()) ? picture.palette[i] : kBlack) << i;
    for (int y : {0, 57, 199})
        for (int x : {0, 123, 319}) {
            EXPECT_EQ((*doc.PixelBuffer)[bufferOffset(x, y)], picture.indexes[y * kPictureWidth + x]);
            const ColorValue c = picture.palette[picture.indexes[y * kPictureWidth + x]];
            EXPECT_EQ(doc.InputImage->pixel(x, y), c);
        }
}

TEST_F(Importing, SavesWithoutATemplateAndLeavesTheSourceAlone)
{
    const QString path = put(QStringLiteral("photo.png"), encoded(gradientPicture(640, 480), "PNG"));
    const QByteArray sourceBytes = readFile(path);
    Document doc;
    Feedback silent;
    const QuantizedPicture picture = import(path, ImportOptions{});
    AdoptImportedPicture(doc, picture, path, silent);
    const QString target = dir.filePath(QStringLiteral("spin.bmp"));
    SavePicture(doc, target, silent);

    EXPECT_EQ(readFile(path), sourceBytes);
    EXPECT_EQ(doc.FileName, target);
    EXPECT_TRUE(doc.ImportedFrom.isEmpty());
    EXPECT_FALSE(doc.PictureChanged);
    const BitmapFile written = ReadBitmapFile(target);
    EXPECT_EQ(written.sourceHeight, 400);
    EXPECT_EQ(written.spinColorCount(), 16);
    // 224 picture colours leave the top 16 entries free: no pixel is recoloured.
    for (int i = 0; i < int(picture.palette.size()); ++i)
        EXPECT_EQ(written.palette[i], picture.palette[i]) << i;
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(written.palette[240 + k], defaultSpinColor(k)) << k;
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            ASSERT_EQ(written.pixels[bufferOffset(x, y)], picture.indexes[y * kPictureWidth + x]) << x << "," << y;
    const QByteArray bytes = readFile(target);
    for (int at : {6, 7, 8, 9, 38, 39, 40, 41, 42, 43, 44, 45, 46})
        EXPECT_EQ(std::uint8_t(bytes[at]), at == 38 ? 206 : at == 42 ? 196 : 0) << at;
}

TEST_F(Importing, RefusesWhatIsNotAWholePictureOfAReasonableSize)
{
    const QByteArray png = encoded(gradientPicture(640, 400), "PNG");
    struct Case {
        const char* name;
        QByteArray bytes;
        bool platform;
        const char* message;
    };
    const Case cases[] = {
        {"empty.png", QByteArray(), false, "Input is not a picture in a format Rotavue reads"},
        {"text.png", QByteArray("just some words, not a picture\n"), false,
         "Input is not a picture in a format Rotavue reads"},
        {"cut.png", png.left(png.size() / 2), false, "Picture data are damaged or incomplete"},
        {"huge.png", hugePngHeader(30000, 30000), false,
         "Picture is too large: 30000x30000 pixels, more than 256 megapixels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = put(QString::fromLatin1(c.name), c.bytes);
        try {
            ReadImportSource(path);
            ADD_FAILURE() << "accepted";
        } catch (const RejectedFile& e) {
            EXPECT_FALSE(c.platform);
            EXPECT_EQ(e.text(), QString::fromLatin1(c.message));
        }
    }
    EXPECT_THROW(ReadImportSource(dir.filePath(QStringLiteral("missing.png"))), PlatformError);
}

class ImportCommand : public TempFilesTest {
protected:
    QString input;
    void SetUp() override { input = put(QStringLiteral("in.png"), encoded(gradientPicture(500, 300), "PNG")); }
};

TEST_F(ImportCommand, WritesTheSpinBitmapTheDialogWouldMake)
{
    struct Case {
        QStringList flags;
        ImportOptions options;
    };
    ImportOptions fill;
    fill.fit = ImportFit::Fill;
    fill.colors = 100;
    fill.dither = false;
    ImportOptions stretch;
    stretch.fit = ImportFit::Stretch;
    const Case cases[] = {
        {{}, ImportOptions{}},
        {{QStringLiteral("--fill"), QStringLiteral("--colors"), QStringLiteral("100"), QStringLiteral("--no-dither")},
         fill},
        {{QStringLiteral("--stretch"), QStringLiteral("--dither"), QStringLiteral("--colors=224")}, stretch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags.join(QLatin1Char(' ')).toStdString());
        const QString out = dir.filePath(QStringLiteral("out.bmp"));
        ASSERT_EQ(cli::importCommand(QStringList{input, QStringLiteral("-o"), out} + c.flags), 0);
        const BitmapFile written = ReadBitmapFile(out);
        const QuantizedPicture expected = ImportResult(ReadImportSource(input), c.options);
        for (int i = 0; i < int(expected.palette.size()); ++i)
            ASSERT_EQ(written.palette[i], expected.palette[i]) << i;
        for (int y = 0; y < kPictureHeight; ++y)
            for (int x = 0; x < kPictureWidth; ++x)
                ASSERT_EQ(written.pixels[bufferOffset(x, y)], expected.indexes[y * kPictureWidth + x]) << x << "," << y;
        QFile::remove(out);
    }
}

TEST_F(ImportCommand, FailsWithoutWritingAnything)
{
    const QString out = dir.filePath(QStringLiteral("out.bmp"));
    const QString notPicture = put(QStringLiteral("notes.txt"), QByteArray("hello\n"));
    const QString noFolder = dir.filePath(QStringLiteral("missing/out.bmp"));
    struct Case {
        QStringList args;
        int status;
    };
    const Case cases[] = {
        {{input}, 2},
        {{QStringLiteral("-o"), out}, 2},
        {{input, input, QStringLiteral("-o"), out}, 2},
        {{input, QStringLiteral("-o"), out, QStringLiteral("--colors"), QStringLiteral("1")}, 2},
        {{input, QStringLiteral("-o"), out, QStringLiteral("--colors"), QStringLiteral("257")}, 2},
        {{input, QStringLiteral("-o"), out, QStringLiteral("--colors"), QStringLiteral("many")}, 2},
        {{input, QStringLiteral("-o"), out, QStringLiteral("--fit"), QStringLiteral("--fill")}, 2},
        {{input, QStringLiteral("-o"), out, QStringLiteral("--dither"), QStringLiteral("--no-dither")}, 2},
        {{input, QStringLiteral("-o"), out, QStringLiteral("--sharpen")}, 2},
        {{notPicture, QStringLiteral("-o"), out}, 1},
        {{dir.filePath(QStringLiteral("absent.png")), QStringLiteral("-o"), out}, 1},
        {{input, QStringLiteral("-o"), noFolder}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(cli::importCommand(c.args), c.status);
        EXPECT_FALSE(QFile::exists(out));
        EXPECT_FALSE(QFile::exists(noFolder));
    }
}

} // namespace
