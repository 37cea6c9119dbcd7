// The shapes the colouring tools paint: white into a colour layer, or in a spin colour into the view.
// All are drawn with QPainter without anti-aliasing and clipped at the raster's edges.
#pragma once

#include "raster/layer_bitmap.h"

#include <QPoint>

namespace rv {

// One white band toolSize wide from p1 to p2, with h = toolSize div 2:
//  - p1 and p2 in one column: the columns x - h .. x + h - 1 and the rows from p1 toward p2, p1's
//    row included and p2's excluded (nothing when the points are equal);
//  - otherwise the quadrilateral, outline included, of the segment's two ends moved h across it
//    (truncated to whole pixels): about 2h + 1 wide, centred on the segment, with square ends.
void PaintBand(MaskBitmap& layer, QPoint p1, QPoint p2, int toolSize);

// The white filled ellipse inscribed in the box whose opposite corners are c1 and c2, in any order,
// the box's right and bottom edges exclusive: it touches all four sides of the box. A box one pixel
// wide or high gives a line; an empty box paints nothing.
void PaintEllipse(MaskBitmap& layer, QPoint c1, QPoint c2);

// A filled disc in the toolSize square whose top-left corner is centre - (h, h), h = toolSize div 2.
void PaintDisc(MaskBitmap& layer, QPoint centre, int toolSize);
void PaintDisc(LayerBitmap& image, QPoint centre, int toolSize, ColorValue color);

// A line toolSize wide with round ends from p1 to p2 (nothing when the points are equal).
void PaintSegment(MaskBitmap& layer, QPoint p1, QPoint p2, int toolSize);
void PaintSegment(LayerBitmap& image, QPoint p1, QPoint p2, int toolSize, ColorValue color);

}  // namespace rv
