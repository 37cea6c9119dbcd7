/*
 * Paints brush strokes into one spin colour's layer (white) and into the view (in that colour),
 * with the colour chosen from the buttons at every press and move. Press and move both go through
 * paintedColor, so BrushStroke.unsettled always names the colour still awaiting
 * RebuildColorLayers. A change of colour settles the old one first, and SettleBrushStroke settles
 * the last one when the stroke ends.
 */
#include "tools/coloring_brush.h"

#include "document/color_layers.h"
#include "raster/shapes.h"

namespace rv {

namespace {

// The colour painted now (-1: none). A change of colour settles the one painted until now.
int paintedColor(Document& doc, BrushStroke& stroke, Qt::MouseButtons buttons)
{
    const int k = BrushColor(doc, buttons);
    // The same colour as before skips the rebuild, so a stroke is rebuilt once per colour, not at
    // every move; -1 leaves the pending colour untouched.
    if (k < 0 || k == stroke.unsettled) return k;
    SettleBrushStroke(doc, stroke);
    stroke.unsettled = k;
    return k;
}

} // namespace

int BrushColor(const Document& doc, Qt::MouseButtons buttons)
{
    const int k = (buttons & Qt::LeftButton) ? doc.BeginIndex : (buttons & Qt::RightButton) ? doc.EndIndex : -1;
    return doc.loaded() && k >= 0 && k < doc.SpinColorCount ? k : -1;
}

void BrushPress(Document& doc, LayerBitmap& view, BrushStroke& stroke, QPoint at, Qt::MouseButtons buttons)
{
    stroke.current = at;
    const int k = paintedColor(doc, stroke, buttons);
    if (k < 0) return;
    drawDisc(*doc.SpinColorLayers[k], true, stroke.current, doc.ToolSize);
    drawDisc(view, doc.spinColor(k), stroke.current, doc.ToolSize);
}

void BrushMove(Document& doc, LayerBitmap& view, BrushStroke& stroke, QPoint at, Qt::MouseButtons buttons)
{
    // Read before current is overwritten; current follows the pointer even when nothing is
    // painted, so the next segment starts there.
    const QPoint from = stroke.current;
    stroke.current = at;
    const int k = paintedColor(doc, stroke, buttons);
    if (k < 0) return;
    drawSegment(*doc.SpinColorLayers[k], true, from, stroke.current, doc.ToolSize);
    drawSegment(view, doc.spinColor(k), from, stroke.current, doc.ToolSize);
}

void SettleBrushStroke(Document& doc, BrushStroke& stroke)
{
    // Checked against the count again before indexing the layers.
    if (stroke.unsettled >= 0 && stroke.unsettled < doc.SpinColorCount) RebuildColorLayers(doc, stroke.unsettled);
    stroke.unsettled = -1;
}

}  // namespace rv
