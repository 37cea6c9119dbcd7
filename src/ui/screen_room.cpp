#include "ui/screen_room.h"

#include "desktop/desktop_files.h"

#include <QScreen>
#include <QWidget>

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

} // namespace rv::ui
