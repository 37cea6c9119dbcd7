// The picture tools by ToolCode (PageMode * 10 + ToolIndex): one row per tool with what the
// workspace and the pointer frame need to know of it.
#pragma once

#include "tools/picture_mapping.h"
#include "tools/tool.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace rv {

// The setup page's tools.
constexpr std::uint32_t kTextTool = 0;
constexpr std::uint32_t kFloodTool = 1;
constexpr std::uint32_t kSprayTool = 2;
constexpr std::uint32_t kLineTool = 3;
constexpr std::uint32_t kFreeHandTool = 4;
// The colouring page's tools; the buttons of Free hand gradient and Gradate inward are hidden.
constexpr std::uint32_t kLineGradateTool = 10;
constexpr std::uint32_t kFreeHandGradientTool = 11;
constexpr std::uint32_t kCircularGradateTool = 12;
constexpr std::uint32_t kGradateInwardTool = 13;
constexpr std::uint32_t kBrushTool = 14;
constexpr std::uint32_t kColorPickerTool = 15;

struct ToolRow {
    std::uint32_t code;
    QString name;                  // what the Edit menu calls a stroke of the tool
    bool hasSize;                  // the tool-size list shows
    std::optional<DragShape> drag; // the rubber band of a drag tool
    std::unique_ptr<Tool> (*make)(const ToolRow&); // the tool object the pointer frame keeps
    QString hint; // the picture's hint while the tool is chosen
};

std::span<const ToolRow> toolTable();
// The row of a code, or none for a code without a tool (5 to 9).
const ToolRow* toolRow(std::uint32_t toolCode);

// "Flood", "Line gradate", ...; "Drawing" for a code without a tool.
QString toolName(std::uint32_t toolCode);
// Whether the tool-size list shows for a tool.
bool toolHasSize(std::uint32_t toolCode);
// The picture's hint for a tool, or the text tool's placing hint while text is pending.
QString pictureHint(std::uint32_t toolCode, bool textPending);

} // namespace rv
