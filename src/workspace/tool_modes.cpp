/*
 * Works out the tool mode from the showing page, the pressed tool buttons and the size list, and
 * supplies the fixed hints and the spin-area colour table.
 */
#include "workspace/tool_modes.h"

#include <array>

namespace rv {

ToolModes deriveToolModes(std::uint32_t pageMode, std::span<const bool> down, std::uint32_t currentToolIndex,
                          int sizeItem)
{
    ToolModes m;
    m.PageMode = pageMode;
    // Size item 2 gives a pen width of 5 on the setup page and 10 on the colouring page.
    m.ToolSize = toolSizeFor(pageMode, sizeItem);
    m.ToolIndex = currentToolIndex;
    // A later down button overrides an earlier one, so buttons 1 and 3 both down give index 3.
    for (std::size_t i = 0; i < down.size(); ++i)
        if (down[i]) m.ToolIndex = std::uint32_t(i);
    // The code is page * 10 + index, so button 2 on the colouring page gives 12.
    m.ToolCode = toolCodeFor(m.PageMode, m.ToolIndex);
    return m;
}

QString playHint(std::uint32_t pageMode)
{
    return pageMode == kSetupPageMode
               ? QStringLiteral("Start/Stop palette spinning|You can spin palette only in \"Coloring spin area\" mode.")
               : QStringLiteral("Start/Stop palette spinning|Click to spin palette.");
}

QString beginColorHint() { return QStringLiteral("Begin color|"); }
QString endColorHint() { return QStringLiteral("End color|"); }
QString paletteStripHint()
{
    return QStringLiteral("|Left click to select begin color, right click to select end color, double click to edit palette.");
}

std::optional<ColorValue> spinAreaColorOfItem(int item)
{
    static constexpr std::array<ColorValue, kSpinAreaColorItems> colors{0x0000FF, 0x00FFFF, 0x00FF00,
                                                                        0xFFFF00, 0xFF0000, 0xFF00FF};
    // An item outside the table gives no colour instead of reading past the array.
    if (item < 0 || item >= kSpinAreaColorItems) return std::nullopt;
    return colors[std::size_t(item)];
}

}  // namespace rv
