#include "tools/rubber_band.h"

#include "tools/shapes.h"

#include <algorithm>
#include <cstdlib>

namespace rv {

std::optional<DragShape> dragShape(std::uint32_t toolCode)
{
    switch (toolCode) {
    case 3:
    case 10: return DragShape::Line;
    case 12:
    case 13: return DragShape::Ellipse;
    default: return std::nullopt;
    }
}

QRect bandRect(const Document& doc)
{
    const int s = doc.ToolSize;
    return QRect(std::min(doc.AnchorX, doc.DragEndX) - s, std::min(doc.AnchorY, doc.DragEndY) - s,
                 std::abs(doc.AnchorX - doc.DragEndX) + 2 * s, std::abs(doc.AnchorY - doc.DragEndY) + 2 * s);
}

QRect DrawRubberBand(const Document& doc, DragShape shape, LayerBitmap& view)
{
    const QRect r = bandRect(doc).intersected(view.rect());
    if (r.isEmpty()) return r;
    // The band is drawn white on black into a scratch raster of the rectangle first, so that a pixel
    // covered by both the outline and the inside of the ellipse is still inverted only once. The
    // scratch is 32-bit RGB, the format QPainter fills fastest.
    QImage band(r.size(), QImage::Format_RGB32);
    band.fill(Qt::black);
    const QPoint anchor = QPoint(doc.AnchorX, doc.AnchorY) - r.topLeft();
    const QPoint end = QPoint(doc.DragEndX, doc.DragEndY) - r.topLeft();
    if (shape == DragShape::Line) drawSegment(band, kWhite, anchor, end, doc.ToolSize);
    else drawFilledEllipse(band, kWhite, anchor, end);
    for (int j = 0; j < r.height(); ++j) {
        const auto* cover = reinterpret_cast<const std::uint32_t*>(band.constScanLine(j));
        std::uint32_t* d = view.scanLine(r.top() + j) + r.left();
        for (int i = 0; i < r.width(); ++i) d[i] ^= cover[i] & kWhite;
    }
    return r;
}

}  // namespace rv
