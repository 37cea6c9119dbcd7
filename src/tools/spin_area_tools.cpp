#include "tools/spin_area_tools.h"

#include "raster/flood_fill.h"
#include "raster/shapes.h"

#include <algorithm>

namespace rv {

namespace {
// The square of side `size` centred on `at` (the area a dot or spray of that size can touch).
QRect squareAround(QPoint at, int size) { return QRect(at.x() - size / 2, at.y() - size / 2, size, size); }
}  // namespace

SpinInk spinInk(const Document& doc)
{
    if (doc.LeftButtonDown) return {true, doc.SpinAreaColor};
    return {false, kBlack};
}

QRect SprayDots(Document& doc, LayerBitmap& view, QPoint at, std::mt19937& random)
{
    const SpinInk ink = spinInk(doc);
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

QRect FreeHandDot(Document& doc, LayerBitmap& view, QPoint at)
{
    const SpinInk ink = spinInk(doc);
    drawDisc(*doc.SpinAreaLayer, ink.white, at, doc.ToolSize);
    drawDisc(view, ink.feedback, at, doc.ToolSize);
    return squareAround(at, doc.ToolSize);
}

QRect FreeHandSegment(Document& doc, LayerBitmap& view, QPoint from, QPoint to)
{
    const SpinInk ink = spinInk(doc);
    drawSegment(*doc.SpinAreaLayer, ink.white, from, to, doc.ToolSize);
    drawSegment(view, ink.feedback, from, to, doc.ToolSize);
    return squareAround(from, doc.ToolSize + 2) | squareAround(to, doc.ToolSize + 2);
}

void DrawSpinAreaLine(Document& doc)
{
    drawSegment(*doc.SpinAreaLayer, spinInk(doc).white, QPoint(doc.AnchorX, doc.AnchorY),
                QPoint(doc.DragEndX, doc.DragEndY), doc.ToolSize);
}

void FloodSpinArea(Document& doc)
{
    FloodFill(*doc.SpinAreaLayer, doc.PointerX, doc.PointerY, spinInk(doc).white);
}

}  // namespace rv
