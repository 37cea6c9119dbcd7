#include "tools/tool_table.h"

#include "tools/tool_objects.h"
#include "workspace/text_tool.h"

#include <algorithm>
#include <array>

namespace rv {

namespace {

template <class T> std::unique_ptr<Tool> make(const ToolRow&)
{
    return std::make_unique<T>();
}

template <class T> std::unique_ptr<Tool> makeDrag(const ToolRow& row)
{
    return std::make_unique<T>(*row.drag);
}

} // namespace

std::span<const ToolRow> toolTable()
{
    // Made on first use: the Text tool's row takes its hint from the text tool's constant.
    static const QString lineHint =
        QStringLiteral("|Left click to draw spin color line or right click to draw clear color line.");
    static const std::array<ToolRow, 11> rows{{
        {kTextTool, QStringLiteral("Text"), false, std::nullopt, make<TextTool>, kTextToolHint},
        {kFloodTool, QStringLiteral("Flood"), false, std::nullopt, make<FloodTool>,
         QStringLiteral("|Left click to fill area with color or right click to unfill.")},
        {kSprayTool, QStringLiteral("Spray"), true, std::nullopt, make<SprayTool>,
         QStringLiteral("|Left click to spray spin color or right click to spray clear color.")},
        {kLineTool, QStringLiteral("Line"), true, DragShape::Line, makeDrag<LineTool>, lineHint},
        {kFreeHandTool, QStringLiteral("Free hand"), true, std::nullopt, make<FreeHandTool>, lineHint},
        {kLineGradateTool, QStringLiteral("Line gradate"), true, DragShape::Line, makeDrag<LineGradateTool>,
         QStringLiteral("|Draw a line of graduate color.")},
        {kFreeHandGradientTool, QStringLiteral("Free hand gradient"), true, std::nullopt, make<Tool>, QString()},
        {kCircularGradateTool, QStringLiteral("Circular gradate"), false, DragShape::Ellipse, makeDrag<CircularGradateTool>,
         QStringLiteral("|Draw a gradate color circle.")},
        {kGradateInwardTool, QStringLiteral("Gradate inward"), false, DragShape::Ellipse, makeDrag<CircularGradateTool>, QString()},
        {kBrushTool, QStringLiteral("Brush"), true, std::nullopt, make<BrushTool>,
         QStringLiteral("|Left click to paint \"Begin color\" in the spin area or right click to paint \"End color\"")},
        {kColorPickerTool, QStringLiteral("Color picker"), false, std::nullopt, make<ColorPickerTool>, QString()},
    }};
    return rows;
}

const ToolRow* toolRow(std::uint32_t toolCode)
{
    const auto rows = toolTable();
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const ToolRow& r) { return r.code == toolCode; });
    return row == rows.end() ? nullptr : &*row;
}

QString toolName(std::uint32_t toolCode)
{
    const ToolRow* row = toolRow(toolCode);
    return row ? row->name : QStringLiteral("Drawing");
}

bool toolHasSize(std::uint32_t toolCode)
{
    const ToolRow* row = toolRow(toolCode);
    return row && row->hasSize;
}

QString pictureHint(std::uint32_t toolCode, bool textPending)
{
    if (textPending) return kTextPlacementHint;
    const ToolRow* row = toolRow(toolCode);
    return row ? row->hint : QString();
}

} // namespace rv
