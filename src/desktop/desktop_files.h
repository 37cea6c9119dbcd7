// What the main window keeps between runs (the recent files, the last folder used, its geometry)
// and what it makes of a file dropped on it.
#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QMimeData;

namespace rv {

inline constexpr int kRecentFileCount = 8;

// files with path put first: an earlier entry of the same path moves up, and the list keeps at most
// kRecentFileCount entries.
QStringList withRecentFile(QStringList files, const QString& path);

// A settings file larger than this is neither read nor written: the values of a first run are used.
inline constexpr qint64 kMaxSettingsFileBytes = 1 << 20;
// Longer paths and window geometries in the settings file are not taken.
inline constexpr qsizetype kMaxStoredPathLength = 4096;
inline constexpr qsizetype kMaxStoredGeometryBytes = 4096;

// The stored settings, in the user's configuration folder (rotavue/rotavue.conf; when that name is
// taken by a folder, a FIFO, a device or a symbolic link, or the file is larger than
// kMaxSettingsFileBytes, nothing is read or kept). At most kRecentFileCount recent files, however
// many the file holds, each a path of at most kMaxStoredPathLength characters.
QStringList storedRecentFiles();
// Puts path (made absolute) first in the stored list of recent files; its folder becomes the last
// folder used.
void storeRecentFile(const QString& path);
void forgetRecentFile(const QString& path);

// The recent files of a window. A file noted before the window shows (the picture named on the
// command line) is written to the settings only later (storeNoted), once the window has first been
// painted: writing the settings file waits for the disk, longer than the rest of start-up.
class RecentFiles {
public:
    // path was opened or saved: it goes first. Written now, or kept until storeNoted when !writeNow.
    // A file noted earlier goes to the settings first, so that the order stays that of the notes.
    void note(const QString& path, bool writeNow);
    // Writes the file noted and not yet written, if any.
    void storeNoted();
    // path is gone: the noted file is written, then path leaves the list.
    void forget(const QString& path);
    // Those stored, and the one noted but not yet written.
    QStringList list() const;

private:
    QString noted_;
};

// Where a file dialog starts: its remembered name; while it has none, the folder of picture (an
// empty name for none); without a picture, the last folder a file was opened from or saved to, in
// this run or an earlier one.
QString fileDialogStart(const QString& remembered, const QString& picture);

// Empty when no file was opened or saved yet (or the stored one is longer than a path may be).
QString storedLastFolder();
// Empty when none is stored or the stored one is larger than a window's geometry is.
QByteArray storedWindowGeometry();
// What the window says once, at start-up, of a settings file it does not read for its size:
// "Settings ignored: rotavue.conf is larger than 1 MB." Empty for any other.
QString settingsNotice();
void storeWindowGeometry(const QByteArray& geometry);
// window moved and, where larger, shrunk to lie inside the available screen area.
QRect fittedToScreen(const QRect& window, const QRect& available);
// The same for a window whose frame (title bar and borders) has the margins frame around window:
// the window's place and size such that the whole frame lies inside available.
QRect fittedToScreen(const QRect& window, const QMargins& frame, const QRect& available);

// Where Save As starts for a picture imported from source and not saved yet: the source's name with
// ".bmp", in the source's folder when this user may write there, else in the user's pictures folder.
QString importedSaveName(const QString& source);

// The file Save As writes for the name the user chose, which is never one the editor cannot open
// again: a name with ".bmp" (any letter case) as it is; without an extension, with ".bmp" added;
// with another extension, with ".bmp" added if the user agrees (askFirst).
struct BitmapSaveName {
    QString path;
    bool askFirst = false;
};
BitmapSaveName bitmapSaveName(const QString& chosen);
// "Rotavue saves BMP pictures. Save as "NAME.png.bmp"?"
QString bitmapSaveQuestion(const QString& path);

// What the main window does with a dropped file.
enum class DroppedFileUse {
    Open,   // a 320x200 or 320x400 bitmap of 256 colours, or a .bmp no reader takes: opened as Open
            // opens it, with the same checks and messages
    Import, // any other file: imported as Import picture imports it (a file that is no picture gets
            // its message)
};
DroppedFileUse droppedFileUse(const QString& path);
// The one local file a drag carries; empty when it carries anything else (text, several files, a
// remote address, a folder).
QString droppedFile(const QMimeData& data);

} // namespace rv
