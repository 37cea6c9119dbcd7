// Reading journals back: a document and its whole history rebuilt from one, the journals in the
// recovery folder that no running program owns, and their cleanup.
#pragma once

#include "document/document.h"
#include "document/history.h"

#include <QDateTime>
#include <QImage>
#include <QLockFile>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace rv {

// The folder that holds one folder per journal: $XDG_DATA_HOME/rotavue/recovery on Linux.
QString recoveryFolder();

// In a journal's folder: the journal and the lock that says which process owns it.
inline constexpr char kJournalFileName[] = "journal";
inline constexpr char kJournalLockName[] = "lock";
// No journal is read when it is longer than this: a full history is far shorter.
inline constexpr qint64 kMaxJournalBytes = qint64(512) << 20;

// What a journal gives back: the picture data (with the view's picture and frame 0, ready to show)
// under its file name or import source, the history, and how much of the journal was good.
struct RecoveredWork {
    Document doc;
    History history;
    HistoryOrigin origin;
    QByteArray viewPicture;    // the packed picture the view shows, kept by the next journal
    qint64 lastChange = 0;     // milliseconds since the epoch, of the last good record
    std::size_t goodBytes = 0; // the magic and every good record
    bool whole = false;        // every byte of the journal was a good record
    // Whether the picture differs from what its file holds.
    bool unsaved() const { return !history.atSavedState(); }
};

// Rebuilds the document and its history from a journal's bytes, up to its last good record; nullopt
// when it has no good head (not a journal, damaged at its start). The history holds at most budget
// bytes of steps, as the one journalled did.
std::optional<RecoveredWork> readJournal(const char* data, std::size_t size,
                                         std::size_t budget = kDefaultHistoryBudget);
std::optional<RecoveredWork> readJournalFile(const QString& path, std::size_t budget = kDefaultHistoryBudget);

// A lock that marks a journal's folder as owned by this process; null when another running
// process owns it.
std::unique_ptr<QLockFile> lockJournal(const QString& folder);

// One journal in the recovery folder, not owned by a running program.
struct JournalInfo {
    QString id;     // its folder's name
    QString folder; // its folder
    bool damaged = false;
    bool unsaved = false;
    QString fileName, importedFrom;
    QDateTime lastChange;
    int steps = 0;
    QImage thumbnail; // the picture now as the window shows it, at half size
    // "name.bmp", or "imported from photo.jpg, not saved", or "damaged".
    QString title() const;
};

// The journals of root that no running program owns and that hold unsaved work or are damaged,
// the most recent change first. Old ones without unsaved work go first: no owner, no change for
// maxAgeDays days.
std::vector<JournalInfo> listRecoverable(const QString& root, int maxAgeDays = 30);
// Takes a journal from root for a window: its lock, held from now on, and what it holds. nullopt
// when it is owned, gone or damaged.
struct ClaimedJournal {
    std::unique_ptr<QLockFile> lock;
    QString folder;
    RecoveredWork work;
};
std::optional<ClaimedJournal> claimJournal(const QString& root, const QString& id);
// Deletes a journal no running program owns; false when one does or it could not be removed.
bool removeJournal(const QString& root, const QString& id);

} // namespace rv
