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

struct ToolRow {
    ToolCode code;
    QString name;                  // what the Edit menu calls a stroke of the tool
    bool hasSize;                  // the tool-size list shows
    std::optional<DragShape> drag; // the rubber band of a drag tool
    // The tool object the pointer frame keeps; the drag tools share the frame's drag.
    std::unique_ptr<Tool> (*make)(const ToolRow&, DragSpan& drag);
    QString hint; // the picture's hint while the tool is chosen
};

std::span<const ToolRow> toolTable();
// The row of a code, or none for a code without a tool (5 to 9).
const ToolRow* toolRow(ToolCode toolCode);

// "Flood", "Line gradate", ...; "Drawing" for a code without a tool.
QString toolName(ToolCode toolCode);
// Whether the tool-size list shows for a tool.
bool toolHasSize(ToolCode toolCode);
// The picture's hint for a tool, or the text tool's placing hint while text is pending.
QString pictureHint(ToolCode toolCode, bool textPending);

} // namespace rv
