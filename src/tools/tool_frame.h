// The tools' side of the pointer handling on the picture: one object for each row of the tool
// table, and the press, move and release of the tool that ToolCode chooses. The caller has mapped
// the pointer to PointerX, PointerY and keeps the stroke's button flags; the release ends the
// stroke of every tool but leaves the flags and the final redraw to the caller.
#pragma once

#include "tools/tool.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace rv {

class ToolFrame {
public:
    ToolFrame();

    // The tool of a code; a code without a tool (5 to 9) gets one that does nothing.
    Tool& tool(std::uint32_t toolCode);

    // joinsStroke: a button was already down before this press.
    void press(ToolContext& ctx, bool shift, bool joinsStroke);
    // Every move: the tool's hover, then its move while a button of the stroke is held.
    void move(ToolContext& ctx, bool shift);
    // A release that ends a stroke: the tool's release, then every tool's end of stroke.
    void release(ToolContext& ctx, bool shift);

private:
    std::vector<std::unique_ptr<Tool>> tools_; // in the table's order
    Tool none_;
};

} // namespace rv
