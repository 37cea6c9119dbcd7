#include "tools/shapes.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace rv {

namespace {
QColor toColor(ColorValue c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// A painter with a solid pen of the given width and, for areas, a solid brush in the same colour.
void preparePainter(QPainter& p, ColorValue color, int width, bool fill)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(toColor(color), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill ? QBrush(toColor(color)) : QBrush());
}
}  // namespace

void drawDisc(QImage& image, ColorValue color, int left, int top, int side)
{
    if (side <= 0) return;
    QPainter p(&image);
    preparePainter(p, color, 1, true);
    // With a one-pixel pen the ellipse reaches one pixel further right and down than its rectangle.
    if (side == 1) p.drawPoint(left, top);
    else p.drawEllipse(QRect(left, top, side - 1, side - 1));
}

void drawDot(QImage& image, ColorValue color, QPoint at, int size)
{
    const int h = size / 2;
    drawDisc(image, color, at.x() - h, at.y() - h, size);
}

void drawSegment(QImage& image, ColorValue color, QPoint a, QPoint b, int width)
{
    width = std::max(width, 1);
    // A wide pen draws nothing for a segment of zero length.
    if (a == b) {
        drawDot(image, color, a, width);
        return;
    }
    QPainter p(&image);
    preparePainter(p, color, width, false);
    p.drawLine(a, b);
}

void drawFilledEllipse(QImage& image, ColorValue color, QPoint a, QPoint b)
{
    const QRect box(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                    QSize(std::abs(a.x() - b.x()), std::abs(a.y() - b.y())));
    if (box.isEmpty()) return;
    QPainter p(&image);
    preparePainter(p, color, 1, true);
    // A box one pixel wide or high is its own ellipse (a one-pixel pen draws none there).
    if (box.width() == 1 || box.height() == 1) p.fillRect(box, toColor(color));
    else p.drawEllipse(box.adjusted(0, 0, -1, -1));
}

}  // namespace rv
