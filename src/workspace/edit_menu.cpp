#include "workspace/edit_menu.h"

namespace rv {

QString strokeStepName(std::uint32_t toolCode)
{
    switch (toolCode) {
    case 0:
        return QStringLiteral("Text");
    case 1:
        return QStringLiteral("Flood");
    case 2:
        return QStringLiteral("Spray");
    case 3:
        return QStringLiteral("Line");
    case 4:
        return QStringLiteral("Free hand");
    case 10:
        return QStringLiteral("Line gradate");
    case 11:
        return QStringLiteral("Free hand gradient");
    case 12:
        return QStringLiteral("Circular gradate");
    case 13:
        return QStringLiteral("Gradate inward");
    case 14:
        return QStringLiteral("Brush");
    case 15:
        return QStringLiteral("Color picker");
    default:
        return QStringLiteral("Drawing");
    }
}

QString undoActionText(const History& history)
{
    return history.canUndo() ? QStringLiteral("&Undo %1").arg(history.undoName()) : QStringLiteral("&Undo");
}

QString redoActionText(const History& history)
{
    return history.canRedo() ? QStringLiteral("&Redo %1").arg(history.redoName()) : QStringLiteral("&Redo");
}

} // namespace rv
