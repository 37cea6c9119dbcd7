/*
 * Watches one widget's events until its first paint and then runs a callback from the event loop.
 * The watcher is a child of the widget, so it goes with the widget if no paint ever comes. On the
 * first paint it removes its own filter, so each afterFirstPaint call fires at most once, and it
 * deletes itself after the callback.
 */
#include "ui/first_paint.h"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <unistd.h>
#include <utility>

namespace rv::ui {

namespace {

class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget* widget, std::function<void()> done) : QObject(widget), done_(std::move(done))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Queued: it runs once the repaint that delivers this event has flushed the window.
            QTimer::singleShot(0, this, [this] {
                done_();
                deleteLater();
            });
        }
        // False lets the paint go on to the widget; the watcher only observes.
        return false;
    }

private:
    std::function<void()> done_;
};

} // namespace

void afterFirstPaint(QWidget* widget, std::function<void()> done)
{
    new FirstPaintWatch(widget, std::move(done));
}

void exitAfterFirstPaintIfAsked(QWidget* widget)
{
    if (qEnvironmentVariableIsSet("ROTAVUE_EXIT_AFTER_FIRST_PAINT")) afterFirstPaint(widget, [] { ::_exit(0); });
}

} // namespace rv::ui
