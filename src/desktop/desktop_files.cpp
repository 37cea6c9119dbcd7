#include "desktop/desktop_files.h"

#include "document/spin_bitmap.h"

#include <QFileInfo>
#include <QMimeData>
#include <QSettings>
#include <QUrl>

namespace rv {

namespace {

const QString kRecentFilesKey = QStringLiteral("recentFiles");
const QString kLastFolderKey = QStringLiteral("lastFolder");
const QString kGeometryKey = QStringLiteral("window/geometry");

QSettings settings()
{
    return QSettings(QStringLiteral("rotavue"), QStringLiteral("rotavue"));
}

} // namespace

QStringList withRecentFile(QStringList files, const QString& path)
{
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > kRecentFileCount)
        files.removeLast();
    return files;
}

QStringList storedRecentFiles()
{
    return settings().value(kRecentFilesKey).toStringList();
}

void storeRecentFile(const QString& path)
{
    const QFileInfo info(path);
    QSettings s = settings();
    s.setValue(kRecentFilesKey, withRecentFile(s.value(kRecentFilesKey).toStringList(), info.absoluteFilePath()));
    s.setValue(kLastFolderKey, info.absolutePath());
}

void forgetRecentFile(const QString& path)
{
    QSettings s = settings();
    QStringList files = s.value(kRecentFilesKey).toStringList();
    files.removeAll(path);
    s.setValue(kRecentFilesKey, files);
}

QString storedLastFolder()
{
    return settings().value(kLastFolderKey).toString();
}

QByteArray storedWindowGeometry()
{
    return settings().value(kGeometryKey).toByteArray();
}

void storeWindowGeometry(const QByteArray& geometry)
{
    settings().setValue(kGeometryKey, geometry);
}

DroppedFileUse droppedFileUse(const QString& path)
{
    return hasBmpExtension(path) ? DroppedFileUse::Open : DroppedFileUse::Refused;
}

QString droppedFile(const QMimeData& data)
{
    const QList<QUrl> urls = data.urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) return QString();
    const QString path = urls.front().toLocalFile();
    return QFileInfo(path).isFile() ? path : QString();
}

} // namespace rv
