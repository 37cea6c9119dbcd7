// Reading journals back: a document and its whole history rebuilt from one, the journals in the
// recovery folder that no running program owns, and their cleanup.
//
// Nothing in the recovery folder is trusted. No symbolic link there is followed, only the names
// the program makes are ever deleted (a journal's folder, its journal, journal.new and lock), a
// folder of another user is neither used nor read, and every read is bounded in memory and time.
#pragma once

#include "document/document.h"
#include "document/history.h"
#include "recovery/journal_format.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace rv {

// The folder that holds one folder per journal: $XDG_DATA_HOME/rotavue/recovery on Linux.
QString recoveryFolder();

// In a journal's folder: the journal, the journal being rewritten and the lock that says which
// process owns it. Nothing else there is ever written or deleted.
inline constexpr char kJournalFileName[] = "journal";
inline constexpr char kJournalNewName[] = "journal.new";
inline constexpr char kJournalLockName[] = "lock";
// No journal is read beyond this: a full history is far shorter; what follows is dropped as a torn
// tail is.
inline constexpr qint64 kMaxJournalBytes = qint64(512) << 20;
// A journal's folder without a journal is left alone this long: its program may be starting.
inline constexpr int kDebrisAgeSeconds = 3600;

// Why no journal is written (the end of "Unsaved work is not being backed up: REASON.").
inline const QString kForeignRecoveryFolder = QStringLiteral("the recovery folder belongs to another user");
inline const QString kLinkedRecoveryFolder = QStringLiteral("the recovery folder is a symbolic link");
inline const QString kNotARecoveryFolder = QStringLiteral("the recovery folder is not a folder");

// Makes root usable: created private (0700) with its parents when missing and create is set, set
// back to 0700 when it is the user's own and others may write it. The reason it cannot be used (one
// of the above, or the system's), or empty.
QString prepareRecoveryFolder(const QString& root, bool create);

// A journal's folder as a journal of this user may be kept in: a real folder (not a link), the
// user's own, private (set back to 0700 when group or others may write it).
bool isJournalFolder(const QString& folder);

// A name in root as the system holds it (fileNameFromLocal of its bytes) and its folder.
QString journalFolderOf(const QString& root, const QString& id);

// The identity of the regular file at path now; nullopt for none (missing, a FIFO, a folder, too
// long to be a picture).
std::optional<FileIdentity> fileIdentity(const QString& path);

// What a journal gives back: the picture data (with the view's picture and frame 0, ready to show)
// under its file name or import source, the history, and how much of the journal was good.
struct RecoveredWork {
    Document doc;
    History history;
    HistoryOrigin origin;
    QByteArray viewPicture;           // the packed picture the view shows, kept by the next journal
    std::optional<FileIdentity> seen; // the file as the last load or save left it
    qint64 lastChange = 0;            // milliseconds since the epoch, of the last good record
    std::size_t goodBytes = 0;        // the magic and every good record
    bool whole = false;               // every byte of the journal was a good record
    // Whether the picture differs from what its file holds.
    bool unsaved() const { return !history.atSavedState(); }
    // Whether a save may write over the journal's file without asking for a name: it is a bitmap's
    // name and the file there is the one the journal last saw.
    bool fileUnchanged() const;
};

// Rebuilds the document and its history from a journal's bytes, up to its last good record; nullopt
// when it has no good head (not a journal, damaged at its start). The history holds at most budget
// bytes of steps, as the one journalled did. Undo and redo replay at most a bounded amount of work;
// records beyond it are dropped as a torn tail.
std::optional<RecoveredWork> readJournal(const char* data, std::size_t size,
                                         std::size_t budget = kDefaultHistoryBudget);
// The same from a file, read record by record (never a link, a FIFO or a device).
std::optional<RecoveredWork> readJournalFile(const QString& path, std::size_t budget = kDefaultHistoryBudget);

// A lock that marks a journal's folder as owned by a running process: the lock file, 0600, held
// locked (flock) for as long as this lives. Whatever the file holds (nothing, another host's name),
// a lock no running process holds is stale.
class JournalLock {
public:
    // Null when a running process owns the folder, or it is no folder of this user's journals.
    // fresh: the folder was just made, and a lock there already is planted.
    static std::unique_ptr<JournalLock> take(const QString& folder, bool fresh = false);
    // Whether a running process holds the lock of folder, or the folder is no folder of this user's
    // journals; looks without writing anything.
    static bool held(const QString& folder);
    ~JournalLock();
    JournalLock(const JournalLock&) = delete;
    JournalLock& operator=(const JournalLock&) = delete;

private:
    explicit JournalLock(int fd) : fd_(fd) {}
    int fd_;
};

// One journal in the recovery folder, not owned by a running program.
struct JournalInfo {
    QString id;     // its folder's name (fileNameFromLocal of its bytes)
    QString folder; // its folder
    bool damaged = false;
    bool unsaved = false;
    QString fileName, importedFrom; // absolute, when the journal was written so
    QString pictureFolder;          // the folder of fileName, or of importedFrom
    QDateTime lastChange;           // of a damaged journal, when it was last written
    int steps = 0;                  // the steps that can be undone, as the journal counts them
    bool stepsCounted = true;       // false for a journal too long for a listing to walk it all
    // "name.bmp", or "imported from photo.jpg, not saved", or "damaged".
    QString title() const;
    // "1 step", "12 steps", or "too many steps to count".
    QString stepsText() const;
};

// The journals of root that no running program owns and that hold unsaved work or are damaged,
// the most recent change first. Reads each journal's head and walks its records without replaying
// them, and deletes nothing.
std::vector<JournalInfo> listRecoverable(const QString& root);
// At a window's start: deletes what is left over, then lists as listRecoverable does. Left over:
// a journal without unsaved work, or a damaged one, without a change for maxAgeDays days; a
// journal's folder without a journal after kDebrisAgeSeconds.
std::vector<JournalInfo> cleanAndListRecoverable(const QString& root, int maxAgeDays = 30);
// The picture of a listed journal now, as the window shows it, at half size; null when it cannot
// be read. It replays the journal: for what a window shows only.
QImage journalThumbnail(const JournalInfo& info);

// Takes a journal from root for a window: its lock, held from now on, and what it holds. nullopt
// when it is owned, gone or damaged.
struct ClaimedJournal {
    std::unique_ptr<JournalLock> lock;
    QString folder;
    RecoveredWork work;
};
std::optional<ClaimedJournal> claimJournal(const QString& root, const QString& id);
// Deletes a journal no running program owns; false when one does or it could not be removed.
bool removeJournal(const QString& root, const QString& id);
// Whether writing path would write into root: its folder is root or inside it, through any link,
// or path is (a link to, another name of) a file there.
bool isInsideRecoveryFolder(const QString& path, const QString& root);
// A journal's id as a line of text may show it: a backslash doubled, and every byte of a name that
// is not printable text (a newline, a byte of no UTF-8 character) as \xNN; and back.
QString printableJournalId(const QString& id);
QString journalIdFromPrintable(const QString& text);

// Deletes the names the program makes in folder and then folder itself, never following a link;
// false when something was left.
bool removeJournalFolder(const QString& folder);

} // namespace rv
