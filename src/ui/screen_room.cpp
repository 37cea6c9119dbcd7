#include "ui/screen_room.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace rv::ui {

void keepOnScreen(QWidget* window, QSize size)
{
    const QScreen* screen = window->screen();
    if (!screen) return;
    const QRect free = screen->availableGeometry();
    // Sizes set while the window is shown may reach its frame only later: the frame as it will be.
    const QRect frame(window->frameGeometry().topLeft(), size + window->frameGeometry().size() - window->size());
    const int dx = std::max(free.left() - frame.left(), std::min(0, free.right() - frame.right()));
    const int dy = std::max(free.top() - frame.top(), std::min(0, free.bottom() - frame.bottom()));
    if (dx != 0 || dy != 0) window->move(window->pos() + QPoint(dx, dy));
}

} // namespace rv::ui
