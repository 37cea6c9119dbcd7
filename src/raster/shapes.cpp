#include "raster/shapes.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rv {

namespace {

// A solid pen one pixel wide and a solid brush, both in the colour, without anti-aliasing.
void preparePainter(QPainter& painter, const QColor& color)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(color, 1));
    painter.setBrush(color);
}

// Bit i set where byte i of the 64 is not zero (an 8-bit scratch).
std::uint64_t coveredBytes(const uchar* bytes)
{
    std::uint64_t bits = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (int chunk = 0; chunk < 4; ++chunk) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * chunk));
        bits |= std::uint64_t(std::uint16_t(~_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)))) << (16 * chunk);
    }
#else
    for (int i = 0; i < 64; ++i) bits |= std::uint64_t(bytes[i] != 0) << i;
#endif
    return bits;
}

// Bit i set where pixel i of the 64 is not black (a 32-bit RGB scratch).
std::uint64_t coveredPixels(const uchar* scanLine)
{
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(scanLine);
    std::uint64_t bits = 0;
#if defined(__SSE2__)
    const __m128i rgb = _mm_set1_epi32(0x00FFFFFF), zero = _mm_setzero_si128();
    for (int chunk = 0; chunk < 16; ++chunk) {
        const __m128i v = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + 4 * chunk)), rgb);
        const int black = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(v, zero)));
        bits |= std::uint64_t(~black & 0xF) << (4 * chunk);
    }
#else
    for (int i = 0; i < 64; ++i) bits |= std::uint64_t((pixels[i] & 0x00FFFFFF) != 0) << i;
#endif
    return bits;
}

// QPainter fills areas fastest on an 8-bit scratch (a quarter of the memory to clear and read back),
// but strokes wide lines an order of magnitude faster on 32-bit RGB.
enum class Scratch { Area, Stroke };

// Runs draw(painter) in white on the mask over bounds (picture pixels; they must hold what draw
// covers), then sets (white) or clears (black) the covered pixels a 64-bit word at a time. The scratch
// spans whole mask words, so that its rows turn into words directly.
template <typename Draw>
void paintMask(MaskBitmap& mask, bool white, QRect bounds, Scratch kind, Draw&& draw)
{
    bounds &= mask.rect();
    if (bounds.isEmpty()) return;
    const int firstWord = bounds.left() / 64, wordCount = bounds.right() / 64 - firstWord + 1;
    const QPoint origin(64 * firstWord, bounds.top());
    const bool stroke = kind == Scratch::Stroke;
    QImage scratch(64 * wordCount, bounds.height(), stroke ? QImage::Format_RGB32 : QImage::Format_Alpha8);
    scratch.fill(Qt::transparent);  // black, or alpha 0
    {
        QPainter painter(&scratch);
        preparePainter(painter, Qt::white);
        painter.translate(-origin);
        draw(painter);
    }
    const int wordBytes = stroke ? 256 : 64;
    for (int y = 0; y < scratch.height(); ++y) {
        const uchar* row = scratch.constScanLine(y);
        std::uint64_t* words = mask.words() + (origin.y() + y) * MaskBitmap::kWordsPerRow + firstWord;
        for (int w = 0; w < wordCount; ++w) {
            const std::uint64_t covered =
                stroke ? coveredPixels(row + wordBytes * w) : coveredBytes(row + wordBytes * w);
            words[w] = white ? words[w] | covered : words[w] & ~covered;
        }
    }
}

// A colour raster is drawn on directly: QPainter covers the same pixels there as on a mask's scratch.
template <typename Draw>
void paintImage(LayerBitmap& image, ColorValue color, Draw&& draw)
{
    QPainter painter(&image.image());
    preparePainter(painter, QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF)));
    draw(painter);
}

// The filled ellipse in box, right and bottom edges exclusive, with the painter's brush.
void fillEllipse(QPainter& painter, const QRect& box)
{
    if (box.width() == 1 || box.height() == 1) {
        // Too thin for an outline to enclose anything: the box itself.
        painter.fillRect(box, painter.brush());
        return;
    }
    // The one-pixel outline also covers the rectangle's far edges: one pixel less each way.
    painter.drawEllipse(box.adjusted(0, 0, -1, -1));
}

QRect discBox(QPoint centre, int size) { return QRect(centre - QPoint(size / 2, size / 2), QSize(size, size)); }

QRect segmentBounds(QPoint a, QPoint b, int width)
{
    const int margin = width / 2 + 2;
    return QRect(a, b).normalized().adjusted(-margin, -margin, margin, margin);
}

void strokeLine(QPainter& painter, QPoint a, QPoint b, int width)
{
    painter.setPen(QPen(painter.pen().color(), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(a, b);
}

}  // namespace

void drawDisc(MaskBitmap& mask, bool white, QPoint centre, int size)
{
    const QRect box = discBox(centre, size);
    if (box.isEmpty()) return;
    paintMask(mask, white, box, Scratch::Area, [&](QPainter& painter) { fillEllipse(painter, box); });
}

void drawDisc(LayerBitmap& image, ColorValue color, QPoint centre, int size)
{
    const QRect box = discBox(centre, size);
    if (box.isEmpty()) return;
    paintImage(image, color, [&](QPainter& painter) { fillEllipse(painter, box); });
}

void drawSegment(MaskBitmap& mask, bool white, QPoint a, QPoint b, int width)
{
    width = std::max(width, 1);
    if (a == b) return drawDisc(mask, white, a, width);
    paintMask(mask, white, segmentBounds(a, b, width), Scratch::Stroke,
              [&](QPainter& painter) { strokeLine(painter, a, b, width); });
}

void drawSegment(LayerBitmap& image, ColorValue color, QPoint a, QPoint b, int width)
{
    width = std::max(width, 1);
    if (a == b) return drawDisc(image, color, a, width);
    paintImage(image, color, [&](QPainter& painter) { strokeLine(painter, a, b, width); });
}

void drawFilledEllipse(MaskBitmap& mask, bool white, QPoint c1, QPoint c2)
{
    const QRect box(QPoint(std::min(c1.x(), c2.x()), std::min(c1.y(), c2.y())),
                    QSize(std::abs(c1.x() - c2.x()), std::abs(c1.y() - c2.y())));
    if (box.isEmpty()) return;
    paintMask(mask, white, box, Scratch::Area, [&](QPainter& painter) { fillEllipse(painter, box); });
}

void drawFilledPolygon(MaskBitmap& mask, bool white, const QPoint* points, int count)
{
    if (count <= 0) return;
    QRect bounds;
    for (int i = 0; i < count; ++i) bounds |= QRect(points[i], QSize(1, 1));
    paintMask(mask, white, bounds.adjusted(-1, -1, 1, 1), Scratch::Area,
              [&](QPainter& painter) { painter.drawPolygon(points, count); });
}

}  // namespace rv
