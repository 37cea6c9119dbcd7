/*
 * Keeps the main window's settings in an INI file opened afresh for each read and write, and
 * refuses that file when its name holds anything but a regular file or it is too large, so that
 * every value then falls back to a first run's. The recent-file list is built with withRecentFile
 * and bounded again on reading, and RecentFiles can hold back one write until storeNoted.
 * Alongside these it fits window rectangles to a screen, picks Save As names, and decides whether
 * a dropped file is opened or imported.
 */
#include "desktop/desktop_files.h"

#include "document/spin_bitmap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>
#include <memory>
#include <sys/stat.h>
#include <utility>

namespace rv {

namespace {

const QString kRecentFilesKey = QStringLiteral("recentFiles");
const QString kLastFolderKey = QStringLiteral("lastFolder");
const QString kGeometryKey = QStringLiteral("window/geometry");

QString settingsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/rotavue/rotavue.conf");
}

enum class SettingsFile { Missing, Usable, NotRegular, TooLarge };

// lstat looks at the name itself, so a symbolic link counts as NotRegular rather than as its
// target; any failing lstat, a missing file among them, counts as Missing.
SettingsFile settingsFileState(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return SettingsFile::Missing;
    if (!S_ISREG(st.st_mode)) return SettingsFile::NotRegular;
    // With the limit at 1 << 20, a file of 1048576 bytes is usable and one of 1048577 bytes is
    // TooLarge.
    return st.st_size > kMaxSettingsFileBytes ? SettingsFile::TooLarge : SettingsFile::Usable;
}

// The settings file, or none when its name is taken by anything but a regular file (reading a FIFO
// would wait for a writer, writing would replace it, and a link leads anywhere) or the file is too
// large (QSettings reads a file whole, also before it writes a value). The values are then those of
// a first run, and nothing is kept.
std::unique_ptr<QSettings> settings()
{
    const QString path = settingsPath();
    const SettingsFile state = settingsFileState(path);
    // Missing is allowed through: the settings are then those of a first run, and the first value
    // written creates the file.
    if (state != SettingsFile::Missing && state != SettingsFile::Usable) return nullptr;
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

// A refused file gives a null QVariant, which turns into an empty list, string or byte array for
// the callers.
QVariant storedValue(const QString& key)
{
    const std::unique_ptr<QSettings> s = settings();
    return s ? s->value(key) : QVariant();
}

// The stored path, or an empty one where it is longer than a path is.
QString boundedPath(const QString& path)
{
    return path.size() <= kMaxStoredPathLength ? path : QString();
}

} // namespace

// Example: [a, b, c] with b gives [b, a, c]; a full list of 8 with a new path gets it first and
// drops the eighth. removeAll drops every copy of path, so it appears once.
QStringList withRecentFile(QStringList files, const QString& path)
{
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > kRecentFileCount)
        files.removeLast();
    return files;
}

void RecentFiles::note(const QString& path, bool writeNow)
{
    // The earlier note is written before this one, so the stored order stays that of the notes.
    storeNoted();
    if (writeNow)
        storeRecentFile(path);
    else
        noted_ = path;
}

void RecentFiles::storeNoted()
{
    // std::exchange empties noted_ before the write, so the same path is never written twice.
    if (!noted_.isEmpty()) storeRecentFile(std::exchange(noted_, QString()));
}

void RecentFiles::forget(const QString& path)
{
    storeNoted();
    forgetRecentFile(path);
}

QStringList RecentFiles::list() const
{
    const QStringList stored = storedRecentFiles();
    // The noted path is made absolute as storeRecentFile will make it, so the list shows what will
    // be stored; the settings are not changed here.
    return noted_.isEmpty() ? stored : withRecentFile(stored, QFileInfo(noted_).absoluteFilePath());
}

QString fileDialogStart(const QString& remembered, const QString& picture)
{
    if (!remembered.isEmpty()) return remembered;
    // A picture's own folder comes before the stored last folder.
    const QString folder = !picture.isEmpty() ? QFileInfo(picture).absolutePath() : storedLastFolder();
    // The folder gets a trailing '/', so the dialog is given a folder rather than a file name;
    // with no folder at all the result stays empty.
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/');
}

QStringList storedRecentFiles()
{
    // However many the file holds, and only paths.
    QStringList files;
    for (const QString& path : storedValue(kRecentFilesKey).toStringList()) {
        // The count stops at kRecentFileCount kept entries; paths over the length limit are
        // skipped and do not count toward it.
        if (files.size() == kRecentFileCount) break;
        if (!boundedPath(path).isEmpty()) files << path;
    }
    return files;
}

void storeRecentFile(const QString& path)
{
    const QFileInfo info(path);
    const std::unique_ptr<QSettings> s = settings();
    if (!s) return;
    // The list is read through its own QSettings before s writes it, and the file's folder becomes
    // the last folder in the same write.
    s->setValue(kRecentFilesKey, withRecentFile(storedRecentFiles(), info.absoluteFilePath()));
    s->setValue(kLastFolderKey, info.absolutePath());
}

void forgetRecentFile(const QString& path)
{
    const std::unique_ptr<QSettings> s = settings();
    if (!s) return;
    QStringList files = storedRecentFiles();
    files.removeAll(path);
    s->setValue(kRecentFilesKey, files);
}

QString storedLastFolder()
{
    return boundedPath(storedValue(kLastFolderKey).toString());
}

QByteArray storedWindowGeometry()
{
    const QByteArray geometry = storedValue(kGeometryKey).toByteArray();
    // A geometry over the limit is treated as none, so the window takes its default size.
    return geometry.size() <= kMaxStoredGeometryBytes ? geometry : QByteArray();
}

QString settingsNotice()
{
    const QString path = settingsPath();
    // Only a file too large gets a notice; a name taken by a folder, link or FIFO is ignored
    // silently.
    if (settingsFileState(path) != SettingsFile::TooLarge) return QString();
    return QStringLiteral("Settings ignored: %1 is larger than %2 MB.")
        .arg(QFileInfo(path).fileName())
        .arg(kMaxSettingsFileBytes >> 20);
}

void storeWindowGeometry(const QByteArray& geometry)
{
    if (const std::unique_ptr<QSettings> s = settings()) s->setValue(kGeometryKey, geometry);
}

// Example: window at (100, 50) of 2000x900 on an area at (0, 0) of 1920x1080 gives size 1920x900,
// x = clamp(100, 0, 0) = 0 and y = clamp(50, 0, 180) = 50. An invalid window or area is returned
// as it is.
QRect fittedToScreen(const QRect& window, const QRect& available)
{
    if (!window.isValid() || !available.isValid()) return window;
    const QSize size = window.size().boundedTo(available.size());
    const int x = std::clamp(window.x(), available.left(), available.left() + available.width() - size.width());
    const int y = std::clamp(window.y(), available.top(), available.top() + available.height() - size.height());
    return QRect(QPoint(x, y), size);
}

QRect fittedToScreen(const QRect& window, const QMargins& frame, const QRect& available)
{
    if (!window.isValid() || !available.isValid()) return window;
    // The frame is added so the whole outer rectangle is fitted, then taken off to give the
    // window's own place and size.
    return fittedToScreen(window.marginsAdded(frame), available).marginsRemoved(frame);
}

QString importedSaveName(const QString& source)
{
    const QFileInfo info(source);
    QString folder = info.absolutePath();
    // A folder this user may not write falls back to the pictures folder, and to the home folder
    // where the platform names none.
    if (!QFileInfo(folder).isWritable()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        if (folder.isEmpty()) folder = QDir::homePath();
    }
    // completeBaseName keeps all but the last suffix: "shot.v2.png" becomes "shot.v2.bmp".
    return folder + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".bmp");
}

BitmapSaveName bitmapSaveName(const QString& chosen)
{
    if (hasBmpExtension(chosen)) return {chosen, false};
    const QString name = QFileInfo(chosen).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A name ending in a dot gets the extension after that dot.
    if (dot < 0 || dot == name.size() - 1)
        return {chosen + (dot < 0 ? QStringLiteral(".bmp") : QStringLiteral("bmp")), false};
    return {chosen + QStringLiteral(".bmp"), true};
}

QString bitmapSaveQuestion(const QString& path)
{
    return QStringLiteral("Rotavue saves BMP pictures. Save as \"%1\"?").arg(QFileInfo(path).fileName());
}

DroppedFileUse droppedFileUse(const QString& path)
{
    if (!hasBmpExtension(path)) return DroppedFileUse::Import;
    // Only the header is read here; Open or Import reads and checks the whole file.
    QImageReader reader(path, "bmp");
    const QSize size = reader.size();
    // A header the reader cannot size goes to Open, so that Open's checks give the message.
    if (!size.isValid()) return DroppedFileUse::Open;
    const bool openable = size.width() == kPictureWidth
                          && (size.height() == kPictureHeight || size.height() == 2 * kPictureHeight)
                          && reader.imageFormat() == QImage::Format_Indexed8;
    return openable ? DroppedFileUse::Open : DroppedFileUse::Import;
}

QString droppedFile(const QMimeData& data)
{
    const QList<QUrl> urls = data.urls();
    // Exactly one URL, and a local one; several files or a remote address give an empty name.
    if (urls.size() != 1 || !urls.front().isLocalFile()) return QString();
    const QString path = urls.front().toLocalFile();
    // A folder or a name that does not exist gives an empty name.
    return QFileInfo(path).isFile() ? path : QString();
}

} // namespace rv
