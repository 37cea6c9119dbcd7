// Noticing when a widget has first reached the screen, for start-up measurements.
#pragma once

#include <functional>

class QWidget;

namespace rv::ui {

// Calls done once, from the event loop, when widget's first paint has been handed to the window
// system (the paint and the flush of the window that follows it are over).
void afterFirstPaint(QWidget* widget, std::function<void()> done);

// The start-up probe: with the environment variable ROTAVUE_EXIT_AFTER_FIRST_PAINT set, the process
// ends at once (exit status 0, no clean-up) after widget's first paint, so that a launcher can time
// the start-up and read the peak resident memory from the process's own accounting. Without the
// variable this does nothing.
void exitAfterFirstPaintIfAsked(QWidget* widget);

} // namespace rv::ui
