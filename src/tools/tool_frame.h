// The tools' side of the pointer handling on the picture: one object for each row of the tool
// table, and the press, move and release of the tool that ToolCode chooses. The caller has mapped
// the pointer to a picture pixel and keeps the stroke's buttons, which every event carries; the
// release ends the stroke of every tool but leaves the final redraw to the caller.
#pragma once

#include "tools/picture_mapping.h"
#include "tools/tool.h"

#include <memory>
#include <vector>

namespace rv {

class ToolFrame {
public:
    ToolFrame();

    // The tool of a code; a code without a tool (5 to 9) gets one that does nothing.
    Tool& tool(ToolCode toolCode);

    // A press of a stroke's button: e.buttons holds it, e.joinsStroke says whether another was
    // already down. A stroke's first press anchors the drag, whichever tool is chosen.
    void press(ToolContext& ctx, const ToolEvent& e);
    // Every move: the tool's hover, then its move while a button of the stroke is held.
    void move(ToolContext& ctx, const ToolEvent& e);
    // A release that ends a stroke: the tool's release, then every tool's end of stroke.
    void release(ToolContext& ctx, const ToolEvent& e);

    // The drag the drag tools share: a stroke that goes on with another drag tool (a page chosen
    // from the keyboard meanwhile) keeps its anchor.
    const DragSpan& drag() const { return drag_; }

private:
    DragSpan drag_;
    std::vector<std::unique_ptr<Tool>> tools_; // in the table's order
    Tool none_;
};

} // namespace rv
