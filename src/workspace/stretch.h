// Showing a raster stretched to a control's size with nearest-neighbour sampling.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <cstdint>

namespace rv {

// Control pixel X of a control controlExtent pixels wide shows source pixel
// X * sourceExtent div controlExtent: the same mapping that takes pointer positions back to picture
// pixels, so that what the pointer is over is what is shown there.
constexpr int stretchSource(int controlCoordinate, int sourceExtent, int controlExtent)
{
    return controlExtent > 0 ? int(std::int64_t(controlCoordinate) * sourceExtent / controlExtent) : 0;
}

// The rectangle part (in control pixels, inside the control) of source stretched to controlSize,
// written into out as Format_RGB32 of part's size; out's buffer is reused when it fits.
void stretchNearest(const QImage& source, QSize controlSize, const QRect& part, QImage& out);

}  // namespace rv
