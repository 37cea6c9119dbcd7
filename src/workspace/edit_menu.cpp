/*
 * Builds the Undo and Redo captions, adding the history step's name only when there is a step to
 * take.
 */
#include "workspace/edit_menu.h"

namespace rv {

QString undoActionText(const History& history)
{
    return history.canUndo() ? QStringLiteral("&Undo %1").arg(history.undoName()) : QStringLiteral("&Undo");
}

QString redoActionText(const History& history)
{
    return history.canRedo() ? QStringLiteral("&Redo %1").arg(history.redoName()) : QStringLiteral("&Redo");
}

} // namespace rv
