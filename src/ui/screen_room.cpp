#include "ui/screen_room.h"

#include "desktop/desktop_files.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace rv::ui {

namespace {

// Gives window the place and size inside its frame; the place is the frame's, so that a window
// manager that has not framed the window yet puts the frame's corner there, not the window's.
void setFramedGeometry(QWidget& window, const QRect& geometry, const QMargins& frame)
{
    if (geometry.size() != window.size()) window.resize(geometry.size());
    window.move(geometry.topLeft() - QPoint(frame.left(), frame.top()));
}

// Fits window's frame to the available area of its screen; false when it was inside already.
bool fitFrame(QWidget& window, const QMargins& frame)
{
    const QScreen* screen = window.screen();
    if (!screen) return false;
    const QRect fitted = fittedToScreen(window.geometry(), frame, screen->availableGeometry());
    if (fitted == window.geometry()) return false;
    setFramedGeometry(window, fitted, frame);
    return true;
}

class FrameKeeper : public QObject {
public:
    explicit FrameKeeper(QWidget* window) : QObject(window), window_(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_) return false;
        switch (event->type()) {
        case QEvent::Show:
            waiting_ = true;
            [[fallthrough]];
        case QEvent::Move:
        case QEvent::Resize:
            // A window manager frames a window after it shows, and says so by moving it.
            if (waiting_ && window_->isVisible()) {
                const QMargins frame = frameMarginsOf(window_);
                if (!frame.isNull()) {
                    waiting_ = false;
                    fitFrame(*window_, frame);
                }
            }
            break;
        case QEvent::Hide:
            waiting_ = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget* window_;
    bool waiting_ = false;
};

} // namespace

QMargins frameMarginsOf(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

void keepOnScreen(QWidget* window, QSize size)
{
    const QScreen* screen = window->screen();
    if (!screen) return;
    // Sizes set while the window is shown may reach its frame only later: the frame as it will be.
    const QMargins frame = frameMarginsOf(window);
    const QRect wanted(window->geometry().topLeft(), size);
    const QPoint shift = fittedToScreen(wanted, frame, screen->availableGeometry()).topLeft() - wanted.topLeft();
    if (!shift.isNull()) window->move(window->pos() + shift);
}

void keepFrameOnScreen(QWidget* window)
{
    new FrameKeeper(window);
}

void placeMainWindow(QWidget& window)
{
    const QByteArray geometry = storedWindowGeometry();
    if (geometry.isEmpty() || !window.restoreGeometry(geometry)) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect free = screen->availableGeometry();
            window.move(free.center().x() - window.width() / 2,
                        std::max(free.top(), free.center().y() - window.height() / 2));
        }
    }
    // The stored bytes are only a wish, and a small screen (or a large scale) may have less room
    // than the window's first size.
    fitFrame(window, frameMarginsOf(&window));
}

} // namespace rv::ui
