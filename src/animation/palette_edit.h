// The working state of the Palette Edit dialog as plain data: the copy of the spin colours being
// edited, their number, and the run of cells selected on the colour strip, with the rules that
// change them. The dialog window reads and writes its controls around these.
#pragma once

#include "animation/spin_colors.h"

#include <QString>
#include <optional>

namespace rv {

struct PaletteEdit {
    std::uint8_t WorkCount = 16;  // cells on the strip
    SpinColorSet WorkColors{};    // all 32 travel to and from the document
    int AnchorIndex = 0;          // the cell on which the press began
    int FirstIndex = 0;           // lowest selected cell (Color 1)
    int LastIndex = 0;            // highest selected cell (Color 2)
    bool Selecting = false;       // a press on the strip is in progress

    bool singleColor() const { return FirstIndex == LastIndex; }
};

// Channels of a ColorValue by their bit offset.
enum class Channel { Red = 0, Green = 8, Blue = 16 };

constexpr int channelOf(ColorValue c, Channel ch) { return int((c >> int(ch)) & 0xFF); }
constexpr ColorValue withChannel(ColorValue c, Channel ch, int value)
{
    return (c & ~(ColorValue(0xFF) << int(ch))) | (ColorValue(value & 0xFF) << int(ch));
}

// Strip geometry: cells of 256 div count pixels, count of them side by side.
constexpr int StripCellWidth(int count) { return 256 / count; }
constexpr int StripWidth(int count) { return count * StripCellWidth(count); }
// The cell under x (which may lie outside the strip during a press), truncated toward zero; not clamped.
constexpr int StripCellAt(int x, int stripWidth, int count) { return (x * count) / stripWidth; }

// A fresh selection: colour cell alone (the nearest cell on the strip), no press in progress.
void ResetSelection(PaletteEdit& edit, int cell = 0);
// A press on cell index: the anchor and the whole selection.
void PressCell(PaletteEdit& edit, int index);
// The run from the anchor to index, lower end first, clamped to the cells.
void ExtendSelection(PaletteEdit& edit, int index);

// A channel bar moved. colorOneBar: the Color 1 bar (else Color 2). s1, s2: the positions of the
// Color 1 and Color 2 bars of that channel. One colour selected: the Color 1 bar sets the channel
// of that colour, the Color 2 bar changes nothing. A run: the channel is graded linearly from s1 at
// the first cell to s2 at the last, inner values rounded toward s1; the other channels stay.
void MoveChannelBar(PaletteEdit& edit, Channel channel, bool colorOneBar, int s1, int s2);

// Number boxes hold at most three decimal digits.
constexpr int kNumberBoxLength = 3;

// What a number box's text stands for: an empty box is 0, a value above 255 is 255 (and the box is
// rewritten to "255"); text that is not a decimal number gives nothing.
struct NumberBoxValue {
    int value = 0;
    bool rewrite = false;  // the box must show "255"
};
std::optional<NumberBoxValue> ReadNumberBox(const QString& text);

}  // namespace rv
