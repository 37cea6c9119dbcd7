// A status panel as wide as the longest text it shows, in whatever font it has.
#pragma once

class QLabel;
class QString;

namespace rv::ui {

// Keeps label's width fixed at the width it needs to show text whole in its current font, and at
// least least pixels, now and after every change of its font. The text it shows is not changed.
void keepWideEnoughFor(QLabel* label, const QString& text, int least);

} // namespace rv::ui
