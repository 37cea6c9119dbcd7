#include "tools/coloring_shapes.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rv {

namespace {

QColor qColorOf(ColorValue c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// Bit i set where byte i of the 64 is not zero.
std::uint64_t nonZeroBits(const uchar* bytes)
{
#if defined(__SSE2__)
    std::uint64_t bits = 0;
    const __m128i zero = _mm_setzero_si128();
    for (int chunk = 0; chunk < 4; ++chunk) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * chunk));
        bits |= std::uint64_t(std::uint16_t(~_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)))) << (16 * chunk);
    }
    return bits;
#else
    std::uint64_t bits = 0;
    for (int i = 0; i < 64; ++i) bits |= std::uint64_t(bytes[i] != 0) << i;
    return bits;
#endif
}

// Paints with a solid pen one pixel wide and a brush, both in color, without anti-aliasing.
void prepareSolid(QPainter& painter, const QColor& color)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(color, 1));
    painter.setBrush(color);
}

// Runs draw(painter) in white on the mask within bounds (in picture pixels; what draw paints outside
// them is lost). QPainter blends a 1-bit image span by span through 32-bit pixels; drawing into an
// 8-bit scratch over whole mask words and setting the bits of its non-zero bytes gives the same
// pixels several times faster.
template <typename Draw>
void paintWhite(MaskBitmap& mask, QRect bounds, Draw&& draw)
{
    bounds &= mask.rect();
    if (bounds.isEmpty()) return;
    const int firstWord = bounds.left() / 64, wordCount = bounds.right() / 64 - firstWord + 1;
    const QPoint origin(64 * firstWord, bounds.top());
    QImage scratch(64 * wordCount, bounds.height(), QImage::Format_Alpha8);
    scratch.fill(0);
    {
        QPainter painter(&scratch);
        painter.translate(-origin);
        prepareSolid(painter, Qt::white);
        draw(painter);
    }
    for (int y = 0; y < scratch.height(); ++y) {
        const uchar* bytes = scratch.constScanLine(y);
        std::uint64_t* words = mask.words() + (origin.y() + y) * MaskBitmap::kWordsPerRow + firstWord;
        for (int w = 0; w < wordCount; ++w) words[w] |= nonZeroBits(bytes + 64 * w);
    }
}

template <typename Draw>
void paintColor(LayerBitmap& image, ColorValue color, Draw&& draw)
{
    QPainter painter(&image.image());
    prepareSolid(painter, qColorOf(color));
    draw(painter);
}

// The box of the ellipse (right and bottom exclusive), and how to draw it.
QRect ellipseBox(QPoint c1, QPoint c2)
{
    return QRect(QPoint(std::min(c1.x(), c2.x()), std::min(c1.y(), c2.y())),
                 QSize(std::abs(c1.x() - c2.x()), std::abs(c1.y() - c2.y())));
}

void drawEllipse(QPainter& painter, const QRect& box)
{
    if (box.width() == 1 || box.height() == 1) {
        // Too thin for an outline to enclose anything: the box itself.
        painter.fillRect(box, painter.brush());
        return;
    }
    // The one-pixel outline also covers the rectangle's far edges: one pixel less each way.
    painter.drawEllipse(box.adjusted(0, 0, -1, -1));
}

QRect discBox(QPoint centre, int toolSize)
{
    return QRect(centre - QPoint(toolSize / 2, toolSize / 2), QSize(toolSize, toolSize));
}

QRect segmentBounds(QPoint p1, QPoint p2, int toolSize)
{
    const int margin = toolSize / 2 + 2;
    return QRect(p1, p2).normalized().adjusted(-margin, -margin, margin, margin);
}

void drawSegment(QPainter& painter, QPoint p1, QPoint p2, int toolSize)
{
    painter.setPen(QPen(painter.pen().color(), toolSize, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(p1, p2);
}

}  // namespace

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
    QRect bounds;
    for (const QPoint& p : corners) bounds |= QRect(p, QSize(1, 1));
    paintWhite(layer, bounds.adjusted(-1, -1, 1, 1), [&](QPainter& painter) { painter.drawPolygon(corners, 4); });
}

void PaintEllipse(MaskBitmap& layer, QPoint c1, QPoint c2)
{
    const QRect box = ellipseBox(c1, c2);
    if (box.isEmpty()) return;
    paintWhite(layer, box, [&](QPainter& painter) { drawEllipse(painter, box); });
}

void PaintDisc(MaskBitmap& layer, QPoint centre, int toolSize)
{
    const QRect box = discBox(centre, toolSize);
    if (box.isEmpty()) return;
    paintWhite(layer, box, [&](QPainter& painter) { drawEllipse(painter, box); });
}

void PaintDisc(LayerBitmap& image, QPoint centre, int toolSize, ColorValue color)
{
    const QRect box = discBox(centre, toolSize);
    if (box.isEmpty()) return;
    paintColor(image, color, [&](QPainter& painter) { drawEllipse(painter, box); });
}

void PaintSegment(MaskBitmap& layer, QPoint p1, QPoint p2, int toolSize)
{
    if (p1 == p2) return;
    paintWhite(layer, segmentBounds(p1, p2, toolSize),
               [&](QPainter& painter) { drawSegment(painter, p1, p2, toolSize); });
}

void PaintSegment(LayerBitmap& image, QPoint p1, QPoint p2, int toolSize, ColorValue color)
{
    if (p1 == p2) return;
    paintColor(image, color, [&](QPainter& painter) { drawSegment(painter, p1, p2, toolSize); });
}

}  // namespace rv
