/*
 * Tests the import of indexed IFF pictures with colour-cycle ranges. They check which range
 * becomes the document's spin colours and how ranges are described and counted. They check the
 * note an import leaves when ranges are dropped, and how pictures of another size are sampled into
 * the frame. They also check that the composed spin view follows the range's own cycling frame by
 * frame. The fixture writes each built file to a temporary path and takes it through reading, the
 * import with its options, and adoption into the document, in that order.
 */
#include "animation/spinning.h"
#include "importing/cycle_import.h"
#include "support/iff_fixture.h"
#include "support/temp_files.h"

#include <gtest/gtest.h>

using namespace rv;
using namespace rv::test;

namespace {

class CyclingImport : public TempFilesTest {
protected:
    // One feedback object is handed to every adoption a test makes.
    Feedback quiet;

    // The file imported as File > Import picture imports it, with options; the note it left.
    QString import(Document& doc, const QByteArray& file, const ImportOptions& options = {})
    {
        const QString path = put(QStringLiteral("picture.lbm"), file);
        // The adopted document holds the picture, while the test only sees the note the import
        // left.
        const QuantizedPicture result = ImportResult(ReadImportSource(path), options);
        AdoptImportedPicture(doc, result, path, quiet);
        return result.note;
    }
};

// The palette after steps of the range's own cycling, as the ILBM documentation does it: forward,
// every entry takes the colour of the entry below it and low takes high's; reverse the other way.
std::vector<ColorValue> cycled(std::vector<ColorValue> palette, const CycleRange& r, int steps)
{
    // Zero steps return the palette unchanged. One forward step of the range 10..14 gives entry 10
    // the old colour of entry 14, and entries 11..14 the old colours of 10..13.
    for (int s = 0; s < steps; ++s) {
        if (r.reverse) {
            const ColorValue low = palette[std::size_t(r.low)];
            for (int e = r.low; e < r.high; ++e)
                palette[std::size_t(e)] = palette[std::size_t(e + 1)];
            palette[std::size_t(r.high)] = low;
        } else {
            // High is saved first because the loop overwrites it before low is set.
            const ColorValue high = palette[std::size_t(r.high)];
            // Copying runs from high down, so each entry reads the entry below it before that
            // entry is overwritten.
            for (int e = r.high; e > r.low; --e)
                palette[std::size_t(e)] = palette[std::size_t(e - 1)];
            palette[std::size_t(r.low)] = high;
        }
    }
    return palette;
}

TEST_F(CyclingImport, SpinningShowsTheRangesOwnMotionFrameByFrame)
{
    // The fields are low, high, rate, reverse and active. The cases cover one range in each
    // direction, ranges at both ends of the palette, and a range of only two entries.
    const CycleRange ranges[] = {{10, 14, 2276, false, true},
                                 {10, 14, 2276, true, true},
                                 {224, 255, 8000, false, true},
                                 {0, 31, 8000, true, true},
                                 {100, 101, 100, false, true}};
    for (const CycleRange& range : ranges) {
        SCOPED_TRACE(describeCycleRange(range).toStdString());
        IffLayout l;
        l.compressed = true;
        l.palette = distinctPalette(256);
        // The pixel index wraps at 256, so every palette index, and with it every entry of the
        // range, appears in the picture.
        l.pixel = [](int x, int y) { return std::uint8_t((x + 7 * y) % 256); };
        // Flag 1 marks the range active and flag 2 marks it reverse, matching the last two fields
        // of each case.
        l.extraChunks = crngChunk(range.rate, 1 | (range.reverse ? 2 : 0), range.low, range.high);
        Document doc;
        EXPECT_EQ(import(doc, makeIff(l)), QString());
        // The spin count is the range's length; for example, 10..14 gives 5.
        ASSERT_EQ(doc.spinCount(), range.length());
        ASSERT_TRUE(doc.HasSpinInfo);
        // No new palette: the other entries keep their colours and their order below the spin colours.
        std::vector<ColorValue> others;
        // The entries outside the range, in order: for 10..14 there are 251 of them, and they must
        // be document entries 0..250.
        for (int i = 0; i < 256; ++i)
            if (i < range.low || i > range.high) others.push_back(l.palette[std::size_t(i)]);
        for (int i = 0; i < 256 - range.length(); ++i)
            ASSERT_EQ(doc.paletteEntry(i), others[std::size_t(i)]) << i;
        // Frame p must show each pixel's index looked up in the palette cycled p steps, so frame 0
        // shows the picture's own palette.
        for (int p = 0; p < range.length(); ++p) {
            const std::vector<ColorValue> shown = cycled(l.palette, range, p);
            LayerBitmap view;
            ComposeSpinView(doc, p, view);
            int wrong = 0;
            for (int y = 0; y < kPictureHeight; ++y)
                for (int x = 0; x < kPictureWidth; ++x)
                    wrong += view.pixel(x, y) != shown[l.pixel(x, y)];
            EXPECT_EQ(wrong, 0) << "frame " << p;
        }
    }
}

TEST(CycleRanges, TheLongestSpinnableRangeIsTaken)
{
    // Each of these cannot be chosen: one is inactive, one has rate 0, one has 33 entries, and one
    // has high below low.
    const CycleRange inactive{0, 31, 2276, false, false}, still{20, 27, 0, false, true};
    const CycleRange eight{40, 47, 2276, false, true}, four{10, 13, 2276, true, true},
        tooLong{0, 32, 2276, false, true};
    const CycleRange backwards{30, 20, 2276, false, true}, twoA{1, 2, 10, false, true}, eightB{50, 57, 99, true, true};
    const struct {
        std::vector<CycleRange> cycles;
        int chosen;
    } cases[] = {
        {{}, -1},
        {{inactive, still, tooLong, backwards}, -1},
        {{inactive, eight}, 1},
        {{four, tooLong, eight, eightB}, 2},
        {{twoA, four}, 1},
        {{twoA}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(defaultCycleRange(c.cycles), c.chosen) << c.cycles.size();
}

TEST(CycleRanges, EachIsDescribedByWhatItDoesAndCountedInTheSingularForOne)
{
    const struct {
        CycleRange range;
        QString text;
    } cases[] = {
        {{224, 255, 2276, false, true}, QStringLiteral("entries 224-255 (32), forward, 8.3 steps a second")},
        {{0, 31, 2276, true, false}, QStringLiteral("entries 0-31 (32), reverse, 8.3 steps a second, inactive")},
        // An impossible range, as the file's reader gives it: inactive, of no entries.
        {{12, 3, 2276, false, false}, QStringLiteral("entries 12-3 (0), forward, 8.3 steps a second, inactive")},
        {{20, 27, 0, false, true}, QStringLiteral("entries 20-27 (8), forward, 0.0 steps a second, not spinning")},
        {{0, 99, 2276, false, true}, QStringLiteral("entries 0-99 (100), forward, 8.3 steps a second, not spinnable")},
        {{7, 7, 2276, false, true}, QStringLiteral("entries 7-7 (1), forward, 8.3 steps a second, not spinnable")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describeCycleRange(c.range), c.text);
    // The singular is used only for a count of exactly 1, and the second argument inserts "other".
    EXPECT_EQ(cycleRangeCount(0), QStringLiteral("0 cycle ranges"));
    EXPECT_EQ(cycleRangeCount(1), QStringLiteral("1 cycle range"));
    EXPECT_EQ(cycleRangeCount(1, true), QStringLiteral("1 other cycle range"));
    EXPECT_EQ(cycleRangeCount(2, true), QStringLiteral("2 other cycle ranges"));
}

TEST_F(CyclingImport, OtherRangesAndPicturesWithoutOneSaySoAndFallBack)
{
    IffLayout l;
    l.palette = distinctPalette(256);
    // With 256 indexes wrapping over the frame, a range of n entries covers 250n pixels, which the
    // last check counts.
    l.pixel = [](int x, int y) { return std::uint8_t(x + 320 * y); }; // every index 250 times
    const QByteArray none = makeIff(l);
    // 0..40 has 41 entries, too many. The second chunk has rate 0 and flags 0.
    l.extraChunks = crngChunk(2276, 1, 0, 40) + crngChunk(0, 0, 0, 0);
    const QByteArray overLong = makeIff(l);
    l.extraChunks =
        crngChunk(2276, 1, 16, 23) + crngChunk(2276, 3, 32, 63) + crngChunk(2276, 1, 100, 103) + crngChunk(0, 0, 0, 0);
    const QByteArray several = makeIff(l);
    // Ranges of the right length that do not move: "active and of 2 to 32 colors" would be untrue.
    l.extraChunks = crngChunk(0, 1, 16, 23) + crngChunk(2276, 1, 0, 40);
    const QByteArray still = makeIff(l);
    // 50..60 (11 entries) is the longest of the three. The note counts one other range, which the
    // case's name calls the other spinning range.
    l.extraChunks = crngChunk(2276, 1, 16, 23) + crngChunk(2276, 1, 50, 60) + crngChunk(0, 1, 100, 103);
    const QByteArray oneOther = makeIff(l);
    const struct {
        const char* name;
        QByteArray file;
        int range;
        int spinCount; // 0: imported as any picture
        QString note;
    } cases[] = {
        {"no range", none, kDefaultCycleRange, 0, QString()},
        {"a range over 32", overLong, kDefaultCycleRange, 0,
         QStringLiteral("Cycle ranges dropped: none is an active range of 2 to 32 colors.")},
        {"several ranges", several, kDefaultCycleRange, 32, QStringLiteral("2 other cycle ranges dropped.")},
        {"the range chosen", several, 2, 4, QStringLiteral("2 other cycle ranges dropped.")},
        {"no range chosen", several, kNoCycleRange, 0, QStringLiteral("Cycle ranges dropped.")},
        {"a still range", still, kDefaultCycleRange, 0,
         QStringLiteral("Cycle ranges dropped: none is an active, spinning range of 2 to 32 colors.")},
        {"one other spinning range", oneOther, kDefaultCycleRange, 11, QStringLiteral("1 other cycle range dropped.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        ImportOptions options;
        options.cycleRange = c.range;
        EXPECT_EQ(import(doc, c.file, options), c.note);
        EXPECT_EQ(doc.HasSpinInfo, c.spinCount > 0);
        // The test expects 16 as the spin count of a document without spin info.
        EXPECT_EQ(doc.spinCount(), c.spinCount > 0 ? c.spinCount : 16);
        // White pixels of the spin area mark the range's pixels; for example, 32 entries give
        // 8000.
        EXPECT_EQ(doc.SpinAreaLayer->countWhite(), 0 < c.spinCount ? 250 * c.spinCount : 0)
            << "the pixels of the range";
    }
}

// A picture of width x height whose pixels index blocks of 2x2 source pixels: index (bx + by) % 200.
IffPicture blockPicture(int width, int height)
{
    IffPicture p;
    p.width = width;
    p.height = height;
    p.palette = distinctPalette(256);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.indexes.push_back(std::uint8_t((x / 2 + y / 2) % 200));
    return p;
}

TEST(CycleFitting, SamplesPaletteIndexesForEveryFit)
{
    const std::uint8_t border = 250;
    // 640x400 is exactly twice the frame: every fit takes one pixel of each block.
    for (ImportFit fit : {ImportFit::Inside, ImportFit::Fill, ImportFit::Stretch}) {
        const std::vector<std::uint8_t> out = FitIndexes(blockPicture(640, 400), fit, border);
        for (int y = 0; y < kPictureHeight; ++y)
            for (int x = 0; x < kPictureWidth; ++x)
                ASSERT_EQ(out[std::size_t(y * kPictureWidth + x)], (x + y) % 200) << int(fit) << ": " << x << "," << y;
    }
    // 640x480 filled: 320x240, 20 rows cropped at the top and the bottom.
    const std::vector<std::uint8_t> filled = FitIndexes(blockPicture(640, 480), ImportFit::Fill, border);
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            ASSERT_EQ(filled[std::size_t(y * kPictureWidth + x)], (x + y + 20) % 200) << x << "," << y;
    // Inside: 266 or 267 columns of picture between borders of equal width, every row whole.
    const std::vector<std::uint8_t> inside = FitIndexes(blockPicture(640, 480), ImportFit::Inside, border);
    for (int y = 0; y < kPictureHeight; ++y) {
        const std::uint8_t* row = inside.data() + y * kPictureWidth;
        int left = 0, right = 0;
        // Border pixels are counted inward from each end of the row.
        while (left < kPictureWidth && row[left] == border)
            ++left;
        while (right < kPictureWidth && row[kPictureWidth - 1 - right] == border)
            ++right;
        ASSERT_NEAR(left, 27, 1) << y;
        ASSERT_NEAR(right, left, 1) << y;
    }
    // Stretched: every source row and column of the blocks is reached in order.
    const std::vector<std::uint8_t> stretched = FitIndexes(blockPicture(640, 480), ImportFit::Stretch, border);
    // The first and last frame pixels reach the first block and the last block (319, 239), whose
    // index is 558 % 200 = 158.
    EXPECT_EQ(stretched[0], 0);
    EXPECT_EQ(stretched[std::size_t(kPixelCount - 1)], (319 + 239) % 200);
}

TEST_F(CyclingImport, APictureOfAnotherSizeKeepsItsRangeAndColours)
{
    // Every pixel indexes one of 16..47, so the whole picture lies in the 32-entry range.
    IffLayout l = cyclingLayout(
        640, 480, [](int x, int y) { return std::uint8_t(16 + (x / 16 + y) % 32); }, crngChunk(2276, 1, 16, 47));
    l.palette[3] = 0xFFFFFF;
    for (ImportFit fit : {ImportFit::Inside, ImportFit::Fill, ImportFit::Stretch}) {
        SCOPED_TRACE(int(fit));
        Document doc;
        ImportOptions options;
        options.fit = fit;
        options.border = 0xF0FFF8; // nearest: white, entry 3
        import(doc, makeIff(l), options);
        ASSERT_EQ(doc.spinCount(), 32);
        LayerBitmap view;
        ComposeSpinView(doc, 0, view);
        // Pixels marked white in the spin area count as spin. Others showing white count as
        // border, and anything else would be a lost colour.
        int spin = 0, border = 0, other = 0;
        for (int y = 0; y < kPictureHeight; ++y)
            for (int x = 0; x < kPictureWidth; ++x) {
                const ColorValue c = view.pixel(x, y);
                if (doc.SpinAreaLayer->pixel(x, y) == kWhite)
                    ++spin;
                else if (c == 0xFFFFFF)
                    ++border;
                else
                    ++other;
            }
        EXPECT_EQ(other, 0);
        // Only Inside leaves room outside the picture. Its roughly 267 of 320 columns are over the
        // four fifths required of the spin pixels.
        EXPECT_EQ(border, fit == ImportFit::Inside ? kPixelCount - spin : 0);
        EXPECT_GT(spin, kPixelCount * 4 / 5);
    }
}

} // namespace
