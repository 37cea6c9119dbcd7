// Scaling a picture with a Lanczos filter of three lobes: sharp, and free of the aliasing of a
// plain average when a photograph is reduced many times over.
#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>

namespace rv {

// The rectangle source of picture (in its pixels, fractions allowed, inside the picture) scaled to
// size. picture is Format_ARGB32_Premultiplied, and so is the result, each colour at most its alpha.
// An empty size or source gives a null image. Throws std::bad_alloc when memory runs out.
QImage resampled(const QImage& picture, const QRectF& source, QSize size);

} // namespace rv
