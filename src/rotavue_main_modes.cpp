// Tool modes and hints, zoom, refresh and view toggles.
#include "rotavue_main.h"

#include "document/color_layers.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QListWidget>
#include <QTabWidget>

using namespace rv;

void TForm1::UpdateToolState()
{
    // The hint is cleared even when no picture is loaded.
    setShowImageHint(QString());
    if (!doc.loaded()) return;
    const bool setup = PageControl1->currentIndex() == 0;
    doc.PageMode = setup ? 0 : 1;
    // Setup sizes are odd from 1, colouring sizes even from 6: row 2 gives 5 or 10.
    doc.ToolSize = 2 * SizeList->currentRow() + (setup ? 1 : 6);
    doc.ToolIndex = std::uint32_t(setup ? SetupTools->checkedId() : ColoringTools->checkedId());
    // The code the pointer handlers dispatch on: tool 4 on the colouring page gives 14.
    doc.ToolCode = doc.PageMode * 10 + doc.ToolIndex;
}

void TForm1::PageControl1Change()
{
    if (!doc.loaded()) {
        // Blocked so that going back to the first tab does not run this handler again.
        const QSignalBlocker block(PageControl1);
        PageControl1->setCurrentIndex(0);
        return;
    }
    if (PageControl1->currentIndex() == 1) {
        RefillFirstColorLayer();
        if (doc.TextPending) CancelText();
        RebuildColorLayers(kAllLayers);
    }
    UpdateToolState();
    RedrawView(0, 0, 320, 200);
    DrawPalettes();
}

void TForm1::ToolButtonClick(int, int index)
{
    // UpdateToolState then reads the checked button and overwrites this index while a picture is
    // loaded.
    doc.ToolIndex = std::uint32_t(index);
    UpdateToolState();
}

void TForm1::SizeListClick() { UpdateToolState(); }

void TForm1::SpinAreaComboChange()
{
    static const ColorValue colors[6] = {0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF};
    const int i = SpinAreaCombo->currentIndex();
    // Any other index keeps the previous colour; the view is redrawn either way.
    if (i >= 0 && i < 6) doc.SpinAreaColor = colors[i];
    RedrawView(0, 0, 320, 200);
}

void TForm1::ZinBClick() {}
void TForm1::ZoutBClick() {}

void TForm1::RefreshBClick()
{
    RebuildColorLayers(kAllLayers);
    RedrawView(0, 0, 320, 200);
    DrawPalettes();
    UpdateToolState();
}

void TForm1::ViewSpinBClick() { RedrawView(0, 0, 320, 200); }
void TForm1::ViewBMPBClick() { RedrawView(0, 0, 320, 200); }
