// The Edit menu's texts: the steps of the history named after what made them.
#pragma once

#include "document/history.h"

#include <QString>

namespace rv {

inline QString paletteEditStepName()
{
    return QStringLiteral("Palette Edit");
}

// "&Undo Flood", or "&Undo" with nothing to undo; the same for redo.
QString undoActionText(const History& history);
QString redoActionText(const History& history);

inline QString undoHint()
{
    return QStringLiteral("|Undo the last change to the picture.");
}
inline QString redoHint()
{
    return QStringLiteral("|Redo the last change undone.");
}

} // namespace rv
