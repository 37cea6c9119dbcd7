/*
 * Checks how LoadPicture fills a Document from BMP files that the fixture helpers build and write
 * into the test's temporary directory. Most tests load into the fixture's shared document, so a
 * later load can be compared with what an earlier one left behind. The tests cover ordinary, spin,
 * tall and oddly laid out pictures, and files that are refused or cannot be decoded; those must
 * leave the document exactly as it was. They also count live rasters across many loads and check
 * that preview frames are black and not shared between documents.
 */
#include "document/color_layers.h"
#include "document/errors.h"
#include "document/loading.h"
#include "support/fixtures.h"
#include "support/temp_files.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace rv;
using namespace rv::test;

namespace {

// Each test gets one Document that several loads in a row can go into, and one Feedback, quiet,
// which is passed to every load.
class Loading : public TempFilesTest {
protected:
    Feedback quiet;
    Document doc;

};

// The spin pixels of the fixture used below: a diagonal band of indexes cycling through the spin range.
std::uint8_t spinPattern(int n, int x, int y)
{
    // Where x + y is a multiple of 5, the index is one of the top n, namely 256 - n + x mod n;
    // elsewhere it is taken mod 256 - n, so it stays below the spin range. With n = 8, (3, 2)
    // gives 248 + 3 = 251, and (1, 1) gives (3 + 1) mod 248 = 4.
    if ((x + y) % 5 == 0) return std::uint8_t(256 - n + (x % n));
    return std::uint8_t((x * 3 + y) % (256 - n));
}

}  // namespace

TEST_F(Loading, OrdinaryPictureGetsDefaultRampAndEmptySpinArea)
{
    BmpLayout layout;
    layout.palette = testPalette();
    const QString path = put(QStringLiteral("plain.bmp"), makeBmp(layout));
    LoadPicture(doc, path, quiet);
    EXPECT_EQ(doc.FileName, path);
    EXPECT_FALSE(doc.HasSpinInfo);
    // With no spin information the document still reports 16 spin colours, drawn from the default
    // ramp below.
    EXPECT_EQ(doc.SpinColorCount, 16);
    const ColorValue ramp[16] = {100, 120, 140, 160, 180, 200, 220, 240, 250, 230, 210, 190, 170, 150, 130, 110};
    for (int k = 0; k < 16; ++k) EXPECT_EQ(doc.PaletteTable[k], ramp[k]) << k;
    // A picture without spin information marks no pixel as spin area.
    EXPECT_EQ(doc.SpinAreaLayer->countWhite(), 0);
    EXPECT_EQ(doc.BeginIndex, 0);
    EXPECT_EQ(doc.EndIndex, 15);
    EXPECT_TRUE(doc.PreviewFrame);
    // Pixel (x, y) from the top is file row 199 - y; its index selects the colour shown.
    for (auto [x, y] : {std::pair{0, 0}, {319, 199}, {17, 42}}) {
        // The expected index assumes the default layout writes x plus the file row, mod 256. For
        // example, (17, 42) is file row 157, which gives index 174.
        const int index = (x + (199 - y)) & 0xFF;
        EXPECT_EQ((*doc.PixelBuffer)[bufferOffset(x, y)], index);
        // The shown image maps each index through the file's palette.
        EXPECT_EQ(doc.InputImage->pixel(x, y), testPalette()[index]);
    }
}

TEST_F(Loading, PaletteSizeFollowsColoursUsed)
{
    struct Case {
        std::uint32_t clrUsed, clrImportant;
        int entries;
        int spinCount;
    };
    // A full 256-entry palette with clrImportant 240 gives 256 - 240 = 16 spin colours.
    // clrImportant 256 or 200 gives none, and so does a 236-entry palette even with 240. clrUsed 0
    // means 256 entries.
    for (const Case c : {Case{0, 0, 256, 0}, Case{256, 0, 256, 0}, Case{236, 240, 236, 0}, Case{0, 240, 256, 16},
                         Case{256, 240, 256, 16}, Case{0, 256, 256, 0}, Case{0, 200, 256, 0}}) {
        BmpLayout layout;
        layout.clrUsed = c.clrUsed;
        layout.clrImportant = c.clrImportant;
        layout.palette = testPalette();
        // Indexes stay below 200, so the pixel read back at x = 123 is 123 whatever the palette
        // size.
        layout.pixel = [](int x, int) { return std::uint8_t(x % 200); };
        const QString path = put(QStringLiteral("p.bmp"), makeBmp(layout));
        Document d;
        LoadPicture(d, path, quiet);
        SCOPED_TRACE(testing::Message() << "clrUsed " << c.clrUsed << " clrImportant " << c.clrImportant);
        EXPECT_EQ(d.HasSpinInfo, c.spinCount > 0);
        EXPECT_EQ(d.SpinColorCount, c.spinCount ? c.spinCount : 16);
        EXPECT_EQ((*d.PixelBuffer)[bufferOffset(123, 7)], 123);
        // Entries beyond the palette's stated size read back as 0.
        for (int i = 0; i < 256; ++i) ASSERT_EQ(d.paletteEntry(i), i < c.entries ? testPalette()[i] : 0u) << i;
    }
}

TEST_F(Loading, SpinBitmapGivesOneLayerPerColourFromItsPixels)
{
    for (int n : {1, 8, 16, 24, 32}) {
        for (int height : {200, 400}) {
            SCOPED_TRACE(testing::Message() << "N " << n << " height " << height);
            // For a 400-row file, each pair of rows repeats one pattern row, so the halved picture
            // is expected to match spinPattern at y.
            const QString path = put(QStringLiteral("spin.bmp"), makeSpinBmp(n, height, [&](int x, int y) {
                                         return spinPattern(n, x, height == 400 ? y / 2 : y);
                                     }));
            Document d;
            LoadPicture(d, path, quiet);
            ASSERT_TRUE(d.HasSpinInfo);
            ASSERT_EQ(d.SpinColorCount, n);
            EXPECT_EQ(d.EndIndex, n - 1);
            // Only the first n of the 32 layer slots hold a layer.
            for (int k = 0; k < 32; ++k) EXPECT_EQ(d.SpinColorLayers[k] != nullptr, k < n);
            // Spin colour k is file palette entry 256 - n + k.
            for (int k = 0; k < n; ++k) EXPECT_EQ(d.PaletteTable[k], testPalette()[256 - n + k]);
            MaskBitmap expectedArea;
            expectedArea.fill(false);
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 320; ++x) {
                    const int v = spinPattern(n, x, y);
                    // A pixel is in the spin area when its index is among the top n. Layer k is
                    // white there only where the index is 256 - n + k.
                    const bool spin = v >= 256 - n;
                    expectedArea.setPixel(x, y, spin);
                    for (int k = 0; k < n; ++k)
                        ASSERT_EQ(d.SpinColorLayers[k]->isWhite(x, y), spin && v - (256 - n) == k) << x << "," << y;
                }
            EXPECT_TRUE(*d.SpinAreaLayer == expectedArea);
        }
    }
}

TEST_F(Loading, TallPictureKeepsEveryOtherRowFromTheTop)
{
    BmpLayout layout;
    layout.height = 400;
    layout.palette = testPalette();
    // File row r (bottom-up) holds index r mod 251, so each kept row is recognisable.
    layout.pixel = [](int, int row) { return std::uint8_t(row % 251); };
    const QString path = put(QStringLiteral("tall.bmp"), makeBmp(layout));
    LoadPicture(doc, path, quiet);
    // The rows kept are every other row counted from the top. Picture row y = 0 is file row 399,
    // so it should hold 399 mod 251 = 148.
    for (int y = 0; y < 200; ++y) {
        const int fileRow = 399 - 2 * y;  // picture row 2y from the top
        EXPECT_EQ((*doc.PixelBuffer)[bufferOffset(5, y)], fileRow % 251) << y;
    }
    // The relative name is looked up in the current working directory, and the load must leave no
    // such file there.
    EXPECT_FALSE(QFile::exists(QStringLiteral("rotavuetemp.bmp")));
}

TEST_F(Loading, UnusualButValidFilesAreDecodedAsViewersShowThem)
{
    BmpLayout plain;
    plain.palette = testPalette();
    plain.pixel = [](int x, int row) { return std::uint8_t((x * 7 + row * 3) & 0xFF); };
    Document reference;
    LoadPicture(reference, put(QStringLiteral("ref.bmp"), makeBmp(plain)), quiet);

    BmpLayout topDown = plain;
    // A negative height stores rows top first, so the pixel function is flipped to draw the same
    // picture as the reference.
    topDown.height = -200;
    topDown.pixel = [&](int x, int row) { return plain.pixel(x, 199 - row); };
    BmpLayout gap = plain;
    gap.extraGap = 16;
    BmpLayout bigHeader = plain;
    bigHeader.headerSize = 108;
    for (const BmpLayout& layout : {topDown, gap, bigHeader}) {
        SCOPED_TRACE(testing::Message() << "height " << layout.height << " gap " << layout.extraGap << " header " << layout.headerSize);
        Document d;
        ASSERT_NO_THROW(LoadPicture(d, put(QStringLiteral("odd.bmp"), makeBmp(layout)), quiet));
        // Each odd layout must give the reference's pixels and image exactly.
        EXPECT_EQ(*d.PixelBuffer, *reference.PixelBuffer);
        EXPECT_TRUE(*d.InputImage == *reference.InputImage);
    }
}

TEST_F(Loading, RefusedAndUndecodableFilesLeaveTheDocumentAlone)
{
    BmpLayout good;
    good.palette = testPalette();
    const QString first = put(QStringLiteral("first.bmp"), makeBmp(good));
    LoadPicture(doc, first, quiet);
    // Marking a spin-area pixel makes any later change to the document's layers visible.
    doc.SpinAreaLayer->setPixel(3, 3, true);
    const std::vector<std::uint8_t> pixels = *doc.PixelBuffer;

    BmpLayout deep = good;
    deep.bitCount = 24;
    BmpLayout wide = good;
    wide.width = 640;
    wide.height = 400;
    BmpLayout high = good;
    high.height = 240;
    QByteArray truncated = makeBmp(good);
    truncated.chop(1000);
    QByteArray noise(5000, '\0');
    // The noise bytes come from a fixed formula, so every run feeds the same data.
    for (int i = 0; i < noise.size(); ++i) noise[i] = char((i * 131 + 7) % 251);

    struct Case {
        QString name;
        QByteArray bytes;
        // RejectedFile is expected for the extension and size checks, and PlatformError for
        // content that cannot be decoded.
        bool rejected;  // the program's own check, else the platform's report
        QString message;
    };
    const Case cases[] = {
        {QStringLiteral("picture.bmpx"), makeBmp(good), true, kExtensionMessage},
        {QStringLiteral("nodot"), makeBmp(good), true, kExtensionMessage},
        {QStringLiteral("deep.bmp"), makeBmp(deep), true, kSizeMessage},
        {QStringLiteral("wide.bmp"), makeBmp(wide), true, kSizeMessage},
        {QStringLiteral("high.bmp"), makeBmp(high), true, kSizeMessage},
        {QStringLiteral("empty.bmp"), QByteArray(), false, kNotValidMessage},
        {QStringLiteral("cut.bmp"), truncated, false, kNotValidMessage},
        {QStringLiteral("noise.bmp"), noise, false, kNotValidMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString path = put(c.name, c.bytes);
        try {
            LoadPicture(doc, path, quiet);
            ADD_FAILURE() << "accepted";
        } catch (const RejectedFile& e) {
            EXPECT_TRUE(c.rejected);
            EXPECT_EQ(e.text(), c.message);
        } catch (const PlatformError& e) {
            EXPECT_FALSE(c.rejected);
            EXPECT_EQ(e.text(), c.message);
        }
        // After every failed load, the file name, pixels and the marked spin pixel are still those
        // of the first load.
        EXPECT_EQ(doc.FileName, first);
        EXPECT_EQ(*doc.PixelBuffer, pixels);
        EXPECT_TRUE(doc.SpinAreaLayer->isWhite(3, 3));
    }
    try {
        // A path that does not exist is reported by PlatformError with its own text rather than
        // one of the shared messages.
        LoadPicture(doc, dir.filePath(QStringLiteral("missing.bmp")), quiet);
        ADD_FAILURE() << "accepted";
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("File not found"));
    }
}

TEST_F(Loading, UpperCaseExtensionIsAcceptedAndThePathKeepsItsCase)
{
    BmpLayout layout;
    const QString path = put(QStringLiteral("SUNSET.BMP"), makeBmp(layout));
    LoadPicture(doc, path, quiet);
    EXPECT_EQ(doc.FileName, path);
    // The caption is built from the file name exactly as given, in upper case.
    EXPECT_EQ(documentCaption(doc.FileName), QStringLiteral("Rotavue (SUNSET.BMP)"));
}

TEST_F(Loading, AThousandLoadsLeaveOneDocumentsRastersAlive)
{
    const int layersBefore = RasterCounts::liveLayers();
    const int masksBefore = RasterCounts::liveMasks();
    const QString a = put(QStringLiteral("a.bmp"), makeSpinBmp(32, 200, [](int x, int y) { return spinPattern(32, x, y); }));
    const QString b = put(QStringLiteral("b.bmp"), makeBmp(BmpLayout{}));
    // Odd values of i load b, so the final pass, i = 999, leaves b loaded.
    for (int i = 0; i < 1000; ++i) LoadPicture(doc, i % 2 ? b : a, quiet);
    // b was loaded last: 16 colour layers and the spin area; frame 0 and the picture.
    EXPECT_EQ(RasterCounts::liveMasks() - masksBefore, 16 + 1);
    EXPECT_EQ(RasterCounts::liveLayers() - layersBefore, 2);
    // After releaseLayers both counts are back at their baseline, so the loop left no rasters
    // behind.
    doc.releaseLayers();
    EXPECT_EQ(RasterCounts::liveMasks(), masksBefore);
    EXPECT_EQ(RasterCounts::liveLayers(), layersBefore);
}

TEST_F(Loading, PreviewFramesOfLoadedPicturesAreBlackAndDrawnOnApart)
{
    const QString path =
        put(QStringLiteral("a.bmp"), makeSpinBmp(8, 200, [](int x, int y) { return spinPattern(8, x, y); }));
    Document other;
    LoadPicture(doc, path, quiet);
    LoadPicture(other, path, quiet);
    LayerBitmap black;
    black.fill(kBlack);
    // Each frame holds pixels of its own: no picture-sized image is kept aside to share.
    EXPECT_TRUE(doc.PreviewFrame->image().isDetached());
    EXPECT_TRUE(other.PreviewFrame->image().isDetached());
    // One pixel is drawn through setPixel and another by writing the scan line directly; neither
    // may reach the other document's frame.
    doc.PreviewFrame->setPixel(3, 4, kWhite);
    doc.PreviewFrame->scanLine(199)[319] = 0xFF123456u;
    EXPECT_EQ(doc.PreviewFrame->pixel(3, 4), kWhite);
    EXPECT_TRUE(*other.PreviewFrame == black);
    // Reloading the same path must give a black frame again.
    LoadPicture(doc, path, quiet);
    EXPECT_TRUE(*doc.PreviewFrame == black) << "a load clears what was drawn on the frame";
    LoadPicture(other, path, quiet);
    EXPECT_TRUE(*other.PreviewFrame == black);
}
