// Export animation from the main window: one cycle of the spinning colours written as an animated
// GIF or WebP, whole cycles of it as an MP4 or WebM video, or the picture with its colour cycling as
// an ILBM or the cycling player's JSON.
#pragma once

#include "document/document.h"

#include <QString>

class QWidget;

namespace rv {
struct MainControls;
namespace ui {
class Dialogs;
}

// Asks the options (scale, smooth sub-frames, a video's length) and the file (starting from
// lastExported, which becomes the file chosen), writes the export with the hourglass over the picture
// and, when it takes longer than half a second, a progress dialog whose Cancel leaves no file, and
// says in HintPanel what was written; a refused name, a video at 1x or 3x, or a failure gets its
// box and writes nothing.
void exportAnimation(QWidget& window, const MainControls& controls, ui::Dialogs& dialogs, const Document& doc,
                     QString& lastExported);

} // namespace rv
