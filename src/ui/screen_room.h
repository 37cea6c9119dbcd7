// Keeping windows inside the part of the screen that windows may take.
#pragma once

#include <QSize>

class QWidget;

namespace rv::ui {

// Moves the top-level window so that its frame, with the window at size, lies inside the available
// area of its screen, as far as it fits; a window already inside stays where it is.
void keepOnScreen(QWidget* window, QSize size);

// Places a main window before it first shows: where the user left it in the last run (the stored
// geometry), never larger than the screen nor off it; without one, centred on the primary screen, its
// title bar kept on the screen even where the window is taller than the screen.
void placeMainWindow(QWidget& window);

} // namespace rv::ui
