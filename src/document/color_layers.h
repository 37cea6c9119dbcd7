// Keeping the colour layers inside the spin area and free of overlaps, and building the colouring
// preview (frame 0 of the frame cache).
#pragma once

#include "document/document.h"

namespace rv {

constexpr int kAllLayers = 100;

// index 0..N-1: that layer was just painted; it is clipped to the spin area and wins its pixels from
// the others. kAllLayers (or any index that names no layer): every layer is clipped to the spin area,
// overlaps stay. Then frame 0 is rebuilt. Nothing without a document.
void RebuildColorLayers(Document& doc, int index);

// Layer 0 becomes the spin area less every pixel that layers 1..N-1 hold.
void RefillFirstColorLayer(Document& doc);

// On a white frame (as a new LayerBitmap is): each pixel becomes the And of the colours of the
// layers white there and stays white where none is; layer i takes the colour of slot (i + phase) mod N.
void BuildSpinFrame(const Document& doc, int phase, LayerBitmap& frame);

}  // namespace rv
