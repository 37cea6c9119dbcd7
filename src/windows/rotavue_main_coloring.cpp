// The palette strip with the Begin/End selection.
#include "rotavue_main.h"

#include "workspace/palette_strip.h"

#include <QLabel>
#include <QTabWidget>

using namespace rv;

namespace {

// A swatch in colour c with its index label, black on a bright colour and white on a dark one.
void showSwatch(ui::ColorPanel* panel, QLabel* label, ColorValue c, int index)
{
    panel->setColor(c);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, blackLabelOn(c) ? Qt::black : Qt::white);
    label->setPalette(pal);
    label->setText(QString::number(index));
}

}  // namespace

void TForm1::DrawPalettes()
{
    if (!doc.loaded()) return;
    const bool coloring = PageControl1->currentIndex() == 1;
    renderPaletteStrip(doc, coloring, paletteStrip);
    PaletteImage->resize(paletteStrip.width(), kStripHeight);
    PaletteImage->setImage(&paletteStrip);
    renderPictureGrid(doc, pictureGrid);
    BMPPalette->setImage(&pictureGrid);
    if (!coloring) return;
    showSwatch(FGPanel, BIdxLabel, doc.spinColor(doc.BeginIndex), doc.BeginIndex);
    showSwatch(BGPanel, EIdxLabel, doc.spinColor(doc.EndIndex), doc.EndIndex);
    BLabel->move(stripMarkLeft(doc.SpinColorCount, doc.BeginIndex), kMarkTop);
    ELabel->move(stripMarkLeft(doc.SpinColorCount, doc.EndIndex), kMarkTop);
    ELabel->setText(doc.BeginIndex == doc.EndIndex ? QStringLiteral("X") : QStringLiteral("E"));
    BLabel->adjustSize();
    ELabel->adjustSize();
}

void TForm1::PaletteImageMouseUp(Qt::MouseButton button, int x, int)
{
    if (!doc.loaded()) return;
    const int index = stripIndexAt(doc.SpinColorCount, PaletteImage->width(), x);
    if (index < 0) return;
    if (button == Qt::LeftButton) doc.BeginIndex = index;
    else if (button == Qt::RightButton) doc.EndIndex = index;
    DrawPalettes();
}
