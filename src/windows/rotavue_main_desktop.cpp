// What the main window shares with the desktop: the recent files, files dropped on the window, and
// the window's position and size between runs.
#include "rotavue_main.h"

#include "desktop/desktop_files.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <utility>

using namespace rv;

void TForm1::noteRecentFile(const QString& path)
{
    // One noted earlier goes to the settings first, so that the order stays that of the notes.
    storeNotedRecentFile();
    if (isVisible())
        storeRecentFile(path);
    else
        notedRecentFile = path;
    updateRecentMenu();
}

void TForm1::storeNotedRecentFile()
{
    if (!notedRecentFile.isEmpty()) storeRecentFile(std::exchange(notedRecentFile, QString()));
}

QStringList TForm1::recentFiles() const
{
    const QStringList stored = storedRecentFiles();
    return notedRecentFile.isEmpty() ? stored : withRecentFile(stored, QFileInfo(notedRecentFile).absoluteFilePath());
}

void TForm1::updateRecentMenu()
{
    controls.OpenRecent1->clear();
    const QStringList files = recentFiles();
    for (int i = 0; i < files.size(); ++i) {
        const QString& path = files.at(i);
        QString label = path;
        label.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* a = controls.OpenRecent1->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(label));
        a->setData(QLatin1Char('|') + path);
        connect(a, &QAction::triggered, this, [this, path] { OpenRecentClick(path); });
        connect(a, &QAction::hovered, this, [this, path] { controls.StatusPanel2->setText(path); });
    }
    // Locked with Open while the palette spins.
    controls.OpenRecent1->menuAction()->setEnabled(!files.isEmpty() && !doc.Spinning);
}

void TForm1::OpenRecentClick(const QString& path)
{
    if (doc.Spinning) return;
    // Anything but a regular file of that name is refused by the open, without waiting on it.
    if (!QFileInfo::exists(path)) {
        storeNotedRecentFile();
        forgetRecentFile(path);
        updateRecentMenu();
        dialogs->error(this,
                       QStringLiteral("%1 no longer exists. It has been removed from the recent files.").arg(path));
        return;
    }
    openChosenFile(path);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    if (!doc.Spinning && !droppedFile(*event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event)
{
    const QString path = droppedFile(*event->mimeData());
    if (doc.Spinning || path.isEmpty()) return;
    event->acceptProposedAction();
    switch (droppedFileUse(path)) {
    case DroppedFileUse::Open:
        openChosenFile(path);
        break;
    case DroppedFileUse::Import:
        importChosenFile(path);
        break;
    }
}

void TForm1::restoreWindowGeometry()
{
    const QByteArray geometry = storedWindowGeometry();
    if (geometry.isEmpty() || !restoreGeometry(geometry)) return;
    // The stored bytes are only a wish: the window never comes back larger than the screen, nor off it.
    const QRect fitted = fittedToScreen(this->geometry(), screen()->availableGeometry());
    if (fitted != this->geometry()) setGeometry(fitted);
}
