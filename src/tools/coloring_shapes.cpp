#include "tools/coloring_shapes.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace rv {

namespace {

// A painter that fills with color and outlines with a one-pixel pen of the same colour.
void prepareSolid(QPainter& painter, const QColor& color)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(color, 1));
    painter.setBrush(color);
}

}  // namespace

QColor qColorOf(ColorValue c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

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
    const int s = int(h * std::sin(angle)), c = int(h * std::cos(angle));  // truncated toward zero
    const QPoint corners[4] = {{p1.x() - s, p1.y() + c}, {p1.x() + s, p1.y() - c}, {p2.x() + s, p2.y() - c},
                               {p2.x() - s, p2.y() + c}};
    QPainter painter(&layer.image());
    prepareSolid(painter, Qt::white);
    painter.drawPolygon(corners, 4);
}

void PaintEllipse(QImage& image, QPoint c1, QPoint c2, const QColor& color)
{
    const int left = std::min(c1.x(), c2.x()), right = std::max(c1.x(), c2.x());  // right, bottom exclusive
    const int top = std::min(c1.y(), c2.y()), bottom = std::max(c1.y(), c2.y());
    if (right == left || bottom == top) return;
    QPainter painter(&image);
    prepareSolid(painter, color);
    if (right - left == 1 || bottom - top == 1) {
        // Too thin for an outline to enclose anything: the box itself.
        painter.fillRect(QRect(left, top, right - left, bottom - top), color);
        return;
    }
    // The one-pixel outline covers the far edge of the rectangle as well: one pixel less each way.
    painter.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
}

void PaintDisc(QImage& image, QPoint centre, int toolSize, const QColor& color)
{
    const QPoint topLeft = centre - QPoint(toolSize / 2, toolSize / 2);
    PaintEllipse(image, topLeft, topLeft + QPoint(toolSize, toolSize), color);
}

void PaintSegment(QImage& image, QPoint p1, QPoint p2, int toolSize, const QColor& color)
{
    if (p1 == p2) return;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(color, toolSize, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(p1, p2);
}

}  // namespace rv
