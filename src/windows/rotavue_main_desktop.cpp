// What the main window shares with the desktop: the recent files and files dropped on the window.
#include "rotavue_main.h"

#include "desktop/desktop_files.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>

using namespace rv;

void TForm1::noteRecentFile(const QString& path)
{
    recent.note(path, isVisible());
    updateRecentMenu();
}

void TForm1::updateRecentMenu()
{
    // Locked with Open while the palette spins.
    showRecentFiles(controls, recent.list(), !session.editsLocked(),
                    [this](const QString& path) { OpenRecentClick(path); });
}

void TForm1::OpenRecentClick(const QString& path)
{
    // Anything but a regular file of that name is refused by the open, without waiting on it.
    if (!QFileInfo::exists(path)) {
        recent.forget(path);
        updateRecentMenu();
        dialogs->error(this,
                       QStringLiteral("%1 no longer exists. It has been removed from the recent files.").arg(path));
        return;
    }
    openChosenFile(path);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    if (!session.editsLocked() && !droppedFile(*event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event)
{
    const QString path = droppedFile(*event->mimeData());
    // dragEnterEvent refuses a drop while the palette spins.
    if (path.isEmpty()) return;
    event->acceptProposedAction();
    openOrImport(path, false);
}

void TForm1::openOrImport(const QString& path, bool nameFile)
{
    switch (droppedFileUse(path)) {
    case DroppedFileUse::Open:
        openChosenFile(path, nameFile);
        break;
    case DroppedFileUse::Import:
        importChosenFile(path, nameFile);
        break;
    }
}
