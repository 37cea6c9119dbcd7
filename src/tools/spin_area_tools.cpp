/*
 * Tools that write the spin area layer. Each takes its ink from spinInk: white with SpinAreaColor
 * as view feedback for the left button, otherwise black. Spray and Free hand write the layer and
 * the view together and return the square to repaint. Line and Flood write only the layer and
 * return nothing.
 */
#include "tools/spin_area_tools.h"

#include "raster/flood_fill.h"
#include "raster/shapes.h"

#include <algorithm>

namespace rv {

namespace {
// The square of side `size` centred on `at` (the area a dot or spray of that size can touch).
QRect squareAround(QPoint at, int size) { return QRect(at.x() - size / 2, at.y() - size / 2, size, size); }
}  // namespace

SpinInk spinInk(const Document& doc, Qt::MouseButtons buttons)
{
    if (buttons & Qt::LeftButton) return {true, doc.SpinAreaColor};
    // Reached with the right button, or with no button at all.
    return {false, kBlack};
}

QRect SprayDots(Document& doc, LayerBitmap& view, QPoint at, Qt::MouseButtons buttons, std::mt19937& random)
{
    const SpinInk ink = spinInk(doc, buttons);
    // At least 1, so the range 0..size-1 is never empty; e.g. ToolSize 5 gives 5*5/5+1 = 6 dots,
    // offsets -2..+2 around at.
    const int size = std::max(doc.ToolSize, 1);
    std::uniform_int_distribution<int> offset(0, size - 1);
    for (int i = size * size / 5 + 1; i > 0; --i) {
        const int dx = offset(random);
        const int dy = offset(random);
        const int x = at.x() + dx - size / 2, y = at.y() + dy - size / 2;
        doc.SpinAreaLayer->setPixel(x, y, ink.white);
        view.setPixel(x, y, ink.feedback);
    }
    return squareAround(at, size);
}

QRect FreeHandDot(Document& doc, LayerBitmap& view, QPoint at, Qt::MouseButtons buttons)
{
    const SpinInk ink = spinInk(doc, buttons);
    drawDisc(*doc.SpinAreaLayer, ink.white, at, doc.ToolSize);
    drawDisc(view, ink.feedback, at, doc.ToolSize);
    return squareAround(at, doc.ToolSize);
}

QRect FreeHandSegment(Document& doc, LayerBitmap& view, QPoint from, QPoint to, Qt::MouseButtons buttons)
{
    const SpinInk ink = spinInk(doc, buttons);
    drawSegment(*doc.SpinAreaLayer, ink.white, from, to, doc.ToolSize);
    drawSegment(view, ink.feedback, from, to, doc.ToolSize);
    // The | of the two end squares is their bounding rectangle, so it also holds the segment
    // between them; the extra 2 widens each square beyond the tool size.
    return squareAround(from, doc.ToolSize + 2) | squareAround(to, doc.ToolSize + 2);
}

void DrawSpinAreaLine(Document& doc, const DragSpan& drag, Qt::MouseButtons buttons)
{
    drawSegment(*doc.SpinAreaLayer, spinInk(doc, buttons).white, drag.anchor, drag.end, doc.ToolSize);
}

void FloodSpinArea(Document& doc, QPoint at, Qt::MouseButtons buttons)
{
    FloodFill(*doc.SpinAreaLayer, at.x(), at.y(), spinInk(doc, buttons).white);
}

}  // namespace rv
