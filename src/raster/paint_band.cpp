/*
 * Fills a white band into a mask: two points in one column give a filled rectangle of the rows
 * between them, and any other pair gives a four-corner polygon drawn by drawFilledPolygon.
 */
#include "raster/paint_band.h"

#include "raster/shapes.h"

#include <cmath>

namespace rv {

void PaintBand(MaskBitmap& layer, QPoint p1, QPoint p2, int toolSize)
{
    const int h = toolSize / 2;
    if (p1.x() == p2.x()) {
        if (p1.y() == p2.y()) return;
        // Rows from p1 toward p2: p1's included, p2's excluded.
        const int top = p1.y() < p2.y() ? p1.y() : p2.y() + 1;
        const int bottom = p1.y() < p2.y() ? p2.y() - 1 : p1.y();
        layer.fillRect(QRect(QPoint(p1.x() - h, top), QPoint(p1.x() + h - 1, bottom)), true);
        return;
    }
    const double angle = std::atan(double(p2.y() - p1.y()) / double(p2.x() - p1.x()));
    // For a horizontal band with toolSize 5, h is 2, the angle 0, s 0 and c 2, so the corners sit
    // at y ± 2 and the band is five rows high.
    const int s = int(h * std::sin(angle)), c = int(h * std::cos(angle)); // truncated toward zero
    const QPoint corners[4] = {
        {p1.x() - s, p1.y() + c}, {p1.x() + s, p1.y() - c}, {p2.x() + s, p2.y() - c}, {p2.x() - s, p2.y() + c}};
    drawFilledPolygon(layer, true, corners, 4);
}

}  // namespace rv
