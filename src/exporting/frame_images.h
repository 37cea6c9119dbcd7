// The frames of one spin cycle as separate pictures, for tools that take a numbered image sequence.
#pragma once

#include "document/document.h"

#include <QByteArray>
#include <QString>

namespace rv {

// "frame-00.png", "frame-01.png", ...
QString SpinFrameFileName(int phase);

// The picture as frame `frame` of the cycle shows it when each step has smooth sub-frames (at
// phase `frame` when smooth is 1), as a PNG of 24-bit colour, every pixel repeated scale times
// (1 to 4) across and down.
QByteArray SpinFramePng(const Document& doc, int frame, int scale = 1, int smooth = 1);

} // namespace rv
