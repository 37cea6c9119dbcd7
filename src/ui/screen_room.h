// Keeping windows inside the part of the screen that windows may take.
#pragma once

#include <QSize>

class QWidget;

namespace rv::ui {

// Moves the top-level window so that its frame, with the window at size, lies inside the available
// area of its screen, as far as it fits; a window already inside stays where it is.
void keepOnScreen(QWidget* window, QSize size);

// Places a main window before it first shows: where the user left it in the last run (the stored
// geometry); without one, centred on the primary screen. Either way never larger than the room the
// screen has for windows, nor off it.
void placeMainWindow(QWidget& window);

} // namespace rv::ui
