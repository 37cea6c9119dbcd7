/*
 * Keeps the Palette Edit selection within the strip's cells and grades one colour channel across
 * the selected run. It also turns a number box's text into a channel value, or into nothing when
 * the text is not a decimal number.
 */
#include "animation/palette_edit.h"

#include <algorithm>

namespace rv {

void ResetSelection(PaletteEdit& edit, int cell)
{
    edit.Selecting = false;
    // The upper bound is never below 0, so the clamp range stays valid even when WorkCount is 0;
    // with 16 cells, cell 20 becomes 15.
    cell = std::clamp(cell, 0, std::max(0, int(edit.WorkCount) - 1));
    edit.AnchorIndex = cell;
    edit.FirstIndex = cell;
    edit.LastIndex = cell;
}

void PressCell(PaletteEdit& edit, int index)
{
    // The index is stored unclamped, since a press position may lie off the strip; ExtendSelection
    // clamps the run later.
    edit.AnchorIndex = edit.FirstIndex = edit.LastIndex = index;
    edit.Selecting = true;
}

void ExtendSelection(PaletteEdit& edit, int index)
{
    edit.FirstIndex = std::min(index, edit.AnchorIndex);
    edit.LastIndex = std::max(index, edit.AnchorIndex);
    if (edit.FirstIndex < 0) edit.FirstIndex = 0;
    if (edit.LastIndex > edit.WorkCount - 1) edit.LastIndex = edit.WorkCount - 1;
}

void MoveChannelBar(PaletteEdit& edit, Channel channel, bool colorOneBar, int s1, int s2)
{
    // One selected cell also means span below would be zero, so the division is never reached in
    // that case.
    if (edit.singleColor()) {
        if (colorOneBar) edit.WorkColors[edit.FirstIndex] = withChannel(edit.WorkColors[edit.FirstIndex], channel, s1);
        return;
    }
    const int span = edit.LastIndex - edit.FirstIndex;
    for (int i = edit.FirstIndex; i <= edit.LastIndex; ++i) {
        // Integer division truncates toward zero, which rounds inner cells toward s1: with s1 0,
        // s2 255 and cells 2..5 (span 3), cells 3, 4 and 5 get 85, 170 and 255.
        const int value = s1 + ((i - edit.FirstIndex) * (s2 - s1)) / span;
        edit.WorkColors[i] = withChannel(edit.WorkColors[i], channel, value);
    }
}

std::optional<NumberBoxValue> ReadNumberBox(const QString& text)
{
    if (text.isEmpty()) return NumberBoxValue{};
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok) return std::nullopt;
    // Values above 255 are capped, and the flag tells the caller to show "255" in the box.
    if (value > 255) return NumberBoxValue{255, true};
    return NumberBoxValue{value, false};
}

}  // namespace rv
