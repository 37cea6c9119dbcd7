// The pictures on the buttons, drawn in code.
#pragma once

#include <QIcon>

namespace rv::ui::glyphs {

QIcon open();
QIcon save();
QIcon zoomIn();
QIcon zoomOut();
QIcon play();  // play triangle; stop square when checked; greyed when disabled
QIcon refresh();
QIcon viewSpin();
QIcon viewPicture();
// Setup page: text, flood, spray, line, free hand.
QIcon setupTool(int index);
// Colouring page: line gradate, free hand gradient, circular gradate, gradate inward, brush, picker.
QIcon coloringTool(int index);

}  // namespace rv::ui::glyphs

namespace rv::ui::glyphs {
// The program's icon, a ring of spin colours around a play triangle, size x size pixels.
QImage appIconImage(int size);
// The same, size x size units at ratio device pixels to a unit.
QPixmap appIcon(int size, qreal ratio);
}
