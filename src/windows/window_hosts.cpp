/*
 * Implements three window interfaces on TForm1. Tool calls reach its view, picture control and
 * palettes, and feedback drives the title and the progress bar. The save host maps the save flow's
 * requests to the picture's cursor, Timer2, the progress bar, the hint panel and the form's own
 * steps.
 */
#include "window_hosts.h"

#include "rotavue_main.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>

using namespace rv;

LayerBitmap& WindowToolHost::view()
{
    return form_.view;
}
Feedback& WindowToolHost::feedback()
{
    return form_.feedback;
}
void WindowToolHost::redrawView(const QRect& r)
{
    form_.RedrawView(r.x(), r.y(), r.width(), r.height());
}
void WindowToolHost::repaint(const QRect& r)
{
    form_.controls.ShowImage->updateImageRect(r);
}
void WindowToolHost::setPictureHint(const QString& hint)
{
    form_.setShowImageHint(hint);
}
void WindowToolHost::paletteChanged()
{
    form_.DrawPalettes();
}

void WindowFeedback::setCaption(const QString& text)
{
    window_.setWindowTitle(text);
}

void WindowFeedback::showProgress(bool visible)
{
    controls_.ProgressBar1->setVisible(visible);
    // Painted immediately so the bar appears before control returns to the event loop.
    if (visible) controls_.ProgressBar1->repaint();
}

void WindowFeedback::setProgress(int percent)
{
    controls_.ProgressBar1->setValue(percent);
    if (controls_.ProgressBar1->isVisible()) controls_.ProgressBar1->repaint();
}

QWidget& WindowSaveHost::window()
{
    return form_;
}
ui::Dialogs& WindowSaveHost::dialogs()
{
    return *form_.dialogs;
}
Feedback& WindowSaveHost::feedback()
{
    return form_.feedback;
}
void WindowSaveHost::pointerTakenAway()
{
    form_.pointerTakenAway();
}
void WindowSaveHost::stopSpinning()
{
    form_.StopSpinning();
}
void WindowSaveHost::showBusy(bool busy)
{
    // CrossCursor is the cursor restored once the save is over.
    form_.controls.ShowImage->setCursor(busy ? Qt::WaitCursor : Qt::CrossCursor);
}
void WindowSaveHost::armDeferredSave()
{
    // QTimer::start on a running timer restarts its interval, so the check keeps a second arming
    // before the tick from pushing the tick back.
    if (!form_.controls.Timer2->isActive()) form_.controls.Timer2->start();
}
void WindowSaveHost::disarmDeferredSave()
{
    // Stopped from inside the tick, so each arming produces a single deferred save.
    form_.controls.Timer2->stop();
}
void WindowSaveHost::hideProgress()
{
    form_.controls.ProgressBar1->hide();
}
void WindowSaveHost::saved(const QString& path, const SessionUpdate& shown, const QString& report)
{
    // The order matters: the session's update and the hint come before the report, so a non-empty
    // report is the last text left in HintPanel.
    form_.noteRecentFile(path);
    form_.showSessionUpdate(shown);
    form_.DoShowHint();
    showNotice(form_.controls, savedNotice(path));
    // An empty report leaves the panel as the earlier calls set it.
    if (!report.isEmpty()) form_.controls.HintPanel->setText(report);
}
void WindowSaveHost::runStep(AfterSave step)
{
    // The form decides what Open, Import, Recover or Close does once the save has succeeded.
    form_.runStepAfterSave(step);
}
