// Inputs the loader's fuzzer found troublesome, kept so that they stay handled.
#include "document/errors.h"
#include "document/spin_bitmap.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

using namespace rv;
using namespace rv::test;

namespace {

// The header and palette of an 8-bit file stating width x height, without any pixel data.
QByteArray headerOnly(int width, int height, std::uint32_t headerSize)
{
    BmpLayout layout;
    layout.width = width;
    layout.height = 0;  // no rows written; the stated height is set below
    layout.headerSize = headerSize;
    QByteArray bytes = makeBmp(layout);
    for (int i = 0; i < 4; ++i) bytes[22 + i] = char((std::uint32_t(height) >> (8 * i)) & 0xFF);
    return bytes;
}

}  // namespace

// A few dozen bytes that state a huge picture made the decoder allocate and clear an image of that
// size (up to 64 MB) for every attempt, before the size was checked. The stated size is now judged
// from the header, and the file refused as a picture of the wrong size without decoding it.
TEST(LoadingRegression, HugeStatedSizeIsRefusedFromTheHeader)
{
    struct Case {
        int width, height;
        std::uint32_t headerSize;
    };
    for (const Case c : {Case{8000, 8000, 40}, Case{16000, 4000, 40}, Case{320, 60000, 40}, Case{8000, 8000, 124}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " header " << c.headerSize);
        try {
            DecodeBitmapBytes(headerOnly(c.width, c.height, c.headerSize));
            ADD_FAILURE() << "accepted";
        } catch (const RejectedFile& e) {
            EXPECT_EQ(e.text(), kSizeMessage);
        } catch (const PlatformError& e) {
            ADD_FAILURE() << "decoded before the size was judged: " << e.text().toStdString();
        }
    }
}

namespace {

void put32(QByteArray& b, int at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

QByteArray withPixelOffset(QByteArray bytes, std::uint32_t offset)
{
    put32(bytes, 10, offset);
    return bytes;
}

} // namespace

// The decoder fills in what a cut-short file lacks (black rows) without a word: whatever the layout,
// a file whose pixels are not all there is refused.
TEST(LoadingRegression, PixelsCutShortAreNotValidWhateverTheLayout)
{
    BmpLayout good;
    good.palette = testPalette();
    const QByteArray rle = makeRle8Bmp(good);
    const QByteArray plain = makeBmp(good);
    const int paletteEnd = 1078, pixels = 320 * 200;
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"RLE8 cut between rows", rle.left(paletteEnd + 2 * (321 * 2) * 50)},
        {"RLE8 cut inside a run", rle.left(paletteEnd + 20001)},
        {"RLE8 cut before its last line ends", rle.left(rle.size() - 100)},
        // The decoder reads from the end of the palette when the offset points before it.
        {"offset inside the palette, cut short", withPixelOffset(plain.left(paletteEnd + pixels - 10), 54)},
        {"offset inside the header, cut short", withPixelOffset(plain.left(paletteEnd + pixels - 10), 20)},
        {"offset past the end", withPixelOffset(plain, std::uint32_t(plain.size() + 10))},
        {"offset past the end as a negative number", withPixelOffset(plain, 0xFFFFFF00u)},
        {"core header, cut short", makeCoreBmp(good).left(794 + pixels - 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            DecodeBitmapBytes(c.bytes);
            ADD_FAILURE() << "accepted";
        } catch (const PlatformError& e) {
            EXPECT_EQ(e.text(), kNotValidMessage);
        } catch (const RejectedFile& e) {
            ADD_FAILURE() << e.text().toStdString();
        }
    }

    // Whole files of those layouts still load, as the plain file does.
    const BitmapFile reference = DecodeBitmapBytes(plain);
    for (const QByteArray& whole :
         {rle, rle.left(rle.size() - 2), withPixelOffset(plain, 54), withPixelOffset(plain, 20)}) {
        const BitmapFile file = DecodeBitmapBytes(whole);
        EXPECT_EQ(file.pixels, reference.pixels);
        EXPECT_EQ(file.palette, reference.palette);
    }
}

// A file with the 12-byte core header has 3-byte palette entries where the 40-byte header has its
// bit count, colours used and important colours: those bytes are colours, never spin fields.
TEST(LoadingRegression, CoreHeaderIsReadByItsOwnLayout)
{
    BmpLayout core;
    core.palette = testPalette();
    // File bytes 28, 46 and 50 (bit count, colours used, important colours of a 40-byte header)
    // hold 8, 0 and 240: read by the wrong layout this would be a spin bitmap of 16 colours.
    core.palette[0] = 0x403008; // red 8 at byte 28 (entries are stored blue, green, red)
    core.palette[6] = 0x405000; // red 0 at byte 46
    core.palette[8] = 0xF00000; // blue 240 at byte 50
    core.pixel = [](int x, int row) { return std::uint8_t((x * 3 + row) % 256); };
    BmpLayout standard = core;
    const BitmapFile reference = DecodeBitmapBytes(makeBmp(standard));
    const BitmapFile file = DecodeBitmapBytes(makeCoreBmp(core));
    EXPECT_EQ(file.spinColorCount(), 0);
    EXPECT_EQ(file.pixels, reference.pixels);
    EXPECT_EQ(file.palette, reference.palette);
    EXPECT_EQ(file.header.colorsUsed, 0u);
    EXPECT_EQ(file.header.resolution, (std::array<std::uint8_t, 8>{}));

    BmpLayout tall = core;
    tall.height = 400;
    EXPECT_EQ(DecodeBitmapBytes(makeCoreBmp(tall)).pixels.size(), std::size_t(320 * 200));
    for (const QSize size : {QSize(320, 240), QSize(640, 400)}) {
        BmpLayout other = core;
        other.width = size.width();
        other.height = size.height();
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        try {
            DecodeBitmapBytes(makeCoreBmp(other));
            ADD_FAILURE() << "accepted";
        } catch (const RejectedFile& e) {
            EXPECT_EQ(e.text(), kSizeMessage);
        }
    }
}
