// The brush of the colouring page: a disc at the press, round-ended segments while the button is
// held, each into the painted colour's layer (white) and into the view (in the colour, as feedback
// until the view is recomposed), and when the stroke ends the rebuild that lets its colours win.
// The colour is BeginIndex while the left button is down (tested first), else EndIndex while the
// right one is; without a button, or with an index that names no spin colour, nothing is painted.
#pragma once

#include "document/document.h"

#include <QPoint>
#include <Qt>

namespace rv {

// A stroke in progress: where it last painted, and the colour it is painting, not yet settled. A
// stroke begun with one button and joined by the other changes colour: the colour it leaves is
// settled then, so that each colour wins the pixels it painted last, as in separate strokes.
struct BrushStroke {
    QPoint current;
    int unsettled = -1;
};

// The spin colour a stroke of buttons paints now, or -1.
int BrushColor(const Document& doc, Qt::MouseButtons buttons);

// Press: the disc at `at`, ToolSize across; `at` becomes stroke.current.
void BrushPress(Document& doc, LayerBitmap& view, BrushStroke& stroke, QPoint at, Qt::MouseButtons buttons);
// Move with a button held: the segment ToolSize wide from stroke.current to `at`, which becomes
// stroke.current.
void BrushMove(Document& doc, LayerBitmap& view, BrushStroke& stroke, QPoint at, Qt::MouseButtons buttons);
// The end of the stroke, whatever tool is chosen by then: the colour it was painting, if that still
// names a layer, is clipped to the spin area and takes its pixels from every other colour.
void SettleBrushStroke(Document& doc, BrushStroke& stroke);

}  // namespace rv
