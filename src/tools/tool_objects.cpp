/*
 * Implements each picture tool's response to press, move, hover, release and stroke end by calling
 * a drawing function on the context's document, then repainting the rectangle it returns or the
 * whole view. The drag tools keep their span in the frame's shared drag_. They erase the previous
 * rubber band before drawing the next, and on release they hand the final span to a subclass's
 * finish.
 */
#include "tools/tool_objects.h"

#include "tools/color_readout.h"
#include "tools/coloring_gradients.h"
#include "tools/coloring_picker.h"
#include "tools/rubber_band.h"
#include "tools/spin_area_tools.h"

namespace rv {

void TextTool::release(ToolContext& ctx, const ToolEvent& e)
{
    ctx.startText(spinInk(ctx.document(), e.buttons).white);
}

void FloodTool::release(ToolContext& ctx, const ToolEvent& e)
{
    FloodSpinArea(ctx.document(), e.at, e.buttons);
}

void SprayTool::press(ToolContext& ctx, const ToolEvent& e)
{
    ctx.repaint(SprayDots(ctx.document(), ctx.view(), e.at, e.buttons, random_));
}

void SprayTool::move(ToolContext& ctx, const ToolEvent& e)
{
    // A move sprays exactly as a press does, so dots keep landing while the button is held.
    press(ctx, e);
}

void FreeHandTool::press(ToolContext& ctx, const ToolEvent& e)
{
    ctx.repaint(FreeHandDot(ctx.document(), ctx.view(), e.at, e.buttons));
    // The next move's segment starts from this point.
    last_ = e.at;
}

void FreeHandTool::move(ToolContext& ctx, const ToolEvent& e)
{
    // Each move draws from the previous event's point, so successive segments join end to end.
    ctx.repaint(FreeHandSegment(ctx.document(), ctx.view(), last_, e.at, e.buttons));
    last_ = e.at;
}

void DragTool::press(ToolContext& ctx, const ToolEvent& e)
{
    // A second button pressed during a drag starts the band afresh: the old one goes first.
    if (e.joinsStroke) ctx.redrawView(bandRect(drag_, ctx.document().ToolSize));
    drag_ = DragSpan{e.at, e.at};
}

void DragTool::move(ToolContext& ctx, const ToolEvent& e)
{
    const Document& doc = ctx.document();
    // The old band's rectangle is redrawn from the picture before drag_ changes, which wipes its
    // outline.
    ctx.redrawView(bandRect(drag_, doc.ToolSize));
    setDragEnd(e);
    ctx.repaint(DrawRubberBand(doc, shape_, drag_, ctx.view()));
}

void DragTool::release(ToolContext& ctx, const ToolEvent& e)
{
    setDragEnd(e);
    finish(ctx, drag_, e.buttons);
}

void DragTool::setDragEnd(const ToolEvent& e)
{
    // With Shift held, the end is constrained relative to the anchor according to the band's
    // shape; otherwise it is the pointer pixel.
    drag_.end = e.shift ? ConstrainEnd(shape_, drag_.anchor, e.at) : e.at;
}

void LineTool::finish(ToolContext& ctx, const DragSpan& drag, Qt::MouseButtons buttons)
{
    DrawSpinAreaLine(ctx.document(), drag, buttons);
}

void LineGradateTool::finish(ToolContext& ctx, const DragSpan& drag, Qt::MouseButtons)
{
    LineGradate(ctx.document(), drag, ctx.feedback());
}

void CircularGradateTool::finish(ToolContext& ctx, const DragSpan& drag, Qt::MouseButtons)
{
    CircularGradate(ctx.document(), drag, ctx.feedback());
}

void BrushTool::press(ToolContext& ctx, const ToolEvent& e)
{
    BrushPress(ctx.document(), ctx.view(), stroke_, e.at, e.buttons);
    ctx.repaint(ctx.view().rect());
}

void BrushTool::move(ToolContext& ctx, const ToolEvent& e)
{
    BrushMove(ctx.document(), ctx.view(), stroke_, e.at, e.buttons);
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

void ColorPickerTool::release(ToolContext& ctx, const ToolEvent& e)
{
    // A negative index means nothing was picked, and then the hint and the palette stay as they
    // are.
    if (const int picked = PickSpinColor(ctx.document(), e.at, e.buttons); picked >= 0) {
        ctx.setPictureHint(QStringLiteral("|Color index %1 has been picked.").arg(picked));
        ctx.paletteChanged();
    }
}

} // namespace rv
