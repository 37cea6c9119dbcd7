// Putting an animation frame on the picture.
#pragma once

#include "raster/layer_bitmap.h"

namespace rv {

// view := picture Copy, then Or area, then And frame, in one pass: outside the spin area the
// picture, inside it the frame's colour (white for a spin pixel that belongs to no colour layer).
void ComposeSpinFrame(const LayerBitmap& picture, const MaskBitmap& area, const LayerBitmap& frame, LayerBitmap& view);

}  // namespace rv
