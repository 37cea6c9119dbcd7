/*
 * Tests the picture import. ReadImportSource reads a file into an ImportSource and refuses
 * foreign, damaged, oversized or too costly input with RejectedFile. ImportResult, or FitPicture
 * followed by QuantizePicture, turns that into a 320x200 QuantizedPicture, which
 * AdoptImportedPicture and SavePicture make into a document and a spin bitmap; cli::importCommand
 * does the same from arguments. Pictures are built in memory with Qt writers or fixture builders
 * and written to temporary files with put. Checks cover band colours, averaging, palette sizes,
 * fit geometry, the JPEG work bound, silence on stderr and how a replaced picture's spin colours
 * are handed on.
 */
#include "commands/import_command.h"
#include "document/errors.h"
#include "document/saving.h"
#include "importing/import_picture.h"
#include "support/fixtures.h"
#include "support/picture_bytes.h"
#include "support/temp_files.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>
#include <utility>

using namespace rv;
using namespace rv::test;

namespace {

// quality -1 leaves the choice to Qt. A failed save is reported, but the empty bytes are still
// returned, so the case that uses them fails as well.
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
// A 4x1 picture enlarged with FastTransformation, nearest-neighbour, so each band keeps its exact
// colour: a width of 400 gives bands of 100 pixels.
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
    // Red follows x, green y and blue x + y, each from 0 toward 255. At 640x400, for example,
    // pixel (320, 200) is qRgb(127, 127, 127).
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, (x + y) * 255 / (width + height)));
    return image;
}

// The sum of absolute channel differences, from 0 to 765. Tolerances below use this measure, so 3
// * 12 means 12 a channel on average.
int distance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// A PNG chunk: length, type, data and checksum.
QByteArray pngChunk(const char* type, const QByteArray& data)
{
    // The CRC-32 that PNG requires, computed bit by bit over type and data with the reflected
    // polynomial, starting from all ones.
    const QByteArray chunk = type + data;
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char c : chunk) {
        crc ^= std::uint8_t(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    QByteArray bytes;
    appendBig(bytes, std::uint32_t(data.size()), 4);
    bytes += chunk;
    // PNG stores the complement of the running value.
    appendBig(bytes, ~crc, 4);
    return bytes;
}

// The start of a PNG file that claims width x height pixels of 8-bit RGB: signature, header chunk
// and the start of the pixel data.
QByteArray hugePngHeader(std::uint32_t width, std::uint32_t height)
{
    // The IHDR data: width and height big-endian, then bit depth 8, colour type 2 (RGB), and zero
    // for compression, filter and interlace.
    QByteArray header;
    appendBig(header, width, 4);
    appendBig(header, height, 4);
    header += QByteArray("\x08\x02\x00\x00\x00", 5);
    // The IDAT header claims 4096 bytes, but only 64 follow, with no CRC. A size refusal therefore
    // has to come from the header, before the data are read.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + QByteArray("\x00\x00\x10\x00IDAT", 8) +
           QByteArray(64, '\0');
}

class Importing : public TempFilesTest {
protected:
    QuantizedPicture import(const QString& path, const ImportOptions& options)
    {
        // Reads path and quantises it with options in one step.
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
    // Sizes run from 32x20 to 4000x3000, so reading covers both enlargement and heavy reduction.
    // After threshold conversion the 1-bit BMP holds only black and white.
    const Case cases[] = {
        {"bands.png", "PNG", bandPicture(640, 400)},
        {"bands.jpg", "JPEG", bandPicture(4000, 3000)},
        {"bands24.bmp", "BMP", bandPicture(1000, 625)},
        {"bands1.bmp", "BMP", bandPicture(64, 40).convertToFormat(QImage::Format_Mono, Qt::ThresholdDither)},
        {"bands.webp", "WEBP", bandPicture(320, 200)},
        {"bands.tiff", "TIFF", bandPicture(32, 20)},
    };
    // Stretch maps each band onto a quarter of the 320 columns, and without dithering the band
    // middles hold no mixed pixels.
    ImportOptions stretch;
    stretch.fit = ImportFit::Stretch;
    stretch.dither = false;
    std::vector<std::pair<QString, QImage>> files;
    for (const Case& c : cases)
        files.emplace_back(put(QString::fromLatin1(c.name), encoded(c.picture, c.format, 95)), c.picture);
    // Qt writes no GIF: ImageMagick makes one where it is installed.
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    // Without ImageMagick the GIF case is skipped rather than failed.
    if (!convert.isEmpty()) {
        const QString gif = dir.filePath(QStringLiteral("bands.gif"));
        // The GIF is made from bands.png and is compared against that same picture.
        ASSERT_EQ(QProcess::execute(convert, {files[0].first, gif}), 0);
        files.emplace_back(gif, files[0].second);
    }
    for (const auto& [path, picture] : files) {
        SCOPED_TRACE(path.toStdString());
        const ImportSource source = ReadImportSource(path);
        // source.size must equal the encoded picture's size, whatever reduction the reader applies
        // to source.image.
        EXPECT_EQ(source.size, picture.size());
        const QImage result = QuantizedImage(ImportResult(source, stretch));
        // The middle of each band shows its colour (a 1-bit picture has only black and white).
        for (int band = 0; band < 4; ++band) {
            // Band b's middle lies at (2b + 1) / 8 of the width, which in the 320-wide result is
            // columns 40, 120, 200 and 280. The tolerance of 24 absorbs JPEG and palette error.
            const QRgb expected = picture.pixel(picture.width() * (2 * band + 1) / 8, 0);
            EXPECT_LE(distance(result.pixel(kPictureWidth * (2 * band + 1) / 8, 100), expected), 24) << band;
        }
    }
}

TEST_F(Importing, FitsInsideFillsOrStretches)
{
    // 400x100: four times as wide as high, each band 100 pixels.
    const QImage picture = bandPicture(400, 100);
    // The matching qRgb shows ColorValue holding blue in its high byte and red in its low byte.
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
    // Stretch makes each 100-pixel band 80 columns wide, so column 100 is green and column 220
    // blue.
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
        // The fitted picture must already hold the exact colours. Quantising to 8 colours, enough
        // for four bands and the border, must then keep them.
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

// The right half is white at alpha 0 and must come out as the border colour 0xFF0000, pure blue in
// ColorValue order, not as white. A 320x200 picture fills the frame without scaling.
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
    // Rows alternate 0xAA and 0x55 bytes, so the checks alternate both across and down.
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
    // Every 7th pixel in both directions keeps the check quick while still covering the whole
    // frame.
    for (int y = 0; y < kPictureHeight; y += 7)
        for (int x = 0; x < kPictureWidth; x += 7)
            ASSERT_LE(distance(result.pixel(x, y), qRgb(128, 128, 128)), 3 * 12) << x << "," << y;
}

TEST_F(Importing, ReducesAPictureOfFewerBitsAsAWhole)
{
    // 8 bits a pixel, reduced by 2 as it is read, a band of rows at a time: no seam between the
    // bands, nothing lost at the last one.
    QImage picture(2600, 1700, QImage::Format_Grayscale8);
    // The (x ^ y) & 8 term adds 8x8 detail, so a seam between bands of rows read separately would
    // show against Qt's own smooth scale of the whole picture.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.scanLine(y)[x] = std::uint8_t((x + 3 * y) / 23 + ((x ^ y) & 8));
    const ImportSource source = ReadImportSource(put(QStringLiteral("grey.png"), encoded(picture, "PNG")));
    const QImage expected = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                .scaled(1300, 850, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Halved while read: 2600x1700 must become 1300x850.
    ASSERT_EQ(source.image.size(), expected.size());
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            ASSERT_LE(distance(source.image.pixel(x, y), expected.pixel(x, y)), 3 * 2) << x << "," << y;
}

TEST_F(Importing, PaletteHoldsAtMostTheColoursAsked)
{
    const QString path = put(QStringLiteral("gradient.png"), encoded(gradientPicture(640, 400), "PNG"));
    const ImportSource source = ReadImportSource(path);
    // 2 to 256 colours, with and without dithering. The palette must hold between half and all of
    // the colours asked, for a gradient that has far more.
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
        // Every index must point inside the palette actually returned.
        for (std::uint8_t i : result.indexes)
            ASSERT_LT(i, result.palette.size());
    }
}

TEST_F(Importing, DitheringMixesColoursThatThePaletteLacks)
{
    // A smooth ramp in 4 colours: without dithering, long runs of one index; with it, mixtures.
    const ImportSource source =
        ReadImportSource(put(QStringLiteral("gradient.png"), encoded(gradientPicture(320, 200), "PNG")));
    // Counts index changes between neighbours in row order, across row ends too; dithering must
    // give more than four times as many.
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
    // Records the last caption the adoption sets.
    struct Captions : Feedback {
        QString last;
        void setCaption(const QString& text) override { last = text; }
    } feedback;
    ImportOptions options;
    options.colors = 200;
    const QuantizedPicture picture = import(path, options);
    // The imported picture is loaded but has no file name; only ImportedFrom remembers the source,
    // and the caption shows the source name marked not saved.
    AdoptImportedPicture(doc, picture, path, feedback);

    EXPECT_TRUE(doc.loaded());
    EXPECT_FALSE(doc.hasFile());
    EXPECT_TRUE(doc.FileName.isEmpty());
    EXPECT_EQ(doc.ImportedFrom, path);
    EXPECT_EQ(feedback.last, QStringLiteral("Rotavue (sunset.jpg, not saved)"));
    // The 16 default spin colours apply, with EndIndex on the last of them.
    EXPECT_EQ(doc.SpinColorCount, 16);
    EXPECT_FALSE(doc.HasSpinInfo);
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(doc.spinColor(k), defaultSpinColor(k)) << k;
    EXPECT_EQ(doc.EndIndex, 15);
    EXPECT_FALSE(doc.SpinAreaLayer->pixel(0, 0) == kWhite);
    // Palette entries past the picture's own are black.
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(doc.paletteEntry(i), i < int(picture.palette.size()) ? picture.palette[i] : kBlack) << i;
    // Corners and inner points are checked in both the pixel buffer and the input image.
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
    // Saving without a template writes the spin bitmap to target and must leave the source file
    // unchanged byte for byte.
    SavePicture(doc, target, silent);

    EXPECT_EQ(readFile(path), sourceBytes);
    // After saving, the document belongs to the written file: ImportedFrom is cleared and the
    // picture counts as unchanged.
    EXPECT_EQ(doc.FileName, target);
    EXPECT_TRUE(doc.ImportedFrom.isEmpty());
    EXPECT_FALSE(doc.PictureChanged);
    const BitmapFile written = ReadBitmapFile(target);
    EXPECT_EQ(written.sourceHeight, 400);
    EXPECT_EQ(written.spinColorCount(), 16);
    // 224 picture colours leave the top 16 entries free: no pixel is recoloured.
    for (int i = 0; i < int(picture.palette.size()); ++i)
        EXPECT_EQ(written.palette[i], picture.palette[i]) << i;
    // The spin colours occupy the last 16 of 256 entries, from 240 on.
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(written.palette[240 + k], defaultSpinColor(k)) << k;
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            ASSERT_EQ(written.pixels[bufferOffset(x, y)], picture.indexes[y * kPictureWidth + x]) << x << "," << y;
    const QByteArray bytes = readFile(target);
    // In a BMP, bytes 6 to 9 are the file header's reserved fields, 38 to 45 the two resolution
    // fields, and 46 the first byte of the colours-used count. Each must hold the value listed.
    for (int at : {6, 7, 8, 9, 38, 39, 40, 41, 42, 43, 44, 45, 46})
        EXPECT_EQ(std::uint8_t(bytes[at]), at == 38 ? 206 : at == 42 ? 196 : 0) << at;
}

TEST_F(Importing, RefusesWhatIsNotAWholePictureOfAReasonableSize)
{
    const QByteArray png = encoded(gradientPicture(640, 400), "PNG");
    const QByteArray bmp = encoded(gradientPicture(320, 200), "BMP");
    const QByteArray jpeg = encoded(gradientPicture(640, 400), "JPEG", 90);
    const QByteArray gif = makeGif(320, 200, 320, 200, [](int x, int y) { return x ^ y; });
    // Every case has platform false, so each must be refused with RejectedFile and its exact text.
    // 30000 x 30000 is 900 megapixels and 8000 x 8000 is 64, over the 100 and 50 megapixel bounds
    // the texts name.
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
         "Picture is too large: 30000x30000 pixels, more than 100 megapixels"},
        {"cut.bmp", bmp.left(bmp.size() / 50), false, "Picture data are damaged or incomplete"},
        {"cut-colour-table.gif", gif.left(13 + 300), false, "Picture data are damaged or incomplete"},
        {"cut-image.gif", gif.left(gif.size() / 2), false, "Picture data are damaged or incomplete"},
        {"cut.jpg", jpeg.left(jpeg.size() / 2), false, "Picture data are damaged or incomplete"},
        {"scans.jpg", makeProgressiveJpeg(16, 16, 3, kMaxJpegScans + 1), false,
         "Picture data are damaged or incomplete"},
        {"progressive-cmyk.jpg", makeProgressiveJpeg(8000, 8000, 4, 1), false,
         "Picture is too large: 8000x8000 pixels, more than 50 megapixels for a JPEG of several scans"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = put(QString::fromLatin1(c.name), c.bytes);
        try {
            // Any return counts as a failure; the source read is discarded.
            ReadImportSource(path);
            ADD_FAILURE() << "accepted";
        } catch (const RejectedFile& e) {
            EXPECT_FALSE(c.platform);
            EXPECT_EQ(e.text(), QString::fromLatin1(c.message));
        }
    }
    // A missing file is a platform failure, a different exception from the refusals above.
    EXPECT_THROW(ReadImportSource(dir.filePath(QStringLiteral("missing.png"))), PlatformError);
}

TEST(JpegChecks, TheScansTimesTheMegapixelsAndTheCodedDataBoundTheWork)
{
    // One channel keeps the coefficients of 100 megapixels within their own bound: only the work of
    // the scans and their data is at stake. Each scan over the whole picture weighs 100
    // scan-megapixels, each megabyte of coded data 240; 15000 at most.
    const QString tooLong = QStringLiteral("Picture takes too long to decode: a JPEG of ");
    // The cost is 100 for each full-size scan plus 240 for each coded megabyte. 99 scans with 33
    // MB give 9900 + 7920 = 17820, over 15000, and (15000 − 7920) / 100 = 70.8 allows 70 scans. 1
    // scan with 63 MB gives 15220, and (15000 − 100) / 240 = 62.08 allows 62 MB. 4000 x 4000 with
    // 100 scans costs only 1600.
    const struct {
        int side, scans;
        int codedMegabytes; // besides a few bytes a scan
        QString refusal;    // empty: accepted
    } cases[] = {
        {10000, 99, 33, tooLong + "99 scans at 100.0 megapixels (at most 70 scans at that size)"},
        {10000, 100, 41, tooLong + "100 scans at 100.0 megapixels (at most 51 scans at that size)"},
        {10000, 10, 33, QString()}, // a usual progressive JPEG of the largest size
        {10000, 1, 58, QString()},
        {10000, 1, 63, tooLong + "1 scan at 100.0 megapixels with 63 MB of data (at most 62 MB with those scans)"},
        {4000, 100, 0, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.side << " " << c.scans << " " << c.codedMegabytes);
        // One channel. The zero megabytes go in before the last two bytes, the JPEG's end marker,
        // so they count as coded data.
        QByteArray bytes = makeProgressiveJpeg(c.side, c.side, 1, c.scans);
        bytes.insert(bytes.size() - 2, QByteArray(qsizetype(c.codedMegabytes) * 1'000'000, '\0'));
        QBuffer buffer(&bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        // An empty string stands for acceptance.
        QString refused;
        try {
            CheckPictureData("jpeg", buffer);
        } catch (const RejectedFile& e) {
            refused = e.text();
        }
        EXPECT_EQ(refused, c.refusal);
    }
}

TEST_F(Importing, ReadsTheFormatsItNamesAndNoOthers)
{
    // A picture of each: the name says nothing, the content decides.
    const QImage picture = bandPicture(64, 40);
    // The PNG named .tga is read as a PNG: the content, not the extension, chooses the reader.
    const QByteArray png = encoded(picture, "PNG");
    EXPECT_NO_THROW(ReadImportSource(put(QStringLiteral("png-named.tga"), png)));
    EXPECT_NO_THROW(ReadImportSource(put(QStringLiteral("small-scans.jpg"), makeProgressiveJpeg(16, 16, 3, 3))));
    EXPECT_NO_THROW(ReadImportSource(
        put(QStringLiteral("whole.gif"), makeGif(64, 40, 64, 40, [](int x, int y) { return x + y; }))));

    // Every other format Qt has a writer for, and a Targa file (no writer).
    QByteArray tga("\0\0\2\0\0\0\0\0\0\0\0\0\x02\0\x02\0\x18\0", 18);
    // An 18-byte Targa header plus 12 bytes of pixel data.
    tga += QByteArray(12, '\x7f');
    std::vector<std::pair<QString, QByteArray>> others{{QStringLiteral("picture.tga"), tga}};
    // Every format Qt can write, except those the importer reads, is encoded from the same picture
    // and must be refused as foreign.
    for (const QByteArray& format : QImageWriter::supportedImageFormats()) {
        if (QByteArrayList{"png", "jpg", "jpeg", "bmp", "webp", "tif", "tiff"}.contains(format)) continue;
        others.emplace_back(QStringLiteral("picture.") + QString::fromLatin1(format), encoded(picture, format));
    }
    ASSERT_GE(others.size(), 5u) << "ppm, pgm, pbm, xpm and xbm at least";
    for (const auto& [name, bytes] : others) {
        SCOPED_TRACE(name.toStdString());
        try {
            ReadImportSource(put(name, bytes));
            ADD_FAILURE() << "accepted";
        } catch (const RejectedFile& e) {
            EXPECT_EQ(e.text(), QStringLiteral("Input is not a picture in a format Rotavue reads"));
        }
    }
}

// The bytes written to standard error while body runs.
QByteArray standardErrorOf(const std::function<void()>& body)
{
    // Flushing first keeps output already buffered by stdio out of the capture.
    std::fflush(stderr);
    QTemporaryFile sink;
    EXPECT_TRUE(sink.open());
    // A duplicate of the real stderr descriptor lets it be restored afterwards.
    const int saved = dup(STDERR_FILENO);
    // From here, writes to the stderr descriptor go into the temporary file, so C libraries
    // printing directly are caught too.
    dup2(sink.handle(), STDERR_FILENO);
    body();
    // Flushed again before restoring, so nothing buffered leaks onto the terminal later.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    ::close(saved);
    // The redirected descriptor shares its file offset with sink, so the offset sits after the
    // captured bytes and must go back to 0.
    sink.seek(0);
    return sink.readAll();
}

// A global, because QtMessageHandler is a plain function pointer and the lambda installed below
// cannot capture.
std::vector<QString> g_qtMessages;

TEST_F(Importing, DecodersSayNothingOnTheTerminal)
{
    // libpng, libjpeg, libtiff and Qt's readers each complain in their own way about these.
    const QByteArray png = encoded(gradientPicture(64, 40), "PNG");
    // A colour profile chunk whose compressed profile is garbage, before the picture's data.
    const QByteArray withProfile =
        png.left(33) + pngChunk("iCCP", QByteArray("bad\0\0not a deflated profile at all", 34)) + png.mid(33);
    // withProfile splits the PNG at 33 bytes, the 8-byte signature plus the 25-byte IHDR chunk, so
    // iCCP comes right after the header.
    const QByteArray tiff = encoded(gradientPicture(64, 40), "TIFF");
    QByteArray badHuffman = encoded(gradientPicture(64, 40), "JPEG", 90);
    // The first DHT marker; +5 skips the marker, the length and the table class, landing on the
    // count of 1-bit codes.
    const qsizetype table = badHuffman.indexOf("\xFF\xC4");
    ASSERT_GT(table, 0);
    badHuffman[table + 5] = char(0xFF); // more codes of length 1 than there can be
    // A halved PNG and TIFF, a JPEG cut at 300 bytes and the broken Huffman table: each must be
    // refused.
    const QByteArray damaged[] = {png.left(png.size() / 2), tiff.left(tiff.size() / 2),
                                  encoded(gradientPicture(64, 40), "JPEG", 90).left(300), badHuffman};

    g_qtMessages.clear();
    // Qt warnings go to g_qtMessages instead of stderr, so they are checked apart from what C
    // libraries print.
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { g_qtMessages.push_back(text); });
    int n = 0;
    const QByteArray printed = standardErrorOf([&] {
        // A broken colour profile is no reason to refuse the picture.
        EXPECT_NO_THROW(ReadImportSource(put(QStringLiteral("profile.png"), withProfile)));
        for (const QByteArray& bytes : damaged)
            EXPECT_THROW(ReadImportSource(put(QStringLiteral("damaged%1").arg(n++), bytes)), RejectedFile) << n;
    });
    // The previous handler is restored before any expectation below can fail and print.
    qInstallMessageHandler(previous);
    EXPECT_EQ(printed.toStdString(), "");
    // gtest evaluates the streamed message only when the expectation fails, so front() is never
    // called on an empty vector.
    EXPECT_TRUE(g_qtMessages.empty()) << g_qtMessages.front().toStdString();
}

TEST(FitGeometry, KeepsEveryScaledSideAndFillScalesOnlyWhatItKeeps)
{
    struct Case {
        QSize picture;
        ImportFit fit;
        QRectF source;
        QSize size;
        QPoint at;
    };
    // Inside scales 400x100 by 0.8 to 320x80, placed 60 rows down. Fill keeps the frame's shape
    // out of the source: 100 × 320 / 200 = 160 columns from 120, or 640 × 200 / 320 = 400 rows
    // from 40. For 65535x1, Fill keeps 1.6 columns centred at (65535 − 1.6) / 2 = 32766.7, and the
    // 0.625 rows for 1x65535 grow to 1. Inside keeps one line at 99 or 159.
    const QSize frame(320, 200);
    const Case cases[] = {
        {{400, 100}, ImportFit::Inside, {0, 0, 400, 100}, {320, 80}, {0, 60}},
        {{400, 100}, ImportFit::Fill, {120, 0, 160, 100}, frame, {0, 0}},
        {{640, 480}, ImportFit::Fill, {0, 40, 640, 400}, frame, {0, 0}},
        {{400, 100}, ImportFit::Stretch, {0, 0, 400, 100}, frame, {0, 0}},
        // Thin pictures: Fill keeps at least a pixel of them, Inside a line of a pixel.
        {{65535, 1}, ImportFit::Fill, {32766.7, 0, 1.6, 1}, frame, {0, 0}},
        {{1, 65535}, ImportFit::Fill, {0, 32767, 1, 1}, frame, {0, 0}},
        {{65535, 1}, ImportFit::Inside, {0, 0, 65535, 1}, {320, 1}, {0, 99}},
        {{1, 65535}, ImportFit::Inside, {0, 0, 1, 65535}, {1, 200}, {159, 0}},
        {{1, 65535}, ImportFit::Stretch, {0, 0, 1, 65535}, frame, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width() << "x" << c.picture.height() << " fit " << int(c.fit));
        const FitGeometry g = fitGeometry(c.picture, c.fit);
        // QRectF equality compares fuzzily, so 32766.7 need not be exact.
        EXPECT_EQ(g.source, c.source);
        EXPECT_EQ(g.size, c.size);
        EXPECT_EQ(g.at, c.at);
    }
}

TEST_F(Importing, AThinPictureShowsInEveryFit)
{
    // Red in its middle tenth, blue elsewhere.
    auto thin = [](int width, int height) {
        QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
        picture.fill(qRgb(0, 0, 255));
        const int along = std::max(width, height);
        // The red run spans along × 9/20 up to along × 11/20, which for 2000 pixels is 900 to
        // 1099.
        for (int i = along * 9 / 20; i < along * 11 / 20; ++i)
            picture.setPixel(width > height ? i : 0, width > height ? 0 : i, qRgb(255, 0, 0));
        return picture;
    };
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255), black = qRgb(0, 0, 0);
    const QImage wide = thin(2000, 1), tall = thin(1, 2000);
    struct Probe {
        int x, y;
        QRgb color;
    };
    struct Case {
        const QImage* picture;
        ImportFit fit;
        std::vector<Probe> probes;
    };
    // Fill keeps only the middle 1.6 pixels, all red, so the whole frame is red. Inside draws one
    // line with black above and below it, and Stretch spreads the single row over all 200 rows.
    const Case cases[] = {
        {&wide, ImportFit::Fill, {{0, 0, red}, {319, 199, red}}},
        {&tall, ImportFit::Fill, {{0, 0, red}, {319, 199, red}}},
        {&wide, ImportFit::Inside, {{160, 99, red}, {5, 99, blue}, {160, 98, black}, {160, 100, black}}},
        {&tall, ImportFit::Inside, {{159, 100, red}, {159, 5, blue}, {158, 100, black}, {160, 100, black}}},
        {&wide, ImportFit::Stretch, {{160, 0, red}, {160, 199, red}, {5, 100, blue}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture->width() << "x" << c.picture->height() << " fit " << int(c.fit));
        const QImage fitted = FitPicture(*c.picture, c.fit, kBlack);
        ASSERT_EQ(fitted.size(), QSize(320, 200));
        for (const Probe& p : c.probes)
            EXPECT_EQ(fitted.pixel(p.x, p.y), p.color) << p.x << "," << p.y;
    }
}

class ImportCommand : public TempFilesTest {
protected:
    QString input;
    // A 500x300 gradient PNG, larger than the frame, written fresh for each test.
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
    // No flags must match ImportOptions{}. A flag's value may come as a separate argument or after
    // '='.
    const Case cases[] = {
        {{}, ImportOptions{}},
        {{QStringLiteral("--fill"), QStringLiteral("--colors"), QStringLiteral("100"), QStringLiteral("--no-dither")},
         fill},
        {{QStringLiteral("--stretch"), QStringLiteral("--dither"), QStringLiteral("--colors=224")}, stretch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags.join(QLatin1Char(' ')).toStdString());
        const QString out = dir.filePath(QStringLiteral("out.bmp"));
        // Status 0 means the bitmap was written; its palette and pixels must match a direct
        // ImportResult with the same options.
        ASSERT_EQ(cli::importCommand(QStringList{input, QStringLiteral("-o"), out} + c.flags), 0);
        const BitmapFile written = ReadBitmapFile(out);
        const QuantizedPicture expected = ImportResult(ReadImportSource(input), c.options);
        for (int i = 0; i < int(expected.palette.size()); ++i)
            ASSERT_EQ(written.palette[i], expected.palette[i]) << i;
        for (int y = 0; y < kPictureHeight; ++y)
            for (int x = 0; x < kPictureWidth; ++x)
                ASSERT_EQ(written.pixels[bufferOffset(x, y)], expected.indexes[y * kPictureWidth + x]) << x << "," << y;
        // Removed so the next case cannot pass on an earlier file.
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
    // Status 2 covers unusable arguments: no output, no input, two inputs, colours of 1, 257 or
    // not a number, conflicting fit or dithering flags, and an unknown flag. Status 1 covers an
    // input that is not a picture, a missing input, and a missing output folder.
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
        // No case may leave an output behind.
        EXPECT_FALSE(QFile::exists(out));
        EXPECT_FALSE(QFile::exists(noFolder));
    }
}

} // namespace

TEST(ImportingSpinColors, ThePictureReplacedHandsOnItsSpinColoursWhereTheUserLeftRoomForThem)
{
    // 21 distinct spin colours: k = 0 gives 0x010203 and k = 20 gives 0x152A3F.
    std::vector<ColorValue> ramp(21);
    for (std::size_t k = 0; k < ramp.size(); ++k)
        ramp[k] = ColorValue(0x010203 * (k + 1));
    struct Case {
        const char* name;
        int colors;        // asked for
        int paletteSize;   // the quantiser's result
        int cycling;       // spin colours of the picture's own
        std::size_t ramp;  // the replaced picture's spin colours
        int kept;          // spin colours after
    };
    // Room is judged by the colours asked, not by the palette made. 235 + 21 and 224 + 21 fit in
    // 256, but asking 240 leaves only 16, so the 21 are dropped even though just 120 entries are
    // used. A picture with its own 16 keeps them, and an empty ramp hands on nothing.
    const Case cases[] = {
        {"room for the current 21", 235, 235, 0, 21, 21},
        {"room for all 32", 224, 200, 0, 21, 21},
        {"room for fewer", 240, 120, 0, 21, 0},
        {"a cycling picture keeps its own", 235, 256, 16, 21, 16},
        {"nothing to hand on", 235, 235, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuantizedPicture picture;
        picture.indexes.assign(kPixelCount, 3);
        picture.palette.assign(std::size_t(c.paletteSize), ColorValue(0x808080));
        picture.spinCount = c.cycling;
        const std::vector<ColorValue> before = picture.palette;
        ImportOptions options;
        options.colors = c.colors;
        // The span takes the first c.ramp entries, all 21 or none.
        KeepSpinColors(picture, options, std::span<const ColorValue>(ramp.data(), c.ramp));
        EXPECT_EQ(picture.spinCount, c.kept);
        // When nothing is handed on, or the picture cycles on its own, the palette must stay as it
        // was.
        if (c.kept == 0 || c.cycling > 0) {
            EXPECT_EQ(picture.palette, before);
            continue;
        }
        // Handed-on colours fill the palette to 256, with the ramp at its end and the picture's
        // colours at its start.
        ASSERT_EQ(picture.palette.size(), 256u);
        EXPECT_TRUE(std::equal(ramp.begin(), ramp.end(), picture.palette.end() - 21));
        EXPECT_TRUE(std::equal(before.begin(), before.end(), picture.palette.begin()));
        // The bitmap made of it is a spin bitmap of that many colours.
        EXPECT_EQ(ImportedBitmap(picture).importantByte, 256 - 21);
    }
}
