// A valid document made in memory, and the fresh layers that it and a loaded picture start with.
#pragma once

#include "document/document.h"

namespace rv {

// A picture of n spin colours (1..32) as loading leaves a picture that carries no spin colours:
// every pixel index 0 of an all-black palette, spin colours 0..15 the default ramp (any beyond it
// black), the spin area and colour layers black, one black frame and colours 0..n-1
// chosen. It has no file name: set FileName (or ImportedFrom) where it must count as loaded.
Document blankDocument(int n);

// What a fresh picture of n spin colours starts with besides its pixels, palette and header: the
// spin area and colour layers 0..n-1, black unless clearMasks is false (when a decoder writes them
// whole next), the layers beyond n released; the colouring preview black; an input image raster,
// not yet drawn; n spin colours, 0..n-1 chosen, no text pending.
// Rasters already there are refilled in place rather than released and allocated again.
void freshLayers(Document& doc, int n, bool clearMasks);

} // namespace rv
