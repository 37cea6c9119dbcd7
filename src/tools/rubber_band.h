// The rubber band of the drag tools: a line or an ellipse from the anchor to the drag's end,
// inverted on the view while the button is held and erased by recomposing its rectangle.
#pragma once

#include "document/document.h"
#include "tools/picture_mapping.h"

#include <QRect>

namespace rv {

// The rectangle spanned by the drag's anchor and end, widened by toolSize on every side: it holds
// the band, so recomposing it erases the band.
QRect bandRect(const DragSpan& drag, int toolSize);

// Inverts every bit of the view's pixels under the band from the drag's anchor to its end, each
// pixel once: a line of width ToolSize with round ends, or the filled ellipse inscribed in the box
// whose opposite corners are the anchor and the end. Returns the rectangle it may have changed.
QRect DrawRubberBand(const Document& doc, DragShape shape, const DragSpan& drag, LayerBitmap& view);

}  // namespace rv
