// Keeping windows inside the part of the screen that windows may take.
#pragma once

#include <QSize>

class QWidget;

namespace rv::ui {

// Moves the top-level window so that its frame, with the window at size, lies inside the available
// area of its screen, as far as it fits; a window already inside stays where it is.
void keepOnScreen(QWidget* window, QSize size);

} // namespace rv::ui
