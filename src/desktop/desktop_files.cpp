#include "desktop/desktop_files.h"

#include "document/spin_bitmap.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QSettings>
#include <QStandardPaths>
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

QString importedSaveName(const QString& source)
{
    const QFileInfo info(source);
    QString folder = info.absolutePath();
    if (!QFileInfo(folder).isWritable()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        if (folder.isEmpty()) folder = QDir::homePath();
    }
    return folder + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".bmp");
}

DroppedFileUse droppedFileUse(const QString& path)
{
    if (!hasBmpExtension(path)) return DroppedFileUse::Import;
    // Only the header is read here; Open or Import reads and checks the whole file.
    QImageReader reader(path, "bmp");
    const QSize size = reader.size();
    if (!size.isValid()) return DroppedFileUse::Open;
    const bool openable = size.width() == kPictureWidth
                          && (size.height() == kPictureHeight || size.height() == 2 * kPictureHeight)
                          && reader.imageFormat() == QImage::Format_Indexed8;
    return openable ? DroppedFileUse::Open : DroppedFileUse::Import;
}

QString droppedFile(const QMimeData& data)
{
    const QList<QUrl> urls = data.urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) return QString();
    const QString path = urls.front().toLocalFile();
    return QFileInfo(path).isFile() ? path : QString();
}

} // namespace rv
