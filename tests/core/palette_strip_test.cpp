/*
 * Tests how the palette strip and the picture grid are drawn, and how strip positions map to
 * colours, marks and label contrast. The document from stripDoc gives spin colour k the green
 * value k + 1, and picture entry e the blue value e, so every rendered pixel shows which entry it
 * came from.
 */
#include "workspace/palette_strip.h"

#include <gtest/gtest.h>

using namespace rv;

namespace {

std::uint32_t at(const QImage& image, int x, int y)
{
    // Only the bits set in kWhite are compared, so the other bits of the rendered pixel cannot
    // affect the checks.
    return reinterpret_cast<const std::uint32_t*>(image.constScanLine(y))[x] & kWhite;
}

Document stripDoc(int n)
{
    Document doc;
    doc.SpinColorCount = std::uint8_t(n);
    for (int k = 0; k < n; ++k) doc.PaletteTable[k] = 0x000100u * ColorValue(k + 1);  // green k + 1
    // Picture entries are stored after the kMaxSpinColors spin slots.
    for (int e = 0; e < 256; ++e) doc.PaletteTable[kMaxSpinColors + e] = ColorValue(e) << 16;  // blue e
    return doc;
}

}  // namespace

TEST(PaletteStrip, CellsAre256DivNWide)
{
    struct Case {
        int n, cell, width;
    };
    for (const Case c : {Case{8, 32, 256}, {16, 16, 256}, {20, 12, 240}, {24, 10, 240}, {32, 8, 256}}) {
        EXPECT_EQ(stripCellWidth(c.n), c.cell) << c.n;
        EXPECT_EQ(stripWidth(c.n), c.width) << c.n;
        QImage strip;
        renderPaletteStrip(stripDoc(c.n), false, strip);
        // The strip is 25 pixels high. The checks below take the first and last column of each
        // cell at its top, middle and bottom rows.
        ASSERT_EQ(strip.size(), QSize(c.width, 25)) << c.n;
        for (int i = 0; i < c.n; ++i)
            for (int x : {i * c.cell, (i + 1) * c.cell - 1})
                for (int y : {0, 12, 24}) ASSERT_EQ(at(strip, x, y), 0x000100u * ColorValue(i + 1)) << c.n << " " << x;
    }
}

TEST(PaletteStrip, ReleasePositionPicksTheCellOrNothing)
{
    struct Case {
        int n, width, x, index;
    };
    // Positions inside a cell give its index, for example 37 / 16 = 2. Positions left of the
    // strip, or at or past its width, give -1.
    const Case cases[] = {
        {16, 256, 37, 2},  {16, 256, 0, 0},    {16, 256, 255, 15}, {16, 256, 256, -1}, {20, 240, 245, -1},
        {20, 240, 240, -1}, {20, 240, 239, 19}, {20, 240, -1, -1},  {8, 256, 100, 3},   {32, 256, 255, 31},
        {24, 240, 9, 0},   {24, 240, 10, 1},
        {20, 256, 255, 19},  // a strip not yet narrowed to 240 still names a colour below N
    };
    for (const Case& c : cases) EXPECT_EQ(stripIndexAt(c.n, c.width, c.x), c.index) << c.n << " x=" << c.x;
}

TEST(PaletteStrip, MarksSitTwoPixelsIntoTheirCell)
{
    // The expected values are the cell width times the index, plus 57: 16 × 2 + 57 = 89.
    EXPECT_EQ(stripMarkLeft(16, 2), 89);
    EXPECT_EQ(stripMarkLeft(16, 0), 57);
    EXPECT_EQ(stripMarkLeft(20, 19), 12 * 19 + 57);
    EXPECT_EQ(stripMarkLeft(32, 31), 8 * 31 + 57);
}

TEST(PaletteStrip, IndexLabelIsBlackFromBrightness128)
{
    struct Case {
        int r, g, b;
        bool black;
    };
    // The cases put the boundary at r + g + b = 384, an average of 128. Red is the low byte and
    // blue is bits 16 to 23.
    for (const Case c : {Case{128, 128, 128, true}, {127, 128, 128, false}, {255, 0, 129, true}, {255, 0, 128, false},
                         {255, 255, 255, true}, {0, 0, 0, false}, {0, 0, 255, false}}) {
        const ColorValue value = ColorValue(c.r) | ColorValue(c.g) << 8 | ColorValue(c.b) << 16;
        EXPECT_EQ(blackLabelOn(value), c.black) << c.r << "," << c.g << "," << c.b;
    }
}

TEST(PaletteStrip, BeginAndEndCellsAreFramedInWhiteOnlyWithMarks)
{
    struct Case {
        int begin, end;
    };
    // These cases cover Begin below End, Begin equal to End (one framed cell), and Begin above
    // End.
    for (const Case c : {Case{2, 5}, {4, 4}, {19, 0}}) {
        Document doc = stripDoc(20);
        doc.BeginIndex = c.begin;
        doc.EndIndex = c.end;
        QImage marked, plain;
        renderPaletteStrip(doc, true, marked);
        renderPaletteStrip(doc, false, plain);
        for (int i = 0; i < 20; ++i) {
            const bool framed = i == c.begin || i == c.end;
            const ColorValue color = doc.spinColor(i);
            const int left = 12 * i, right = left + 11;
            for (int y = 0; y < 25; ++y)
                for (int x = left; x <= right; ++x) {
                    // The frame is the one-pixel border of the 12-pixel cell; without marks, each
                    // cell is its plain colour.
                    const bool edge = x == left || x == right || y == 0 || y == 24;
                    ASSERT_EQ(at(marked, x, y), framed && edge ? kWhite : color) << i << " " << x << "," << y;
                    ASSERT_EQ(at(plain, x, y), color);
                }
        }
    }
}

TEST(PaletteStrip, PictureGridShowsEntryEAtColumnEMod32RowEDiv32)
{
    QImage grid;
    renderPictureGrid(stripDoc(16), grid);
    // The grid is 32 columns by 8 rows of 5 × 5 squares, which covers all 256 picture entries.
    ASSERT_EQ(grid.size(), QSize(160, 40));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 160; ++x) ASSERT_EQ(at(grid, x, y), ColorValue(32 * (y / 5) + x / 5) << 16) << x << "," << y;
    // Entry 33: column 1 of row 1, pixels 5..9 by 5..9.
    EXPECT_EQ(at(grid, 5, 5), 33u << 16);
    EXPECT_EQ(at(grid, 9, 9), 33u << 16);
    EXPECT_EQ(at(grid, 10, 9), 34u << 16);
    EXPECT_EQ(at(grid, 4, 5), 32u << 16);
}
