// Tool modes and hints, zoom, refresh and view toggles.
#include "rotavue_main.h"

#include "document/color_layers.h"
#include "tools/tool_table.h"
#include "workspace/tool_modes.h"

#include <QComboBox>
#include <QListWidget>
#include <QTabWidget>

using namespace rv;
using rv::ui::setHint;

void TForm1::UpdateToolState()
{
    setShowImageHint(QString());
    if (!doc.loaded()) return;
    const bool setup = controls.PageControl1->currentWidget() == controls.TabSheet1;
    const std::uint32_t page = setup ? kSetupPageMode : kColoringPageMode;
    const ToolModes modes = shownToolModes(controls, doc.ToolIndex);

    if (setup) StopSpinning();
    // While the palette spins, the Play button belongs to the animation.
    if (!animation.Spinning) {
        setHint(controls.PlayB, playHint(page));
        controls.PlayB->setEnabled(!setup);
    }
    showSessionUpdate(session.chooseTool(modes.PageMode, modes.ToolIndex, modes.ToolCode, modes.ToolSize));
    controls.SizeList->setVisible(toolHasSize(modes.ToolCode));
    showColoringControls(controls, !setup);
    if (!setup) DrawPalettes();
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
        const QSignalBlocker block(controls.PageControl1);
        controls.PageControl1->setCurrentWidget(controls.TabSheet1);
    }
    return session.fitToPage(controls.PageControl1->currentWidget() == controls.TabSheet2);
}

void TForm1::ToolButtonClick(int page, int index)
{
    // Without a picture only the index follows; the tool state follows the buttons once there is one.
    showSessionUpdate(session.chooseTool(doc.PageMode, std::uint32_t(index), doc.ToolCode, doc.ToolSize));
    controls.SizeList->setVisible(toolHasSize(toolCodeFor(std::uint32_t(page), std::uint32_t(index))));
    UpdateToolState();
}

void TForm1::SizeListClick() { UpdateToolState(); }

void TForm1::SpinAreaComboChange()
{
    if (const auto color = spinAreaColorOfItem(controls.SpinAreaCombo->currentIndex()))
        session.chooseSpinAreaColor(*color);
    RedrawWholeView();
}

// ---- Zoom, refresh and view toggles ----

void TForm1::ZinBClick()
{
    zoom = showZoomStep(controls, zoom, true);
}

void TForm1::ZoutBClick()
{
    zoom = showZoomStep(controls, zoom, false);
}

void TForm1::RefreshBClick()
{
    SessionUpdate shown = session.tidy([](Document& d) { rv::RebuildColorLayers(d, kAllLayers); });
    shown.tools = true;
    showSessionUpdate(shown);
}

void TForm1::ViewSpinBClick() { RedrawWholeView(); }
void TForm1::ViewBMPBClick() { RedrawWholeView(); }
