// Flood fill of a mask, 4-connected, so that an outline of one-pixel diagonal steps holds it.
#pragma once

#include "raster/layer_bitmap.h"

#include <QRect>

namespace rv {

// Gives the value `white` to the region of pixels that do not have it, connected through their
// four neighbours to (x, y) and bounded by pixels that have it or by the mask's edges. A seed that
// already has the value, or lies outside the mask, fills nothing. Returns the bounding rectangle of
// the filled pixels (empty when none).
QRect FloodFill(MaskBitmap& mask, int x, int y, bool white);

}  // namespace rv
