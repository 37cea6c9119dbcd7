// The palette strip with the Begin/End selection, and the colouring tools' side of the pointer
// handling: the pointer frame calls ColoringPress / ColoringMove for the brush and ColoringRelease
// for every colouring tool, settles what a brush stroke painted at every release, then redraws the
// whole view itself.
#include "rotavue_main.h"

#include "tools/coloring_brush.h"
#include "tools/coloring_gradients.h"
#include "tools/coloring_picker.h"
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

void TForm1::ColoringPress()
{
    if (doc.ToolCode != 14) return;
    BrushPress(doc, view, brushStroke);
    ShowImage->update();
}

void TForm1::ColoringMove()
{
    if (doc.ToolCode != 14) return;
    BrushMove(doc, view, brushStroke);
    ShowImage->update();
}

void TForm1::settleBrushStroke()
{
    // A page chosen from the keyboard can take the brush away before the release: the tool at the
    // end of a stroke need not be the brush.
    SettleBrushStroke(doc, brushStroke);
}

void TForm1::ColoringRelease()
{
    switch (doc.ToolCode) {
    case 10: LineGradate(doc, *this); break;
    case 12:
    case 13: CircularGradate(doc, *this); break;
    case 14: settleBrushStroke(); break;
    case 15:
        if (const int picked = PickSpinColor(doc); picked >= 0) {
            setShowImageHint(QStringLiteral("|Color index %1 has been picked.").arg(picked));
            DrawPalettes();
        }
        break;
    default: break;
    }
}
