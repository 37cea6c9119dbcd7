#include "tools/rubber_band.h"

#include "raster/shapes.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace rv {

QRect bandRect(const DragSpan& drag, int toolSize)
{
    const int s = toolSize;
    const QPoint a = drag.anchor, e = drag.end;
    return QRect(std::min(a.x(), e.x()) - s, std::min(a.y(), e.y()) - s, std::abs(a.x() - e.x()) + 2 * s,
                 std::abs(a.y() - e.y()) + 2 * s);
}

QRect DrawRubberBand(const Document& doc, DragShape shape, const DragSpan& drag, LayerBitmap& view)
{
    const QRect r = bandRect(drag, doc.ToolSize).intersected(view.rect());
    if (r.isEmpty()) return r;
    // The band is drawn white into a black scratch mask first, so that a pixel covered by both the
    // outline and the inside of the ellipse is still inverted only once.
    MaskBitmap band;
    band.fill(false);
    if (shape == DragShape::Line)
        drawSegment(band, true, drag.anchor, drag.end, doc.ToolSize);
    else
        drawFilledEllipse(band, true, drag.anchor, drag.end);
    // Every band pixel lies within r: only its rows are visited, and in them only the white bits.
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const std::uint64_t* words = band.words() + y * MaskBitmap::kWordsPerRow;
        std::uint32_t* row = view.scanLine(y);
        for (int w = 0; w < MaskBitmap::kWordsPerRow; ++w)
            for (std::uint64_t bits = words[w]; bits; bits &= bits - 1)
                row[64 * w + std::countr_zero(bits)] ^= kWhite;
    }
    return r;
}

}  // namespace rv
