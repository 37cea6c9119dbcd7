// Tool modes and hints, zoom, refresh and view toggles.
#include "rotavue_main.h"

#include "document/color_layers.h"
#include "rotavue_text.h"
#include "tools/tool_table.h"
#include "workspace/tool_modes.h"
#include "workspace/zoom.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QTabWidget>

using namespace rv;
using rv::ui::setHint;

namespace {
const QColor kNavy(0, 0, 128);
}

void TForm1::UpdateToolState()
{
    setShowImageHint(QString());
    if (!doc.loaded()) return;
    const bool setup = PageControl1->currentWidget() == TabSheet1;
    const std::uint32_t page = setup ? kSetupPageMode : kColoringPageMode;
    bool down[6] = {};
    const std::size_t buttons = setup ? SB.size() : CB.size();
    for (std::size_t i = 0; i < buttons; ++i) down[i] = (setup ? SB[i] : CB[i])->isChecked();
    const ToolModes modes = deriveToolModes(page, std::span<const bool>(down, buttons), doc.ToolIndex, SizeList->currentRow());

    doc.ToolSize = modes.ToolSize;
    if (setup) {
        StopSpinning();
        doc.SpinFrameCount = 1;
    }
    // While the palette spins, the Play button belongs to the animation.
    if (!doc.Spinning) {
        setHint(PlayB, playHint(page));
        PlayB->setEnabled(!setup);
    }
    doc.PageMode = modes.PageMode;
    doc.ToolIndex = modes.ToolIndex;
    SizeList->setVisible(toolHasSize(modes.ToolCode));
    if (setup) {
        FGPanel->setColor(0xC0C0C0);
        BGPanel->setColor(0xC0C0C0);
    }
    setHint(FGPanel, setup ? QString() : beginColorHint());
    setHint(BGPanel, setup ? QString() : endColorHint());
    FGPanel->setEnabled(!setup);
    BGPanel->setEnabled(!setup);
    for (QLabel* label : {BLabel, ELabel, BIdxLabel, EIdxLabel}) label->setVisible(!setup);
    PaletteImage->setEnabled(!setup);
    setHint(PaletteImage, setup ? QString() : paletteStripHint());
    if (!setup) DrawPalettes();

    doc.ToolCode = modes.ToolCode;
    setShowImageHint(pictureHint(doc.ToolCode, doc.TextPending));
}

void TForm1::PageControl1Change()
{
    showSessionUpdate(fitToPage());
}

SessionUpdate TForm1::fitToPage()
{
    if (!doc.loaded()) {
        // The colouring page needs a document.
        const QSignalBlocker block(PageControl1);
        PageControl1->setCurrentWidget(TabSheet1);
    }
    const bool coloring = PageControl1->currentWidget() == TabSheet2;
    if (coloring && doc.TextPending) {
        CancelText();
        if (form3) form3->close();
    }
    SessionUpdate shown = session.tidy([coloring](Document& d) {
        if (!coloring) return;
        rv::RefillFirstColorLayer(d);
        rv::RebuildColorLayers(d, kAllLayers);
    });
    shown |= SessionUpdate{QRect(0, 0, kPictureWidth, kPictureHeight), true, true, false, false};
    return shown;
}

void TForm1::ToolButtonClick(int page, int index)
{
    doc.ToolIndex = std::uint32_t(index);
    SizeList->setVisible(toolHasSize(toolCodeFor(std::uint32_t(page), std::uint32_t(index))));
    UpdateToolState();
}

void TForm1::SizeListClick() { UpdateToolState(); }

void TForm1::SpinAreaComboChange()
{
    if (const auto color = spinAreaColorOfItem(SpinAreaCombo->currentIndex())) doc.SpinAreaColor = *color;
    RedrawWholeView();
}

// ---- Owner-drawn size list and spin-area colour list ----

int TForm1::SizeListMeasureItem(int) { return 11; }

int TForm1::SpinAreaComboMeasureItem(int) { return 15; }

void TForm1::SizeListDrawItem(QPainter& canvas, int Index, const QRect& rect, bool selected, bool focused)
{
    canvas.fillRect(rect, focused ? kNavy : SizeList->palette().color(QPalette::Base));
    if (selected) {
        canvas.setPen(QPen(Qt::black, 1, Qt::DotLine));
        canvas.setBrush(Qt::NoBrush);
        canvas.drawRect(rect.adjusted(0, 0, -1, -1));
    }
    // A bar Index + 1 pixels thick, in the inverse of what is under it.
    const int thickness = Index + 1;
    const int middle = rect.top() + rect.height() / 2;
    canvas.setCompositionMode(QPainter::RasterOp_NotDestination);
    canvas.fillRect(QRect(rect.left() + 5, middle - thickness / 2, 25, thickness), Qt::black);
}

void TForm1::SpinAreaComboDrawItem(QPainter& canvas, int Index, const QRect& rect, bool, bool focused)
{
    canvas.fillRect(rect, focused ? kNavy : SpinAreaCombo->palette().color(QPalette::Base));
    if (const auto color = spinAreaColorOfItem(Index)) canvas.fillRect(rect.adjusted(1, 1, -1, -1), ui::toQColor(*color));
}

// ---- Zoom, refresh and view toggles ----

void TForm1::ZinBClick()
{
    if (zoom >= kMaxZoom) return;
    if (const auto step = zoomedIn(zoom)) applyZoomStep(step->percent, step->size);
    StatusPanel0->setText(zoomText(zoom));
}

void TForm1::ZoutBClick()
{
    if (zoom <= kMinZoom) return;
    if (const auto step = zoomedOut(zoom)) applyZoomStep(step->percent, step->size);
    StatusPanel0->setText(zoomText(zoom));
}

void TForm1::applyZoomStep(int percent, QSize size)
{
    // Leaving an end of the table enables the button towards it, reaching one disables the button beyond.
    if (zoom == kMinZoom) ZoutB->setEnabled(true);
    if (zoom == kMaxZoom) ZinB->setEnabled(true);
    zoom = percent;
    setPictureSize(size.width(), size.height());
    if (percent == kMaxZoom) ZinB->setEnabled(false);
    if (percent == kMinZoom) ZoutB->setEnabled(false);
}

void TForm1::RefreshBClick()
{
    SessionUpdate shown = session.tidy([](Document& d) { rv::RebuildColorLayers(d, kAllLayers); });
    shown.tools = true;
    showSessionUpdate(shown);
}

void TForm1::ViewSpinBClick() { RedrawWholeView(); }
void TForm1::ViewBMPBClick() { RedrawWholeView(); }
