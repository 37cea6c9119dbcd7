// Keeping windows, title bar and borders included, inside the part of the screen that windows may
// take.
#pragma once

#include <QMargins>
#include <QSize>

class QWidget;

namespace rv::ui {

// The margins of window's frame (title bar and borders) as the window system gives them now: none
// before a window manager has framed the window, and none on a platform without frames.
QMargins frameMarginsOf(const QWidget* window);

// Moves the top-level window so that its frame, with the window at size, lies inside the available
// area of its screen, as far as it fits; a window already inside stays where it is.
void keepOnScreen(QWidget* window, QSize size);

// Once the window manager has framed window (after each time it shows), its frame is fitted to the
// available area of its screen: moved, and shrunk where it is larger. A window whose frame was
// already inside stays as it is.
void keepFrameOnScreen(QWidget* window);

// Places a main window before it first shows: where the user left it in the last run (the stored
// geometry); without one, centred on the primary screen. Either way never larger than the room the
// screen has for windows, nor off it, frame included (once the window is framed: keepFrameOnScreen).
void placeMainWindow(QWidget& window);

} // namespace rv::ui
