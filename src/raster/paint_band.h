// The band Line gradate paints into a colour layer for each of its colours.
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

}  // namespace rv
