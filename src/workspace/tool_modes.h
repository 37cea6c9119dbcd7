// The editing mode that the showing tool page, the tool button that is down and the tool-size list
// give, and the texts and colours that go with it.
#pragma once

#include "document/document.h"
#include "raster/layer_bitmap.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <span>

namespace rv {

constexpr std::uint32_t kSetupPageMode = 0;
constexpr std::uint32_t kColoringPageMode = 1;

struct ToolModes {
    std::uint32_t PageMode = kSetupPageMode;
    std::uint32_t ToolIndex = 4;
    rv::ToolCode ToolCode = rv::ToolCode::FreeHand;
    int ToolSize = 1;
};

// The tool's pen width in picture pixels for the size list's item (0..4): 1, 3, .., 9 on the setup
// page, 6, 8, .., 14 on the colouring page.
constexpr int toolSizeFor(std::uint32_t pageMode, int sizeItem)
{
    return 2 * sizeItem + (pageMode == kSetupPageMode ? 1 : 6);
}

// The ToolCode of the page's tool button toolIndex.
constexpr ToolCode toolCodeFor(std::uint32_t pageMode, std::uint32_t toolIndex)
{
    return ToolCode(pageMode * 10 + toolIndex);
}

// down[i]: the showing page's tool button i is down. The last one down gives ToolIndex; with none
// down it keeps currentToolIndex.
ToolModes deriveToolModes(std::uint32_t pageMode, std::span<const bool> down, std::uint32_t currentToolIndex,
                          int sizeItem);

// PlayB's hint: spinning is only possible on the colouring page.
QString playHint(std::uint32_t pageMode);
// The hints of the Begin and End swatches and of the palette strip on the colouring page.
QString beginColorHint();
QString endColorHint();
QString paletteStripHint();

// The colour of SpinAreaCombo's item (R, Y, G, C, B, M); none for an index outside 0..5.
std::optional<ColorValue> spinAreaColorOfItem(int item);
constexpr int kSpinAreaColorItems = 6;

}  // namespace rv
