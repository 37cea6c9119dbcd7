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
