/*
 * Routes pointer events to the tool chosen by the document's ToolCode. The constructor builds one
 * tool object per tool-table row, in the table's order, and passes drag_ to each maker.
 */
#include "tools/tool_frame.h"

#include "tools/tool_table.h"

namespace rv {

ToolFrame::ToolFrame()
{
    for (const ToolRow& row : toolTable())
        tools_.push_back(row.make(row, drag_));
}

Tool& ToolFrame::tool(ToolCode toolCode)
{
    const ToolRow* row = toolRow(toolCode);
    // The row's offset in the table is its index in tools_, because both follow the table's order.
    return row ? *tools_[std::size_t(row - toolTable().data())] : none_;
}

void ToolFrame::press(ToolContext& ctx, const ToolEvent& e)
{
    if (!e.joinsStroke) drag_ = DragSpan{e.at, e.at};
    tool(ctx.document().ToolCode).press(ctx, e);
}

void ToolFrame::move(ToolContext& ctx, const ToolEvent& e)
{
    Tool& current = tool(ctx.document().ToolCode);
    current.hover(ctx, e);
    if (e.buttons & (Qt::LeftButton | Qt::RightButton)) current.move(ctx, e);
}

void ToolFrame::release(ToolContext& ctx, const ToolEvent& e)
{
    tool(ctx.document().ToolCode).release(ctx, e);
    for (const auto& t : tools_)
        t->endStroke(ctx);
}

} // namespace rv
