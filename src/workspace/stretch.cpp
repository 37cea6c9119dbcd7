/*
 * Stretches one rectangle of a picture to control size with nearest-neighbour sampling, writing
 * opaque RGB32. stretchNearest sizes out to the part, then stretchRows maps each destination
 * column to a source column once. It maps each destination row through stretchSource, and a row
 * that maps to the same source row as the one before is copied instead of being sampled again.
 */
#include "workspace/stretch.h"

#include <cstring>
#include <vector>

namespace rv {

namespace {

// 0xXXBBGGRR (RGBX8888 on a little-endian machine) to 0xFFRRGGBB.
inline std::uint32_t rgbxToRgb32(std::uint32_t v)
{
    return 0xFF000000u | ((v & 0xFFu) << 16) | (v & 0xFF00u) | ((v >> 16) & 0xFFu);
}

template <typename Convert>
void stretchRows(const QImage& source, QSize controlSize, const QRect& part, QImage& out, Convert convert)
{
    // The column map is computed once and then used by every row.
    std::vector<int> columns(std::size_t(part.width()));
    for (int i = 0; i < part.width(); ++i)
        columns[std::size_t(i)] = stretchSource(part.left() + i, source.width(), controlSize.width());
    int previous = -1;
    for (int j = 0; j < part.height(); ++j) {
        auto* dst = reinterpret_cast<std::uint32_t*>(out.scanLine(j));
        const int sy = stretchSource(part.top() + j, source.height(), controlSize.height());
        // When zoomed in, neighbouring rows share a source row. For 200 picture rows on a 400-row
        // control, sy = y / 2, so every second row is a copy of the previous one.
        if (sy == previous) {
            std::memcpy(dst, out.constScanLine(j - 1), std::size_t(part.width()) * 4);
            continue;
        }
        previous = sy;
        const auto* src = reinterpret_cast<const std::uint32_t*>(source.constScanLine(sy));
        for (int i = 0; i < part.width(); ++i) dst[i] = convert(src[columns[std::size_t(i)]]);
    }
}

}  // namespace

void stretchNearest(const QImage& source, QSize controlSize, const QRect& part, QImage& out)
{
    if (out.size() != part.size() || out.format() != QImage::Format_RGB32)
        out = QImage(part.size(), QImage::Format_RGB32);
    // out already has the part's size here, but its pixels are left unwritten when there is
    // nothing to sample.
    if (part.isEmpty() || source.isNull() || controlSize.isEmpty()) return;
    if (source.format() == QImage::Format_RGBX8888) {
        stretchRows(source, controlSize, part, out, rgbxToRgb32);
    } else {
        // Other formats are converted to RGB32 once for the whole call, so the per-pixel step only
        // has to set the top byte.
        const QImage rgb = source.convertToFormat(QImage::Format_RGB32);
        stretchRows(rgb, controlSize, part, out, [](std::uint32_t v) { return v | 0xFF000000u; });
    }
}

}  // namespace rv
