// The palette strip with the Begin/End selection.
#include "rotavue_main.h"

#include "workspace/palette_strip.h"

#include <QTabWidget>

using namespace rv;

// Draws only while a document is loaded; the last argument is true when the tab at index 1 of
// PageControl1 is current.
void TForm1::DrawPalettes()
{
    if (doc.loaded()) paletteImages.show(controls, doc, controls.PageControl1->currentIndex() == 1);
}

void TForm1::PaletteImageMouseUp(Qt::MouseButton button, int x, int)
{
    if (!doc.loaded()) return;
    // The click's x is mapped to one of the SpinColorCount cells across the strip's width, and a
    // negative index means no cell.
    const int index = stripIndexAt(doc.SpinColorCount, controls.PaletteImage->width(), x);
    if (index < 0) return;
    // A left click sets Begin and a right click sets End; other buttons are ignored.
    if (button == Qt::LeftButton) showSessionUpdate(session.chooseBegin(index));
    else if (button == Qt::RightButton) showSessionUpdate(session.chooseEnd(index));
}
