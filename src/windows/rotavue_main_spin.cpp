// Palette spinning and the main window's side of Palette Edit.
#include "rotavue_main.h"

#include "animation/spin_colors.h"
#include "animation/spinning.h"
#include "exporting/animation_gif.h"
#include "rotavue_palette.h"
#include "workspace/edit_menu.h"

#include <QLabel>
#include <QProgressBar>
#include <QShortcut>

using namespace rv;

namespace {
const QString kPlayHintStop = QStringLiteral("Start/Stop palette spinning|Click to stop spinning.");
const QString kPlayHintSpin = QStringLiteral("Start/Stop palette spinning|Click to spin palette.");
} // namespace

void TForm1::PlayBClick()
{
    // The button has already changed its state.
    if (!PlayB->isChecked()) {
        StopSpinning();
        return;
    }
    StartSpinning();
    // It spins all the same, but every frame is the picture as it is.
    if (doc.Spinning && SpinAnimationIsStill(doc))
        StatusPanel2->setText(
            QStringLiteral("Nothing spins yet: mark a spin area on the setup page and give it colours."));
}

void TForm1::setSpinLockedControls(bool enabled)
{
    for (QWidget* w : std::initializer_list<QWidget*>{OpenB, SaveB, RefreshB, ViewSpinB, ViewBMPB})
        w->setEnabled(enabled);
    for (QAction* a : {Open1, Save1, SaveAs1, Import1, ExportAnimation1})
        a->setEnabled(enabled);
    spinLockedKeys->setEnabled(!enabled);
    updateRecentMenu();
    updateEditMenu();
}

void TForm1::StartSpinning()
{
    if (!doc.loaded()) return;
    ui::setHint(PlayB, kPlayHintStop);
    BeginSpinning(doc);
    Timer1->start();
    setShowImageHint(QString());
    ShowImage->setCursor(Qt::WaitCursor);
    // Down but disabled while the first cycle builds its frames: the greyed triangle.
    PlayB->setEnabled(false);
    setSpinLockedControls(false);
    setProgress(0);
    showProgress(true);
}

void TForm1::StopSpinning()
{
    if (!doc.loaded() || !doc.Spinning) return;
    EndSpinning(doc);
    setSpinLockedControls(true);
    ui::setHint(PlayB, kPlayHintSpin);
    PlayB->setChecked(false); // raises no click
    Timer1->stop();
    ShowImage->setCursor(Qt::CrossCursor);
    showProgress(false);
    RedrawWholeView();
    UpdateToolState();
}

void TForm1::Timer1Timer()
{
    const SpinStep step = AdvanceSpin(doc, view, *this);
    // Disabled, with the bar showing, only until the last frame of the first cycle is built.
    if (step.framesComplete) {
        PlayB->setEnabled(true);
        showProgress(false);
    }
    if (doc.Spinning) ShowImage->update();
}

void TForm1::PaletteImageDblClick()
{
    if (!doc.loaded()) return;
    endStroke();
    StopSpinning();
    doc.BeginIndex = 0;
    doc.EndIndex = 0;
    paletteEditDialog().exec(); // OK has handed the colours over already
    doc.EndIndex = doc.SpinColorCount - 1;
    PageControl1Change();
}

void TForm1::GetSpinColors(std::uint8_t& count, std::array<ColorValue, 32>& colors) const
{
    rv::GetSpinColors(doc, count, colors);
}

void TForm1::SetSpinColors(std::uint8_t count, const std::array<ColorValue, 32>& colors)
{
    showSessionUpdate(session.edit(paletteEditStepName(), [&](Document& d) { rv::SetSpinColors(d, count, colors); }));
}
