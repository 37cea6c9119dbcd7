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
    const Document& d = f.document();
    const int page = f.PageControl1->currentIndex();
    const auto& buttons = page == 0 ? std::span<rv::ui::SpeedButton* const>(f.SB) : std::span<rv::ui::SpeedButton* const>(f.CB);
    if (d.PageMode != std::uint32_t(page)) why << "PageMode " << d.PageMode << " on page " << page << "; ";
    if (d.ToolIndex >= buttons.size() || !buttons[d.ToolIndex]->isChecked()) why << "ToolIndex " << d.ToolIndex << " is not the button down; ";
    if (std::uint32_t(d.ToolCode) != d.PageMode * 10 + d.ToolIndex)
        why << "ToolCode " << std::uint32_t(d.ToolCode) << "; ";
    if (d.ToolSize != 2 * f.SizeList->currentRow() + (page == 0 ? 1 : 6)) why << "ToolSize " << d.ToolSize << "; ";
}

// The zoom, the palette strip and the swatches against the document.
void checkShown(const TForm1& f, std::ostringstream& why)
{
    const Document& d = f.document();
    const auto step = std::find_if(kZoomSteps.begin(), kZoomSteps.end(),
                                   [&](const ZoomStep& s) { return s.percent == f.zoomPercent(); });
    if (step == kZoomSteps.end() || f.ShowImage->size() != step->size)
        why << "zoom " << f.zoomPercent() << " with the picture control sized otherwise; ";
    if (f.StatusPanel0->text() != zoomText(f.zoomPercent()))
        why << "status panel 0 reads " << f.StatusPanel0->text().toStdString() << "; ";
    if (f.ZinB->isEnabled() != (f.zoomPercent() < kMaxZoom))
        why << "ZinB enabled wrongly at " << f.zoomPercent() << "; ";
    if (f.zoomPercent() > kMinZoom && !f.ZoutB->isEnabled()) why << "ZoutB disabled at " << f.zoomPercent() << "; ";

    const bool coloring = f.PageControl1->currentIndex() == 1;
    QImage strip;
    renderPaletteStrip(d, coloring, strip);
    if (!f.PaletteImage->image() || *f.PaletteImage->image() != strip || f.PaletteImage->width() != strip.width())
        why << "the palette strip does not show the spin colours; ";
    if (coloring && (f.BIdxLabel->text() != QString::number(d.BeginIndex) || f.EIdxLabel->text() != QString::number(d.EndIndex)))
        why << "the swatches show " << f.BIdxLabel->text().toStdString() << " and " << f.EIdxLabel->text().toStdString() << "; ";
}

}  // namespace

std::string brokenWindowInvariant(const SessionWindows& windows)
{
    const TForm1& f = windows.form1;
    const Document& d = f.document();
    std::ostringstream why;
    const bool loaded = d.loaded(), spinning = d.Spinning;

    const QString caption = loaded ? documentCaption(d.FileName) : QStringLiteral("Rotavue");
    if (f.windowTitle() != caption) why << "the caption reads \"" << f.windowTitle().toStdString() << "\"; ";
    // The commands that spinning locks, and the ones that need a document.
    if (f.Open1->isEnabled() != !spinning || f.OpenB->isEnabled() != !spinning) why << "Open enabled wrongly; ";
    const bool saving = loaded && !spinning;
    if (f.Save1->isEnabled() != saving || f.SaveAs1->isEnabled() != saving || f.SaveB->isEnabled() != saving) why << "Save enabled wrongly; ";
    if (f.RefreshB->isEnabled() != !spinning || f.ViewSpinB->isEnabled() != !spinning || f.ViewBMPB->isEnabled() != !spinning)
        why << "the view buttons enabled wrongly; ";
    if (f.PlayB->isChecked() != spinning) why << "PlayB " << (spinning ? "up" : "down") << "; ";
    if (f.PlayB->isEnabled() && (!loaded || f.PageControl1->currentIndex() == 0)) why << "PlayB enabled off the colouring page; ";
    const History& history = f.undoHistory();
    if (f.Undo1->isEnabled() != (!spinning && history.canUndo()) ||
        f.Redo1->isEnabled() != (!spinning && history.canRedo()))
        why << "Undo or Redo enabled wrongly; ";
    if (f.Timer1->isActive() != spinning) why << "Timer1 " << (spinning ? "stopped" : "running") << "; ";
    if (f.Timer2->isActive()) why << "Timer2 armed with no command waiting; ";
    if (!spinning && f.ProgressBar1->isVisible()) why << "the progress bar is left showing; ";
    if (!spinning && f.ShowImage->cursor().shape() == Qt::WaitCursor) why << "the hourglass is left showing; ";
    if (!loaded && (f.PageControl1->currentIndex() != 0 || f.ZinB->isEnabled())) why << "the colouring page or zoom without a document; ";
    if (loaded) {
        checkModes(f, why);
        checkShown(f, why);
    }

    if (d.TextPending != windows.form3.isVisible())
        why << (d.TextPending ? "a pending text without its Text input window; " : "the Text input window open without a pending text; ");
    if (d.TextPending && f.showImageHint() != QStringLiteral("|Click on image to set text position.")) why << "the picture's hint while text is pending: " << f.showImageHint().toStdString() << "; ";
    if (windows.form2.isVisible() || windows.about.isVisible()) why << "a modal dialog is left open; ";
    return why.str();
}

}  // namespace rv::test
