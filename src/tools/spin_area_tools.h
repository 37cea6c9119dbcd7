// The tools that mark the spin area: Flood, Spray, Line and Free hand. The left button sets spin
// pixels (white), the right button clears them (black); where both are down, the left wins. Spray
// and Free hand also mark the view at once, in SpinAreaColor or black, until the view is recomposed.
// Each function returns the picture rectangle of the view it marked, for repainting.
#pragma once

#include "document/document.h"
#include "tools/picture_mapping.h"

#include <QPoint>
#include <QRect>
#include <Qt>
#include <random>

namespace rv {

// What a stroke of buttons puts into the spin area and shows in the view (in SpinAreaColor while it
// sets spin pixels).
struct SpinInk {
    bool white;           // the spin area's new value
    ColorValue feedback;  // the view's colour meanwhile
};
SpinInk spinInk(const Document& doc, Qt::MouseButtons buttons);

// ToolSize * ToolSize / 5 + 1 dots, each at an independent uniform position in the ToolSize square
// centred on `at`, into SpinAreaLayer and the view. Dots may repeat.
QRect SprayDots(Document& doc, LayerBitmap& view, QPoint at, Qt::MouseButtons buttons, std::mt19937& random);

// The disc of ToolSize centred on `at`, and a stroke segment of width ToolSize from `from` to `to`.
QRect FreeHandDot(Document& doc, LayerBitmap& view, QPoint at, Qt::MouseButtons buttons);
QRect FreeHandSegment(Document& doc, LayerBitmap& view, QPoint from, QPoint to, Qt::MouseButtons buttons);

// The Line tool's result: a segment of width ToolSize from the drag's anchor to its end, into the
// spin area.
void DrawSpinAreaLine(Document& doc, const DragSpan& drag, Qt::MouseButtons buttons);

// Flood at `at`: the left button fills the non-spin region around it, the right button empties
// the spin region around it.
void FloodSpinArea(Document& doc, QPoint at, Qt::MouseButtons buttons);

}  // namespace rv
