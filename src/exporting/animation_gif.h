// One cycle of the palette spinning as an animated GIF.
#pragma once

#include "document/document.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace rv {

constexpr int kGifFrameDelay = 12; // hundredths of a second: the spin timer's 120 ms

// The GIF of the loaded document: N * smooth frames looping forever, each step of kGifFrameDelay
// split into smooth sub-frames (smooth_frames.h), frame p the picture as ComposeSmoothFrame shows it,
// enlarged scale times (1 to 4) by repeating pixels.
// Frame 0 is the whole picture. The screen's colour table holds its colours and, as far as they fit,
// those the later frames bring. Every later frame covers only the rectangle of pixels that changed
// since the frame before, in the screen's table when that holds its colours, else in a table of its
// own; the unchanged pixels inside it are transparent and the frame below stays (no disposal).
// Throws RejectedFile when a frame shows more than 256 colours (a picture whose own colours fill the
// palette, spinning colours it does not hold).
// A single frame has no loop block: there is nothing to repeat.
// progress is told after each frame (done of total) and stops the GIF by returning false: the
// result is then empty.
QByteArray SpinAnimationGif(const Document& doc, int scale, int smooth = 1,
                            const std::function<bool(int done, int total)>& progress = {});

// Writes that GIF to path, beside it first and renamed over it when complete; false, and nothing
// written, when progress stopped it. All or nothing: throws RejectedFile or PlatformError, and an
// existing file at path is then as it was.
bool ExportSpinAnimation(const Document& doc, const QString& path, int scale, int smooth = 1,
                         const std::function<bool(int done, int total)>& progress = {});

// True when every frame shows the same picture: the spin area is empty.
bool SpinAnimationIsStill(const Document& doc);
inline const QString kNothingMovesMessage = QStringLiteral("nothing moves: the picture has no spin area");

inline const QString kTooManyColorsMessage =
    QStringLiteral("Animation needs more than 256 colors in a frame. Save the picture and open it again");

} // namespace rv
