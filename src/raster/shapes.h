// The shapes the picture tools draw: into a mask, white (set) or black (clear), and into a colour
// raster such as the view, in a colour. Aliased, with the same pixels on both kinds; whatever falls
// outside the raster is clipped.
//
// A mask is drawn through an 8-bit scratch of the shape's bounds whose covered pixels are then set or
// cleared a 64-bit word at a time: QPainter on the 1-bit image itself covers the same pixels but
// blends span by span through 32-bit pixels, several times slower.
#pragma once

#include "raster/layer_bitmap.h"

#include <QPoint>

namespace rv {

// The disc inscribed in the size x size square whose top-left corner is centre - (size div 2,
// size div 2), right and bottom edges exclusive: size 1 is one pixel, size 5 the 5x5 square less its
// corners. Nothing for a size below 1.
void drawDisc(MaskBitmap& mask, bool white, QPoint centre, int size);
void drawDisc(LayerBitmap& image, ColorValue color, QPoint centre, int size);

// A segment from a to b covering the pixels within about width / 2 of it, with round ends.
// Consecutive segments of a stroke share their joining point, which looks round. A segment of zero
// length is the disc of that width at the point (a wide pen alone would leave nothing there).
void drawSegment(MaskBitmap& mask, bool white, QPoint a, QPoint b, int width);
void drawSegment(LayerBitmap& image, ColorValue color, QPoint a, QPoint b, int width);

// The filled ellipse inscribed in the box whose opposite corners are c1 and c2, in any order, the
// box's right and bottom edges exclusive: it touches all four sides of the box. A box one pixel wide
// or high is a line; an empty box draws nothing.
void drawFilledEllipse(MaskBitmap& mask, bool white, QPoint c1, QPoint c2);

// The filled polygon through the points, its one-pixel outline included.
void drawFilledPolygon(MaskBitmap& mask, bool white, const QPoint* points, int count);

}  // namespace rv
