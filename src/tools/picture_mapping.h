// From the picture control's pixels to picture pixels, and the Shift constraint of the drag tools.
#pragma once

#include <QPoint>

namespace rv {

// pos * pictureExtent / controlExtent, truncated toward zero: a pointer less than one picture pixel
// left of or above the control still maps to 0. Positions outside the control stay outside.
int mapToPicture(int pos, int controlExtent, int pictureExtent);
QPoint mapToPicture(QPoint pos, int controlWidth, int controlHeight);

enum class DragShape { Line, Ellipse };

// The drag of the drag tools: from the anchor, where its stroke began (or a second button went
// down), to its end, where the pointer is now or, with Shift, the constrained point.
struct DragSpan {
    QPoint anchor;
    QPoint end;
};

// The end of a drag from anchor towards pointer while Shift is held. A line becomes horizontal,
// vertical or diagonal at 45 degrees; an ellipse's box becomes a square (of zero height or width
// when the difference that gives its direction is zero).
QPoint ConstrainEnd(DragShape shape, QPoint anchor, QPoint pointer);

}  // namespace rv
