// Pointer handling on the picture: the mapping to picture pixels, the button flags of a stroke, the
// status position, the rubber band of the drag tools and the dispatch to the tools by ToolCode.
#include "rotavue_main.h"

#include "tools/color_readout.h"
#include "tools/picture_mapping.h"
#include "tools/rubber_band.h"
#include "tools/spin_area_tools.h"

#include <QLabel>

using namespace rv;

namespace {
QPoint pointerOf(const Document& doc) { return {doc.PointerX, doc.PointerY}; }
}  // namespace

void TForm1::ShowImageMouseDown(Qt::MouseButton button, bool, int x, int y)
{
    noteStrokeStart();
    if (!doc.loaded()) return;
    setUpPictureEvents();
    if (doc.Spinning) return;
    const QPoint p = mapToPicture(QPoint(x, y), ShowImage->width(), ShowImage->height());
    doc.PointerX = p.x();
    doc.PointerY = p.y();
    const bool strokeRunning = doc.LeftButtonDown || doc.RightButtonDown;
    if (button == Qt::RightButton) doc.RightButtonDown = true;
    else if (button == Qt::LeftButton) doc.LeftButtonDown = true;
    else return;  // the middle button draws nothing
    // A second button pressed during a drag starts the band afresh: the old one goes first.
    if (strokeRunning && dragShape(doc.ToolCode)) {
        const QRect old = bandRect(doc);
        RedrawView(old.x(), old.y(), old.width(), old.height());
    }
    pressTool();
}

void TForm1::ShowImageMouseMove(bool shift, int x, int y)
{
    if (!doc.loaded() || doc.Spinning) return;
    const QPoint p = mapToPicture(QPoint(x, y), ShowImage->width(), ShowImage->height());
    doc.PointerX = p.x();
    doc.PointerY = p.y();
    StatusPanel1->setText(QStringLiteral("X=%1 Y=%2").arg(p.x()).arg(p.y()));
    moveTool(shift);
}

void TForm1::ShowImageMouseUp(Qt::MouseButton, bool shift, int x, int y)
{
    if (!doc.loaded() || doc.Spinning) return;
    const QPoint p = mapToPicture(QPoint(x, y), ShowImage->width(), ShowImage->height());
    doc.PointerX = p.x();
    doc.PointerY = p.y();
    if (!doc.LeftButtonDown && !doc.RightButtonDown) return;
    releaseTool(shift);
    settleBrushStroke();  // a brush stroke that lost its tool before the release
    // The first release ends the stroke, whichever button it is.
    doc.LeftButtonDown = false;
    doc.RightButtonDown = false;
    RedrawView(0, 0, 320, 200);
    endStroke();
}

void TForm1::pressTool()
{
    const QPoint p = pointerOf(doc);
    if (dragShape(doc.ToolCode)) {
        doc.AnchorX = doc.DragEndX = p.x();
        doc.AnchorY = doc.DragEndY = p.y();
        return;
    }
    switch (doc.ToolCode) {
    case 2: ShowImage->updateImageRect(SprayDots(doc, view, p, sprayRandom)); break;
    case 4:
        ShowImage->updateImageRect(FreeHandDot(doc, view, p));
        freeHandPoint = p;
        break;
    case 14: ColoringPress(); break;
    default: break;
    }
}

void TForm1::moveTool(bool shift)
{
    const QPoint p = pointerOf(doc);
    // The readout follows the pointer with or without a button; the other tools draw only in a stroke.
    if (doc.ToolCode == 15) {
        setShowImageHint(ColorReadout(doc, view, p.x(), p.y()));
        return;
    }
    if (!doc.LeftButtonDown && !doc.RightButtonDown) return;
    if (dragShape(doc.ToolCode)) {
        moveRubberBand(shift);
        return;
    }
    switch (doc.ToolCode) {
    case 2: ShowImage->updateImageRect(SprayDots(doc, view, p, sprayRandom)); break;
    case 4:
        ShowImage->updateImageRect(FreeHandSegment(doc, view, freeHandPoint, p));
        freeHandPoint = p;
        break;
    case 14: ColoringMove(); break;
    default: break;
    }
}

void TForm1::releaseTool(bool shift)
{
    switch (doc.ToolCode) {
    case 0: startText(); break;
    case 1: FloodSpinArea(doc); break;
    case 3:
        setDragEnd(shift);
        DrawSpinAreaLine(doc);
        break;
    case 10:
    case 12:
    case 13:
        setDragEnd(shift);
        ColoringRelease();
        break;
    case 14:
    case 15: ColoringRelease(); break;
    default: break;
    }
}

void TForm1::moveRubberBand(bool shift)
{
    const QRect old = bandRect(doc);
    RedrawView(old.x(), old.y(), old.width(), old.height());
    setDragEnd(shift);
    ShowImage->updateImageRect(DrawRubberBand(doc, *dragShape(doc.ToolCode), view));
}

void TForm1::setDragEnd(bool shift)
{
    const QPoint p = pointerOf(doc);
    const QPoint end = shift ? ConstrainEnd(*dragShape(doc.ToolCode), QPoint(doc.AnchorX, doc.AnchorY), p) : p;
    doc.DragEndX = end.x();
    doc.DragEndY = end.y();
}
