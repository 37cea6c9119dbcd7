// The brush of the colouring page: a disc at the press, round-ended segments while the button is
// held, each into the painted colour's layer (white) and into the view (in the colour, as feedback
// until the view is recomposed), and at the release the rebuild that lets that colour win.
// The colour is BeginIndex while the left button is down (tested first), else EndIndex while the
// right one is; without a button, or with an index that names no spin colour, nothing is painted.
#pragma once

#include "document/document.h"

#include <QPoint>

namespace rv {

// The spin colour a stroke paints now, or -1.
int BrushColor(const Document& doc);

// Press: the disc at (PointerX, PointerY), ToolSize across; the pointer becomes `current`.
void BrushPress(Document& doc, LayerBitmap& view, QPoint& current);
// Move with a button held: the segment ToolSize wide from `current` to the pointer, which becomes `current`.
void BrushMove(Document& doc, LayerBitmap& view, QPoint& current);
// Release: clips the painted colour to the spin area and takes its pixels from every other colour.
void BrushRelease(Document& doc);

}  // namespace rv
