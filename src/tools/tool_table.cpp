/*
 * Holds the static table that describes each picture tool and answers lookups by code with a
 * linear search over it. A code with no row yields a null row, the name "Drawing", no size list
 * and an empty hint. The pointer frame builds its tool objects from the rows' makers in table
 * order, so that order also fixes where each object sits in the frame.
 */
#include "tools/tool_table.h"

#include "tools/tool_objects.h"
#include "workspace/text_tool.h"

#include <algorithm>
#include <array>

namespace rv {

namespace {

template <class T> std::unique_ptr<Tool> make(const ToolRow&, DragSpan&)
{
    // Plain tools ignore both the row and the shared drag.
    return std::make_unique<T>();
}

template <class T> std::unique_ptr<Tool> makeDrag(const ToolRow& row, DragSpan& drag)
{
    // makeDrag is only paired with rows whose drag shape is set, since *row.drag assumes one is
    // present.
    return std::make_unique<T>(*row.drag, drag);
}

} // namespace

std::span<const ToolRow> toolTable()
{
    // Made on first use: the Text tool's row takes its hint from the text tool's constant.
    static const QString lineHint =
        QStringLiteral("|Left click to draw spin color line or right click to draw clear color line.");
    // Line and Free hand share lineHint. Gradate inward gets its own CircularGradateTool object
    // with the ellipse band. A row made with make<Tool> gets the base tool, which the frame header
    // describes as doing nothing.
    static const std::array<ToolRow, 11> rows{{
        {ToolCode::Text, QStringLiteral("Text"), false, std::nullopt, make<TextTool>, kTextToolHint},
        {ToolCode::Flood, QStringLiteral("Flood"), false, std::nullopt, make<FloodTool>,
         QStringLiteral("|Left click to fill area with color or right click to unfill.")},
        {ToolCode::Spray, QStringLiteral("Spray"), true, std::nullopt, make<SprayTool>,
         QStringLiteral("|Left click to spray spin color or right click to spray clear color.")},
        {ToolCode::Line, QStringLiteral("Line"), true, DragShape::Line, makeDrag<LineTool>, lineHint},
        {ToolCode::FreeHand, QStringLiteral("Free hand"), true, std::nullopt, make<FreeHandTool>, lineHint},
        {ToolCode::LineGradate, QStringLiteral("Line gradate"), true, DragShape::Line, makeDrag<LineGradateTool>,
         QStringLiteral("|Draw a line of graduate color.")},
        {ToolCode::FreeHandGradient, QStringLiteral("Free hand gradient"), true, std::nullopt, make<Tool>, QString()},
        {ToolCode::CircularGradate, QStringLiteral("Circular gradate"), false, DragShape::Ellipse,
         makeDrag<CircularGradateTool>, QStringLiteral("|Draw a gradate color circle.")},
        {ToolCode::GradateInward, QStringLiteral("Gradate inward"), false, DragShape::Ellipse,
         makeDrag<CircularGradateTool>, QString()},
        {ToolCode::Brush, QStringLiteral("Brush"), true, std::nullopt, make<BrushTool>,
         QStringLiteral("|Left click to paint \"Begin color\" in the spin area or right click to paint \"End color\"")},
        {ToolCode::ColorPicker, QStringLiteral("Color picker"), false, std::nullopt, make<ColorPickerTool>, QString()},
    }};
    return rows;
}

const ToolRow* toolRow(ToolCode toolCode)
{
    const auto rows = toolTable();
    // Linear search over the eleven rows; the first row with a matching code wins.
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const ToolRow& r) { return r.code == toolCode; });
    return row == rows.end() ? nullptr : &*row;
}

QString toolName(ToolCode toolCode)
{
    const ToolRow* row = toolRow(toolCode);
    return row ? row->name : QStringLiteral("Drawing");
}

bool toolHasSize(ToolCode toolCode)
{
    const ToolRow* row = toolRow(toolCode);
    return row && row->hasSize;
}

QString pictureHint(ToolCode toolCode, bool textPending)
{
    // A pending text placement overrides every tool's own hint.
    if (textPending) return kTextPlacementHint;
    const ToolRow* row = toolRow(toolCode);
    return row ? row->hint : QString();
}

} // namespace rv
