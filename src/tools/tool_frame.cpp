#include "tools/tool_frame.h"

#include "tools/tool_table.h"

namespace rv {

namespace {

ToolEvent eventAt(const Document& doc, bool shift, bool joinsStroke = false)
{
    return ToolEvent{QPoint(doc.PointerX, doc.PointerY), shift, joinsStroke};
}

} // namespace

ToolFrame::ToolFrame()
{
    for (const ToolRow& row : toolTable())
        tools_.push_back(row.make(row));
}

Tool& ToolFrame::tool(std::uint32_t toolCode)
{
    const ToolRow* row = toolRow(toolCode);
    return row ? *tools_[std::size_t(row - toolTable().data())] : none_;
}

void ToolFrame::press(ToolContext& ctx, bool shift, bool joinsStroke)
{
    const Document& doc = ctx.document();
    tool(doc.ToolCode).press(ctx, eventAt(doc, shift, joinsStroke));
}

void ToolFrame::move(ToolContext& ctx, bool shift)
{
    const Document& doc = ctx.document();
    Tool& current = tool(doc.ToolCode);
    const ToolEvent e = eventAt(doc, shift);
    current.hover(ctx, e);
    if (doc.LeftButtonDown || doc.RightButtonDown) current.move(ctx, e);
}

void ToolFrame::release(ToolContext& ctx, bool shift)
{
    const Document& doc = ctx.document();
    tool(doc.ToolCode).release(ctx, eventAt(doc, shift));
    for (const auto& t : tools_)
        t->endStroke(ctx);
}

} // namespace rv
