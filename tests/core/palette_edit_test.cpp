/*
 * Tests the palette-editing helpers: how a channel is graded across a selected run of cells, how
 * the selection is clamped and reset, the strip's cell geometry, and how number-box text is read.
 * Every test starts from editOf, which gives a 16-colour edit where each slot has its own colour,
 * so any slot that changes can be spotted.
 */
#include "animation/palette_edit.h"

#include <gtest/gtest.h>

using namespace rv;

namespace {

// All kMaxSpinColors slots are filled, including those past WorkCount, so the tests can check that
// slots outside the run stay as they were.
PaletteEdit editOf(int count)
{
    PaletteEdit edit;
    edit.WorkCount = std::uint8_t(count);
    for (int k = 0; k < kMaxSpinColors; ++k) edit.WorkColors[k] = 0x405060u + ColorValue(k);
    return edit;
}

}  // namespace

TEST(PaletteEdit, AChannelIsGradedLinearlyOverTheRun)
{
    struct Case {
        int s1, s2;
        std::array<int, 5> reds;
    };
    // The expected reds are s1 + (s2 - s1) × i / 4, truncated toward zero. Going up gives 255 / 4
    // = 63.75, hence 63; going down gives 255 - 63 = 192, not 191.
    for (const Case c : {Case{0, 255, {0, 63, 127, 191, 255}}, Case{255, 0, {255, 192, 128, 64, 0}}}) {
        // Over a run of several cells, both bars are expected to give the same grading.
        for (const bool colorOneBar : {true, false}) {
            PaletteEdit edit = editOf(16);
            const PaletteEdit before = edit;
            PressCell(edit, 0);
            ExtendSelection(edit, 4);
            MoveChannelBar(edit, Channel::Red, colorOneBar, c.s1, c.s2);
            for (int i = 0; i < 5; ++i) {
                EXPECT_EQ(channelOf(edit.WorkColors[i], Channel::Red), c.reds[i]) << c.s1 << " cell " << i;
                // Red sits in the low byte, so masking with 0xFFFF00 compares only green and blue.
                EXPECT_EQ(edit.WorkColors[i] & 0xFFFF00u, before.WorkColors[i] & 0xFFFF00u) << "green and blue stay";
            }
            for (int i = 5; i < kMaxSpinColors; ++i) EXPECT_EQ(edit.WorkColors[i], before.WorkColors[i]) << i;
        }
    }
}

TEST(PaletteEdit, WithOneColourOnlyTheColourOneBarsChangeIt)
{
    PaletteEdit edit = editOf(16);
    PressCell(edit, 3);
    ExtendSelection(edit, 3);
    const ColorValue before = edit.WorkColors[3];
    // With a single cell selected, the colour-two bar must change nothing; the colour-one bar sets
    // the channel to s1.
    MoveChannelBar(edit, Channel::Blue, false, 9, 200);
    EXPECT_EQ(edit.WorkColors[3], before);
    MoveChannelBar(edit, Channel::Blue, true, 9, 200);
    EXPECT_EQ(edit.WorkColors[3], withChannel(before, Channel::Blue, 9));
    // Blue lies in bits 16 to 23, so 9 becomes 0x090000.
    EXPECT_EQ(edit.WorkColors[3], (before & 0x00FFFFu) | 0x090000u);
}

TEST(PaletteEdit, SelectionRunsFromTheLowerEndAndStaysOnTheStrip)
{
    struct Case {
        int anchor, to, first, last;
    };
    // FirstIndex and LastIndex are the smaller and larger of the anchor and the target, clamped to
    // 0..15; the anchor stays where the cell was pressed.
    for (const Case c : {Case{6, 2, 2, 6}, Case{2, 6, 2, 6}, Case{6, 6, 6, 6}, Case{6, -3, 0, 6}, Case{6, 40, 6, 15}}) {
        PaletteEdit edit = editOf(16);
        PressCell(edit, c.anchor);
        EXPECT_TRUE(edit.Selecting);
        ExtendSelection(edit, c.to);
        EXPECT_EQ(edit.FirstIndex, c.first) << c.anchor << "->" << c.to;
        EXPECT_EQ(edit.LastIndex, c.last) << c.anchor << "->" << c.to;
        EXPECT_EQ(edit.AnchorIndex, c.anchor);
    }
    PaletteEdit edit = editOf(16);
    PressCell(edit, 9);
    // Without a cell, the reset clears the selection to index 0.
    ResetSelection(edit);
    EXPECT_FALSE(edit.Selecting);
    EXPECT_EQ(edit.FirstIndex, 0);
    EXPECT_EQ(edit.LastIndex, 0);
    // A fresh selection on a cell (Palette Edit opened on Begin) stays on the strip.
    for (const auto& [cell, selected] : {std::pair{7, 7}, std::pair{15, 15}, std::pair{16, 15}, std::pair{-1, 0}}) {
        PressCell(edit, 3);
        ResetSelection(edit, cell);
        EXPECT_FALSE(edit.Selecting);
        EXPECT_EQ(edit.AnchorIndex, selected) << cell;
        EXPECT_EQ(edit.FirstIndex, selected) << cell;
        EXPECT_EQ(edit.LastIndex, selected) << cell;
    }
}

TEST(PaletteEdit, StripGeometry)
{
    struct Case {
        int count, cell, width;
    };
    // The cell width is 256 / count, truncated, and the strip is that width times the count: 29
    // colours give 8 × 29 = 232.
    for (const Case c : {Case{8, 32, 256}, Case{16, 16, 256}, Case{20, 12, 240}, Case{24, 10, 240}, Case{29, 8, 232},
                         Case{32, 8, 256}}) {
        EXPECT_EQ(StripCellWidth(c.count), c.cell) << c.count;
        EXPECT_EQ(StripWidth(c.count), c.width) << c.count;
    }
    // The expected cells equal x divided by the cell width, truncated toward zero and not clamped:
    // 229 / 10 = 22, -20 / 10 = -2 and 300 / 16 = 18.
    EXPECT_EQ(StripCellAt(239, 240, 24), 23);
    EXPECT_EQ(StripCellAt(230, 240, 24), 23);
    EXPECT_EQ(StripCellAt(229, 240, 24), 22);
    EXPECT_EQ(StripCellAt(-5, 240, 24), 0) << "truncated toward zero";
    EXPECT_EQ(StripCellAt(-20, 240, 24), -2);
    EXPECT_EQ(StripCellAt(300, 256, 16), 18);
}

TEST(PaletteEdit, NumberBoxText)
{
    struct Case {
        const char* text;
        int value;
        bool rewrite;
    };
    // Empty text reads as 0, leading zeros are dropped, and anything above 255 becomes 255 with
    // rewrite set.
    for (const Case c : {Case{"", 0, false}, Case{"0", 0, false}, Case{"007", 7, false}, Case{"255", 255, false},
                         Case{"256", 255, true}, Case{"300", 255, true}, Case{"999", 255, true}}) {
        const auto v = ReadNumberBox(QString::fromLatin1(c.text));
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_EQ(v->value, c.value) << c.text;
        EXPECT_EQ(v->rewrite, c.rewrite) << c.text;
    }
    // Any character that is not a digit gives no value.
    EXPECT_FALSE(ReadNumberBox(QStringLiteral("1x")).has_value());
}
