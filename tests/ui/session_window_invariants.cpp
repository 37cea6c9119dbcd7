/*
 * Checks the window side of a session's state after each action. These are the caption, the
 * commands that spinning locks and those that need a document, PlayB, Undo and Redo against the
 * history, both timers, and the progress bar and cursor. With a document it also checks the mode
 * fields through checkModes and the zoom, palette strip and swatches through checkShown. Last come
 * the Text input window and the modal dialogs. Each failure appends a phrase ending in "; ", so
 * every failure found is reported.
 */
#include "ui/session_invariants.h"

#include "ui/session_driver.h"
#include "workspace/palette_strip.h"
#include "workspace/zoom.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QTabWidget>
#include <sstream>

namespace rv::test {

namespace {

// The mode fields against the page that shows, the tool button that is down and the size list.
void checkModes(const TForm1& f, std::ostringstream& why)
{
    const MainControls& c = MainWindowDriver::controls(f);
    const Document& d = f.editSession().document();
    const int page = c.PageControl1->currentIndex();
    // Page 0's tool buttons are SB; any other page uses CB.
    const auto& buttons =
        page == 0 ? std::span<rv::ui::SpeedButton* const>(c.SB) : std::span<rv::ui::SpeedButton* const>(c.CB);
    if (d.PageMode != std::uint32_t(page)) why << "PageMode " << d.PageMode << " on page " << page << "; ";
    // The bound is tested first, so buttons is only indexed in range.
    if (d.ToolIndex >= buttons.size() || !buttons[d.ToolIndex]->isChecked()) why << "ToolIndex " << d.ToolIndex << " is not the button down; ";
    // ToolCode packs page and tool as PageMode * 10 + ToolIndex, so tool 4 on page 1 gives 14.
    if (std::uint32_t(d.ToolCode) != d.PageMode * 10 + d.ToolIndex)
        why << "ToolCode " << std::uint32_t(d.ToolCode) << "; ";
    // Sizes step by 2, starting from 1 on page 0 and from 6 on the colouring page, so list row 2
    // means 5 on page 0 and 10 on page 1.
    if (d.ToolSize != 2 * c.SizeList->currentRow() + (page == 0 ? 1 : 6)) why << "ToolSize " << d.ToolSize << "; ";
}

// The zoom, the palette strip and the swatches against the document.
void checkShown(const TForm1& f, std::ostringstream& why)
{
    const MainControls& c = MainWindowDriver::controls(f);
    const Document& d = f.editSession().document();
    // A zoom percent missing from kZoomSteps fails the same way as a control of the wrong size.
    const auto step = std::find_if(kZoomSteps.begin(), kZoomSteps.end(),
                                   [&](const ZoomStep& s) { return s.percent == f.zoomPercent(); });
    if (step == kZoomSteps.end() || c.ShowImage->size() != step->size)
        why << "zoom " << f.zoomPercent() << " with the picture control sized otherwise; ";
    if (c.ZoomPanel->text() != zoomText(f.zoomPercent()))
        why << "status panel 0 reads " << c.ZoomPanel->text().toStdString() << "; ";
    if (c.ZinB->isEnabled() != (f.zoomPercent() < kMaxZoom))
        why << "ZinB enabled wrongly at " << f.zoomPercent() << "; ";
    // ZoutB only has to be enabled above the minimum; at the minimum either state passes.
    if (f.zoomPercent() > kMinZoom && !c.ZoutB->isEnabled()) why << "ZoutB disabled at " << f.zoomPercent() << "; ";

    const bool coloring = c.PageControl1->currentIndex() == 1;
    QImage strip;
    // The expected strip is rendered afresh from the document, then compared with the shown one by
    // pixels and by width.
    renderPaletteStrip(d, coloring, strip);
    if (!c.PaletteImage->image() || *c.PaletteImage->image() != strip || c.PaletteImage->width() != strip.width())
        why << "the palette strip does not show the spin colours; ";
    // The swatch labels are checked only on the colouring page.
    if (coloring &&
        (c.BIdxLabel->text() != QString::number(d.BeginIndex) || c.EIdxLabel->text() != QString::number(d.EndIndex)))
        why << "the swatches show " << c.BIdxLabel->text().toStdString() << " and " << c.EIdxLabel->text().toStdString()
            << "; ";
}

}  // namespace

std::string brokenWindowInvariant(const SessionWindows& windows)
{
    const TForm1& f = windows.form1;
    const MainControls& c = MainWindowDriver::controls(f);
    const Document& d = f.editSession().document();
    std::ostringstream why;
    const bool loaded = d.loaded(), spinning = f.spinAnimation().Spinning;

    const QString caption = loaded ? documentCaption(d.FileName) : QStringLiteral("Rotavue");
    if (f.windowTitle() != caption) why << "the caption reads \"" << f.windowTitle().toStdString() << "\"; ";
    // The commands that spinning locks, and the ones that need a document.
    if (c.Open1->isEnabled() != !spinning || c.OpenB->isEnabled() != !spinning) why << "Open enabled wrongly; ";
    // Saving needs a document and no spin; Open only needs no spin.
    const bool saving = loaded && !spinning;
    if (c.Save1->isEnabled() != saving || c.SaveAs1->isEnabled() != saving || c.SaveB->isEnabled() != saving)
        why << "Save enabled wrongly; ";
    if (c.RefreshB->isEnabled() != !spinning || c.ViewSpinB->isEnabled() != !spinning ||
        c.ViewBMPB->isEnabled() != !spinning)
        why << "the view buttons enabled wrongly; ";
    if (c.PlayB->isChecked() != spinning) why << "PlayB " << (spinning ? "up" : "down") << "; ";
    // PlayB may be enabled only with a document on a page other than 0; being disabled passes
    // anywhere.
    if (c.PlayB->isEnabled() && (!loaded || c.PageControl1->currentIndex() == 0))
        why << "PlayB enabled off the colouring page; ";
    const History& history = f.undoHistory();
    if (c.UndoAction->isEnabled() != (!spinning && history.canUndo()) ||
        c.RedoAction->isEnabled() != (!spinning && history.canRedo()))
        why << "Undo or Redo enabled wrongly; ";
    // Timer1 runs exactly while spinning. Timer2 must be idle, since the driver runs out any save
    // it arms right after the command.
    if (c.Timer1->isActive() != spinning) why << "Timer1 " << (spinning ? "stopped" : "running") << "; ";
    if (c.Timer2->isActive()) why << "Timer2 armed with no command waiting; ";
    if (!spinning && c.ProgressBar1->isVisible()) why << "the progress bar is left showing; ";
    if (!spinning && c.ShowImage->cursor().shape() == Qt::WaitCursor) why << "the hourglass is left showing; ";
    if (!loaded && (c.PageControl1->currentIndex() != 0 || c.ZinB->isEnabled()))
        why << "the colouring page or zoom without a document; ";
    if (loaded) {
        checkModes(f, why);
        checkShown(f, why);
    }

    // form3 is the Text input window, which is shown exactly while a text is pending.
    if (d.TextPending != windows.form3.isVisible())
        why << (d.TextPending ? "a pending text without its Text input window; " : "the Text input window open without a pending text; ");
    if (d.TextPending && f.showImageHint() != QStringLiteral("|Click on image to set text position.")) why << "the picture's hint while text is pending: " << f.showImageHint().toStdString() << "; ";
    if (windows.form2.isVisible() || windows.about.isVisible()) why << "a modal dialog is left open; ";
    return why.str();
}

}  // namespace rv::test
