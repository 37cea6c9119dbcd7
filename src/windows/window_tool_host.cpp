/*
 * Adapts the main form to the interfaces that tools and long operations use. WindowToolHost passes
 * each request on to the form, and WindowFeedback writes captions to the window title and progress
 * to the progress bar.
 */
#include "window_tool_host.h"

#include "rotavue_main.h"

#include <QProgressBar>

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
    // repaint() draws at once instead of waiting for the event loop, so the bar appears even while
    // a long operation keeps the thread busy.
    if (visible) controls_.ProgressBar1->repaint();
}

void WindowFeedback::setProgress(int percent)
{
    controls_.ProgressBar1->setValue(percent);
    // A hidden bar only stores the value; it is drawn when it is next shown.
    if (controls_.ProgressBar1->isVisible()) controls_.ProgressBar1->repaint();
}
