// Palette spinning and the main window's side of Palette Edit.
#include "rotavue_main.h"

#include "animation/spin_colors.h"
#include "animation/spinning.h"
#include "exporting/animation_gif.h"
#include "rotavue_palette.h"
#include "workspace/edit_menu.h"

#include <QLabel>

using namespace rv;

void TForm1::PlayBClick()
{
    // The button has already changed its state.
    if (!controls.PlayB->isChecked()) {
        StopSpinning();
        return;
    }
    StartSpinning();
    // It spins all the same, but every frame is the picture as it is.
    if (animation.Spinning && SpinAnimationIsStill(doc))
        controls.HintPanel->setText(
            QStringLiteral("Nothing spins yet: mark a spin area on the setup page and give it colours."));
}

void TForm1::StartSpinning()
{
    if (!doc.loaded()) return;
    showSessionUpdate(session.lockForSpinning());
    BeginSpinning(animation);
    showSpinning(controls, true);
    updateRecentMenu();
    updateRecoverMenu();
    updateEditMenu();
    // The bar shows while the first cycle builds its frames.
    feedback.setProgress(0);
    feedback.showProgress(true);
}

void TForm1::StopSpinning()
{
    showSessionUpdate(session.finishPending(Pending::Spinning));
}

void TForm1::animationStopped()
{
    EndSpinning(animation);
    showSpinning(controls, false);
    updateRecentMenu();
    updateRecoverMenu();
    feedback.showProgress(false);
}

void TForm1::Timer1Timer()
{
    const SpinStep step = AdvanceSpin(animation, doc, view, feedback);
    // Disabled, with the bar showing, only until the last frame of the first cycle is built.
    if (step.framesComplete) {
        controls.PlayB->setEnabled(true);
        feedback.showProgress(false);
    }
    if (animation.Spinning) controls.ShowImage->update();
}

void TForm1::PaletteImageDblClick()
{
    if (!doc.loaded()) return;
    pointerTakenAway();
    StopSpinning();
    showSessionUpdate(session.chooseBegin(0));
    showSessionUpdate(session.chooseEnd(0));
    forms.paletteEdit().exec(); // OK has handed the colours over already
    showSessionUpdate(session.chooseWholeRamp());
    PageControl1Change();
}

void TForm1::PaletteEditClick()
{
    if (!doc.loaded()) return;
    pointerTakenAway();
    StopSpinning();
    forms.paletteEdit().exec();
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
