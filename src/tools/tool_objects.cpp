#include "tools/tool_objects.h"

#include "tools/color_readout.h"
#include "tools/coloring_gradients.h"
#include "tools/coloring_picker.h"
#include "tools/rubber_band.h"
#include "tools/spin_area_tools.h"

namespace rv {

void TextTool::release(ToolContext& ctx, const ToolEvent&)
{
    ctx.startText();
}

void FloodTool::release(ToolContext& ctx, const ToolEvent&)
{
    FloodSpinArea(ctx.document());
}

void SprayTool::press(ToolContext& ctx, const ToolEvent& e)
{
    ctx.repaint(SprayDots(ctx.document(), ctx.view(), e.at, random_));
}

void SprayTool::move(ToolContext& ctx, const ToolEvent& e)
{
    press(ctx, e);
}

void FreeHandTool::press(ToolContext& ctx, const ToolEvent& e)
{
    ctx.repaint(FreeHandDot(ctx.document(), ctx.view(), e.at));
    last_ = e.at;
}

void FreeHandTool::move(ToolContext& ctx, const ToolEvent& e)
{
    ctx.repaint(FreeHandSegment(ctx.document(), ctx.view(), last_, e.at));
    last_ = e.at;
}

void DragTool::press(ToolContext& ctx, const ToolEvent& e)
{
    Document& doc = ctx.document();
    // A second button pressed during a drag starts the band afresh: the old one goes first.
    if (e.joinsStroke) ctx.redrawView(bandRect(doc));
    doc.AnchorX = doc.DragEndX = e.at.x();
    doc.AnchorY = doc.DragEndY = e.at.y();
}

void DragTool::move(ToolContext& ctx, const ToolEvent& e)
{
    Document& doc = ctx.document();
    ctx.redrawView(bandRect(doc));
    setDragEnd(doc, e);
    ctx.repaint(DrawRubberBand(doc, shape_, ctx.view()));
}

void DragTool::release(ToolContext& ctx, const ToolEvent& e)
{
    setDragEnd(ctx.document(), e);
    finish(ctx);
}

void DragTool::setDragEnd(Document& doc, const ToolEvent& e) const
{
    const QPoint end = e.shift ? ConstrainEnd(shape_, QPoint(doc.AnchorX, doc.AnchorY), e.at) : e.at;
    doc.DragEndX = end.x();
    doc.DragEndY = end.y();
}

void LineTool::finish(ToolContext& ctx)
{
    DrawSpinAreaLine(ctx.document());
}

void LineGradateTool::finish(ToolContext& ctx)
{
    LineGradate(ctx.document(), ctx.feedback());
}

void CircularGradateTool::finish(ToolContext& ctx)
{
    CircularGradate(ctx.document(), ctx.feedback());
}

void BrushTool::press(ToolContext& ctx, const ToolEvent&)
{
    BrushPress(ctx.document(), ctx.view(), stroke_);
    ctx.repaint(ctx.view().rect());
}

void BrushTool::move(ToolContext& ctx, const ToolEvent&)
{
    BrushMove(ctx.document(), ctx.view(), stroke_);
    ctx.repaint(ctx.view().rect());
}

void BrushTool::endStroke(ToolContext& ctx)
{
    SettleBrushStroke(ctx.document(), stroke_);
}

void ColorPickerTool::hover(ToolContext& ctx, const ToolEvent& e)
{
    ctx.setPictureHint(ColorReadout(ctx.document(), ctx.view(), e.at.x(), e.at.y()));
}

void ColorPickerTool::release(ToolContext& ctx, const ToolEvent&)
{
    if (const int picked = PickSpinColor(ctx.document()); picked >= 0) {
        ctx.setPictureHint(QStringLiteral("|Color index %1 has been picked.").arg(picked));
        ctx.paletteChanged();
    }
}

} // namespace rv
