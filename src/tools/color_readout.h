// The Color picker's readout while the pointer moves over the picture.
#pragma once

#include "document/document.h"

#include <QString>

namespace rv {

// "|R=r  G=g  B=b" of the view's pixel at (x, y) (255 each outside the picture), followed by
// "   Spin color number k" when exactly colour layer k holds the pixel, or by
// "   :Layers conflict please refresh image." when several do.
QString ColorReadout(const Document& doc, const LayerBitmap& view, int x, int y);

}  // namespace rv
