#include "workspace/tool_modes.h"

#include "workspace/text_tool.h"

#include <array>

namespace rv {

ToolModes deriveToolModes(std::uint32_t pageMode, std::span<const bool> down, std::uint32_t currentToolIndex,
                          int sizeItem)
{
    ToolModes m;
    m.PageMode = pageMode;
    m.ToolSize = toolSizeFor(pageMode, sizeItem);
    m.ToolIndex = currentToolIndex;
    for (std::size_t i = 0; i < down.size(); ++i)
        if (down[i]) m.ToolIndex = std::uint32_t(i);
    m.ToolCode = m.PageMode * 10 + m.ToolIndex;
    return m;
}

bool toolHasSize(std::uint32_t toolCode)
{
    switch (toolCode) {
    case 2: case 3: case 4: case 10: case 11: case 14: return true;
    default: return false;
    }
}

QString pictureHint(std::uint32_t toolCode, bool textPending)
{
    if (textPending) return kTextPlacementHint;
    switch (toolCode) {
    case 0: return kTextToolHint;
    case 1: return QStringLiteral("|Left click to fill area with color or right click to unfill.");
    case 2: return QStringLiteral("|Left click to spray spin color or right click to spray clear color.");
    case 3:
    case 4: return QStringLiteral("|Left click to draw spin color line or right click to draw clear color line.");
    case 10: return QStringLiteral("|Draw a line of graduate color.");
    case 12: return QStringLiteral("|Draw a gradate color circle.");
    case 14:
        return QStringLiteral(
            "|Left click to paint \"Begin color\" in the spin area or right click to paint \"End color\"");
    default: return QString();
    }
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
    if (item < 0 || item >= kSpinAreaColorItems) return std::nullopt;
    return colors[std::size_t(item)];
}

}  // namespace rv
