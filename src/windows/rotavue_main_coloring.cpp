// The palette strip with the Begin/End selection.
#include "rotavue_main.h"

#include "workspace/palette_strip.h"

#include <QLabel>
#include <QTabWidget>

using namespace rv;

void TForm1::DrawPalettes()
{
    if (!doc.loaded()) return;
    const bool coloring = controls.PageControl1->currentIndex() == 1;
    renderPaletteStrip(doc, coloring, paletteStrip);
    controls.PaletteImage->resize(paletteStrip.width(), kStripHeight);
    controls.PaletteImage->setImage(&paletteStrip);
    renderPictureGrid(doc, pictureGrid);
    controls.BMPPalette->setImage(&pictureGrid);
    if (!coloring) return;
    showBeginEnd(controls, doc.SpinColorCount, doc.BeginIndex, doc.spinColor(doc.BeginIndex), doc.EndIndex,
                 doc.spinColor(doc.EndIndex));
}

void TForm1::PaletteImageMouseUp(Qt::MouseButton button, int x, int)
{
    if (!doc.loaded()) return;
    const int index = stripIndexAt(doc.SpinColorCount, controls.PaletteImage->width(), x);
    if (index < 0) return;
    if (button == Qt::LeftButton) doc.BeginIndex = index;
    else if (button == Qt::RightButton) doc.EndIndex = index;
    DrawPalettes();
}
