// The shapes the picture tools draw, on a colour raster or a mask (QImage of a LayerBitmap or a
// MaskBitmap; a mask takes kWhite or kBlack). Aliased; everything outside the image is clipped.
#pragma once

#include "raster/layer_bitmap.h"

#include <QImage>
#include <QPoint>

namespace rv {

// The disc inscribed in the square with top-left corner (left, top) and the given side, right and
// bottom edges exclusive: side 1 is one pixel, side 5 the 5x5 square less its corners.
void drawDisc(QImage& image, ColorValue color, int left, int top, int side);

// The disc of the given size centred on a point, as a brush or pen of that size leaves it.
void drawDot(QImage& image, ColorValue color, QPoint at, int size);

// A segment from a to b covering the pixels within about width / 2 of it, with round ends; a
// segment of zero length is a dot. Consecutive segments of a stroke share their joining point.
void drawSegment(QImage& image, ColorValue color, QPoint a, QPoint b, int width);

// The ellipse inscribed in the box whose opposite corners are a and b (its right and bottom edges
// exclusive), filled. A box of zero width or height draws nothing.
void drawFilledEllipse(QImage& image, ColorValue color, QPoint a, QPoint b);

}  // namespace rv
