/*
 * Adapts the main window to the tools' context and to long operations' feedback. Each ToolWindow
 * call forwards to the form's document, view, picture control, palettes or text tool, and
 * WindowFeedback drives the window title and the progress bar.
 */
#include "tool_window.h"

#include "rotavue_main.h"

#include <QProgressBar>

using namespace rv;

Document& ToolWindow::document()
{
    return form_.doc;
}
LayerBitmap& ToolWindow::view()
{
    return form_.view;
}
Feedback& ToolWindow::feedback()
{
    return form_.feedback;
}
void ToolWindow::redrawView(const QRect& r)
{
    // RedrawView takes position and size separately, so the rectangle is unpacked.
    form_.RedrawView(r.x(), r.y(), r.width(), r.height());
}
void ToolWindow::repaint(const QRect& r)
{
    form_.controls.ShowImage->updateImageRect(r);
}
void ToolWindow::setPictureHint(const QString& hint)
{
    form_.setShowImageHint(hint);
}
void ToolWindow::paletteChanged()
{
    form_.DrawPalettes();
}
void ToolWindow::startText(bool inSpinColor)
{
    form_.text.start(inSpinColor);
}

void WindowFeedback::setCaption(const QString& text)
{
    window_.setWindowTitle(text);
}

void WindowFeedback::showProgress(bool visible)
{
    controls_.ProgressBar1->setVisible(visible);
    // repaint() paints at once rather than scheduling, so the bar is drawn before control returns
    // to the event loop.
    if (visible) controls_.ProgressBar1->repaint();
}

void WindowFeedback::setProgress(int percent)
{
    controls_.ProgressBar1->setValue(percent);
    // A hidden bar only stores the value.
    if (controls_.ProgressBar1->isVisible()) controls_.ProgressBar1->repaint();
}
