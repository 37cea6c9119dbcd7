/*
 * Keeps one document's history on disk as it changes. historyReset or adopt makes or takes a
 * locked folder, and rewrite then writes the whole history there to a fresh file that is renamed
 * over the journal. Each later step, undo, redo, absorbed change or save is appended as one
 * record, and a recorded step that leaves the file past twice its head plus the history's bytes
 * makes it rewritten. A Syncer thread holds a duplicate descriptor and syncs at most about once a
 * second, so writers never wait for the disk; any failure closes the file and is reported once per
 * document.
 */
#include "recovery/journal.h"

#include "document/file_access.h"
#include "recovery/journal_format.h"
#include "recovery/recovery.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace rv {

using journal::RecordType;

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

std::int64_t now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// Makes a new journal's folder in root, only its owner may enter, named after when it started and
// a part nobody can guess; never one that is there already. Empty, with errno, when it cannot.
QString makeJournalFolder(const QString& root)
{
    // mkdtemp replaces the six X with characters of its own and makes the folder with mode 0700,
    // so the UTC time prefix only orders the names.
    QByteArray name = localFileName(root + QLatin1Char('/') +
                                    QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-")) +
                                    QStringLiteral("XXXXXX"));
    // mkdtemp rewrites the buffer in place and returns null with errno set when the folder cannot
    // be made.
    if (!::mkdtemp(name.data())) return {};
    return fileNameFromLocal(name);
}

QString absolute(const QString& path)
{
    return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
}

// Opens a file of the journal's to write, created anew: a file or a link of that name that is
// there goes first, and one planted meanwhile makes it fail.
int createFresh(const QString& path)
{
    const QByteArray name = localFileName(path);
    // A missing file is fine. Removing any other file first lets O_EXCL create it anew, and O_EXCL
    // with O_NOFOLLOW fails on anything put there between the two calls.
    if (::unlink(name.constData()) != 0 && errno != ENOENT) return -1;
    return ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        // write may take fewer bytes than asked; the loop goes on from where it stopped and
        // retries a call cut short by a signal.
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

// Every part of pic present, whole.
std::vector<PartPatch> wholeParts(const PictureData& pic)
{
    std::vector<PartPatch> parts;
    auto add = [&parts](int part, const void* bytes) {
        // A part the picture lacks is left out, so a layer that does not exist gives no patch.
        if (!bytes) return;
        PartPatch p;
        p.part = part;
        p.rect = partBounds(part);
        const auto* b = static_cast<const std::uint8_t*>(bytes);
        p.after.assign(b, b + std::size_t(p.rect.rows) * p.rect.width);
        parts.push_back(std::move(p));
    };
    add(kPixelsPart, pic.PixelBuffer ? pic.PixelBuffer->data() : nullptr);
    add(kPalettePart, pic.PaletteTable.data());
    add(kSpinAreaPart, pic.SpinAreaLayer ? pic.SpinAreaLayer->words() : nullptr);
    for (int k = 0; k < kMaxSpinColors; ++k)
        add(kFirstLayerPart + k, pic.SpinColorLayers[k] ? pic.SpinColorLayers[k]->words() : nullptr);
    return parts;
}

} // namespace

// Makes what was written durable, on a thread of its own, at most about once a second.
class Journal::Syncer {
public:
    // thread_ is the last member, so the mutex, condition and flags are constructed before run
    // starts using them.
    Syncer() : thread_([this] { run(); }) {}
    ~Syncer()
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
        // After join no sync is running, so the current and retired copies are closed here without
        // the lock.
        if (fd_ >= 0) ::close(fd_);
        for (int fd : retired_)
            ::close(fd);
    }

    // From now on the file of fd (and, once, the folder that names it) is the one to sync.
    void watch(int fd, const QString& folder)
    {
        // The syncer works on its own duplicate, so the journal may close or replace its
        // descriptor while a sync runs; -1 stops all syncing.
        const int copy = fd >= 0 ? ::fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1;
        std::lock_guard lock(mutex_);
        // The previous copy may be in an fdatasync right now, outside the lock, so it is closed
        // only once no sync is busy.
        if (fd_ >= 0) retired_.push_back(fd_);
        fd_ = copy;
        folder_ = localFileName(folder);
        pending_ = copy >= 0;
        if (!busy_) closeRetired();
        wake_.notify_all();
    }
    void poke()
    {
        {
            std::lock_guard lock(mutex_);
            pending_ = true;
        }
        wake_.notify_all();
    }

private:
    void closeRetired()
    {
        for (int fd : retired_)
            ::close(fd);
        retired_.clear();
    }
    void run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || pending_; });
            if (stop_) return;
            pending_ = false;
            const int fd = fd_;
            // The folder is taken only once: later pokes sync only the file, while the first sync
            // after watch also makes the journal's new name durable.
            const QByteArray folder = std::exchange(folder_, QByteArray());
            busy_ = true;
            lock.unlock();
            // The lock is let go first, so watch and poke never wait on the disk.
            if (fd >= 0) ::fdatasync(fd);
            if (!folder.isEmpty()) {
                const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                if (dir >= 0) {
                    ::fsync(dir);
                    ::close(dir);
                }
            }
            lock.lock();
            busy_ = false;
            closeRetired();
            // At most one sync a second: what comes meanwhile waits for the next.
            wake_.wait_for(lock, std::chrono::seconds(1), [this] { return stop_; });
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    int fd_ = -1;
    std::vector<int> retired_;
    QByteArray folder_;
    bool pending_ = false, busy_ = false, stop_ = false;
    std::thread thread_;
};

Journal::Journal() = default;

Journal::~Journal()
{
    close();
}

void Journal::enable(const QString& root)
{
    root_ = root;
    if (!syncer_) syncer_ = std::make_unique<Syncer>();
}

QString Journal::folder() const
{
    return fd_ >= 0 ? folder_ : QString();
}

void Journal::close()
{
    // The syncer drops its copy before this descriptor goes.
    if (syncer_) syncer_->watch(-1, QString());
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    lock_.reset();
}

void Journal::discard()
{
    const QString folder = folder_;
    close();
    if (!folder.isEmpty()) removeJournalFolder(folder);
    folder_.clear();
}

void Journal::fail(const QString& reason)
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (syncer_) syncer_->watch(-1, QString());
    // The file is closed on every failure, but the handler hears only of the first one in a
    // document.
    if (failedThisDocument_) return;
    failedThisDocument_ = true;
    if (failed_) failed_(reason);
}

void Journal::historyReset(const History& history, const PictureData& base, bool, const HistoryOrigin& origin)
{
    if (!enabled()) return;
    // Whatever journal the previous document had is deleted before a new folder is made.
    discard();
    failedThisDocument_ = false;
    origin_ = {absolute(origin.fileName), origin.importedFrom};
    seen_ = origin_.fileName.isEmpty() ? std::nullopt : fileIdentity(origin_.fileName);
    viewPicture_ = journal::packViewPicture(base);
    // A non-empty reason means the root is not to be written.
    if (const QString refused = prepareRecoveryFolder(root_, true); !refused.isEmpty()) return fail(refused);
    const QString folder = makeJournalFolder(root_);
    if (folder.isEmpty()) return fail(systemReason(errno));
    auto lock = JournalLock::take(folder, true);
    if (!lock) {
        const int error = errno;
        removeJournalFolder(folder);
        // errno is saved before the folder is removed, which may change it; EACCES is reported
        // when it gave none.
        return fail(systemReason(error ? error : EACCES));
    }
    folder_ = folder;
    lock_ = std::move(lock);
    lastChange_ = now();
    rewrite(history);
}

void Journal::adopt(ClaimedJournal&& claimed, const History& history)
{
    discard();
    failedThisDocument_ = false;
    origin_ = claimed.work.origin;
    seen_ = claimed.work.seen;
    viewPicture_ = claimed.work.viewPicture;
    folder_ = claimed.folder;
    lock_ = std::move(claimed.lock);
    lastChange_ = claimed.work.lastChange;
    rewrite(history);
}

void Journal::append(const QByteArray& record)
{
    if (fd_ < 0) return;
    if (!writeAll(fd_, record.constData(), std::size_t(record.size()))) {
        const int error = errno;
        // A torn record is dropped when read; cut it off all the same, so that nothing follows it.
        [[maybe_unused]] const int cut = ::ftruncate(fd_, size_);
        return fail(systemReason(error));
    }
    size_ += record.size();
    syncer_->poke();
}

void Journal::rewrite(const History& history)
{
    // There is nothing to write without a folder held under its lock, as after a failed reset.
    if (folder_.isEmpty() || !lock_) return;
    const std::int64_t time = lastChange_;
    QByteArray bytes(journal::kMagic, sizeof(journal::kMagic));
    journal::Head head;
    head.time = time;
    head.clean = history.savedAfter(nullptr);
    head.origin = origin_;
    head.seen = seen_;
    head.viewPicture = viewPicture_;
    {
        PictureData base;
        history.baseState(base);
        head.base = wholeParts(base);
        head.baseScalars = scalarsOf(base);
    }
    bytes += journal::headRecord(head);
    const qint64 headSize = bytes.size();
    journal::Event saved;
    saved.type = RecordType::Saved;
    saved.time = time;
    saved.fileName = origin_.fileName;
    saved.seen = seen_;
    auto addStep = [&](const HistoryStep& step) {
        bytes += journal::changeRecord(RecordType::Step, time, step.name, step.patches, step.after);
        // A Saved event goes right after the step the history marks as saved, carrying the current
        // file name and identity.
        if (history.savedAfter(&step)) bytes += journal::eventRecord(saved);
    };
    // Undo steps, then redo steps from the back of redoSteps, all go in as Step records; one Undo
    // record per redo step follows.
    for (const HistoryStep& step : history.undoSteps())
        addStep(step);
    const auto& redo = history.redoSteps();
    for (auto step = redo.rbegin(); step != redo.rend(); ++step)
        addStep(*step);
    journal::Event undo;
    undo.type = RecordType::Undo;
    undo.time = time;
    const QByteArray undoRecord = journal::eventRecord(undo);
    for (std::size_t i = 0; i < redo.size(); ++i)
        bytes += undoRecord;

    // Written beside the old file and renamed over it, so the folder holds one whole journal or
    // the other.
    const QString path = folder_ + QLatin1Char('/') + QLatin1String(kJournalFileName);
    const QString fresh = path + QStringLiteral(".new");
    const int fd = createFresh(fresh);
    if (fd < 0) return fail(systemReason(errno));
    if (!writeAll(fd, bytes.constData(), std::size_t(bytes.size())) ||
        ::rename(localFileName(fresh).constData(), localFileName(path).constData()) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(localFileName(fresh).constData());
        return fail(systemReason(error));
    }
    // The old descriptor goes only once the new file has taken its name.
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    size_ = bytes.size();
    headSize_ = headSize;
    // Passing the folder also syncs the directory, making the rename durable.
    syncer_->watch(fd_, folder_);
}

void Journal::stepRecorded(const History& history, const HistoryStep& step)
{
    if (fd_ < 0) return;
    append(journal::changeRecord(RecordType::Step, lastChange_ = now(), step.name, step.patches, step.after));
    // Steps the history no longer keeps, and steps undone and replaced, are still in the journal.
    if (fd_ >= 0 && size_ > 2 * (headSize_ + qint64(history.bytes()))) rewrite(history);
}

void Journal::stepUndone(const History&)
{
    journal::Event e;
    e.type = RecordType::Undo;
    e.time = lastChange_ = now();
    if (fd_ >= 0) append(journal::eventRecord(e));
}

void Journal::stepRedone(const History&)
{
    journal::Event e;
    e.type = RecordType::Redo;
    e.time = lastChange_ = now();
    if (fd_ >= 0) append(journal::eventRecord(e));
}

void Journal::changeAbsorbed(const History&, const std::vector<PartPatch>& changes, const PictureScalars& scalars,
                             bool redoOnTop)
{
    if (fd_ >= 0)
        append(journal::changeRecord(redoOnTop ? RecordType::AbsorbOnTop : RecordType::Absorb, lastChange_ = now(),
                                     QString(), changes, scalars));
}

void Journal::stateSaved(const History& history, const QString& fileName, bool atState)
{
    if (!fileName.isEmpty()) {
        // A save under a name makes that file, absolute, the origin and refreshes its identity
        // from disk.
        origin_ = {absolute(fileName), QString()};
        seen_ = fileIdentity(origin_.fileName);
    }
    if (fd_ < 0) return;
    lastChange_ = now();
    // A save at the current state writes the whole journal anew, its head and Saved markers taken
    // from the history.
    if (atState) return rewrite(history);
    journal::Event e;
    e.type = RecordType::Saved;
    e.time = lastChange_;
    e.atState = false;
    e.fileName = fileName.isEmpty() ? QString() : origin_.fileName;
    e.seen = seen_;
    append(journal::eventRecord(e));
}

} // namespace rv
