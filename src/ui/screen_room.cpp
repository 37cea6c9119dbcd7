#include "ui/screen_room.h"

#include "desktop/desktop_files.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace rv::ui {

void keepOnScreen(QWidget* window, QSize size)
{
    const QScreen* screen = window->screen();
    if (!screen) return;
    // Sizes set while the window is shown may reach its frame only later: the frame as it will be.
    const QRect frame(window->frameGeometry().topLeft(), size + window->frameGeometry().size() - window->size());
    const QPoint shift = fittedToScreen(frame, screen->availableGeometry()).topLeft() - frame.topLeft();
    if (!shift.isNull()) window->move(window->pos() + shift);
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
    const QRect fitted = fittedToScreen(window.geometry(), window.screen()->availableGeometry());
    if (fitted != window.geometry()) window.setGeometry(fitted);
}

} // namespace rv::ui
