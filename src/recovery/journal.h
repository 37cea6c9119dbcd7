// The journal of one window's history: every event written to disk as it happens, so that a crash
// loses at most the stroke under the pointer.
//
// A record is appended on the calling thread with a plain write, so that a crash of the program
// loses nothing already written; a thread of its own makes it durable with fdatasync at most about
// a second later, so that a power cut loses at most about that. Nothing here waits for the disk.
#pragma once

#include "document/history.h"
#include "recovery/journal_format.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace rv {

struct ClaimedJournal;
class JournalLock;

class Journal : public HistoryObserver {
public:
    Journal();
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Journals every history reset from now on into a folder of its own in root, made anew with a
    // name nobody can guess; until then the journal does nothing. A root that is a link, or of
    // another user, is not written (the reason is kForeignRecoveryFolder, ...).
    void enable(const QString& root);
    bool enabled() const { return !root_.isEmpty(); }
    // Told once a document when the journal cannot be written: the reason, as the system says it.
    void onFailure(std::function<void(const QString& reason)> handler) { failed_ = std::move(handler); }

    // Goes on with a recovered journal for history, which was rebuilt from it: the journal is
    // rewritten from history at once.
    void adopt(ClaimedJournal&& claimed, const History& history);
    // Deletes the journal of the document now shown: nothing of it is left to recover.
    void discard();

    // The folder of the journal being written; empty for none.
    QString folder() const;
    // Bytes written to the journal since its last rewrite, the rewrite included.
    qint64 size() const { return size_; }

    void historyReset(const History& history, const PictureData& base, bool clean,
                      const HistoryOrigin& origin) override;
    void stepRecorded(const History& history, const HistoryStep& step) override;
    void stepUndone(const History& history) override;
    void stepRedone(const History& history) override;
    void changeAbsorbed(const History& history, const std::vector<PartPatch>& changes, const PictureScalars& now,
                        bool redoOnTop) override;
    void stateSaved(const History& history, const QString& fileName, bool atState) override;

private:
    class Syncer;

    void append(const QByteArray& record);
    // Writes the journal anew from the history, beside it, and renames it over it.
    void rewrite(const History& history);
    void fail(const QString& reason);
    void close();

    QString root_;
    std::function<void(const QString&)> failed_;
    std::unique_ptr<Syncer> syncer_;
    std::unique_ptr<JournalLock> lock_;
    QString folder_;
    int fd_ = -1;
    qint64 size_ = 0;
    qint64 headSize_ = 0;
    std::int64_t lastChange_ = 0;
    bool failedThisDocument_ = false;
    HistoryOrigin origin_; // its file name absolute
    std::optional<FileIdentity> seen_;
    QByteArray viewPicture_;
};

} // namespace rv
