#include "recovery/recovery.h"

#include "document/blank_document.h"
#include "document/loading.h"
#include "document/view.h"
#include "recovery/journal_format.h"

#include "document/file_access.h"
#include "document/spin_bitmap.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>
#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rv {

namespace {

using journal::RecordType;

// Whether patches and the scalars after them leave a picture every part of the program can work
// on: the picture, the spin area and colour layers 0..N-1 there, no layer beyond N; a part that
// appears, whole.
bool keepsPictureWhole(const PictureData& pic, const std::vector<PartPatch>& patches, const PictureScalars& after)
{
    std::array<bool, kPictureParts> present{};
    present[kPixelsPart] = pic.PixelBuffer != nullptr;
    present[kPalettePart] = true;
    present[kSpinAreaPart] = pic.SpinAreaLayer != nullptr;
    for (int k = 0; k < kMaxSpinColors; ++k)
        present[kFirstLayerPart + k] = pic.SpinColorLayers[k] != nullptr;
    for (const PartPatch& p : patches) {
        const GridRect whole = partBounds(p.part);
        if (p.presentAfter && !present[p.part] &&
            (p.rect.top != 0 || p.rect.left != 0 || p.rect.rows != whole.rows || p.rect.width != whole.width))
            return false;
        present[p.part] = p.presentAfter;
    }
    if (!present[kPixelsPart] || !present[kSpinAreaPart]) return false;
    for (int k = 0; k < kMaxSpinColors; ++k)
        if (present[kFirstLayerPart + k] != (k < after.SpinColorCount)) return false;
    return true;
}

// A document made from a head: the base picture, fresh frames and the view's picture drawn.
bool adoptHead(RecoveredWork& work, const journal::Head& head)
{
    Document& doc = work.doc;
    std::vector<std::uint8_t> viewPixels;
    ColorValue viewPalette[256];
    if (!journal::unpackViewPicture(head.viewPicture, viewPixels, viewPalette)) return false;
    if (!keepsPictureWhole(doc, head.base, head.baseScalars)) return false;
    applyAfter(doc, head.base, head.baseScalars);
    freshLayers(doc, doc.SpinColorCount, false);
    Document view;
    view.PixelBuffer = std::make_unique<std::vector<std::uint8_t>>(std::move(viewPixels));
    std::copy(viewPalette, viewPalette + 256, view.PaletteTable.begin() + kMaxSpinColors);
    RenderInputImage(view, *doc.InputImage);
    work.viewPicture = head.viewPicture;
    work.origin = head.origin;
    work.history.reset(doc, head.clean, head.origin);
    work.lastChange = head.time;
    return true;
}

// Undo and redo move whole steps: at most this many bytes of steps are moved in one replay, so that
// a journal of endless undo and redo pairs ends within the hostile-input budget.
constexpr std::size_t kMaxReplayMoves = std::size_t(2) << 30;
// A listing walks at most this many records of a journal, and counts the steps of those: a long
// run of small records (undo and redo) costs no more to list than this, some 25 ms. A journal only
// grows this long by half a million undos and redos without a step between them.
constexpr std::size_t kMaxListedRecords = std::size_t(1) << 19;
// A picture file whose identity is taken is at most this long: a bitmap is far shorter.
constexpr qint64 kMaxIdentityBytes = qint64(64) << 20;

// Plays a journal's events on a document and its history as the program played them. An undo is
// held back until the next event needs it, so that an undo and the redo after it cost nothing.
class Replay {
public:
    explicit Replay(RecoveredWork& work) : work_(work) {}

    // false, with both as they were as far as the good events go, for an event that does not fit.
    bool play(const journal::Event& event)
    {
        RecoveredWork& w = work_;
        if (event.type == RecordType::Undo) {
            if (w.history.undoCount() <= heldUndos_) return false;
            ++heldUndos_;
        } else if (event.type == RecordType::Redo && heldUndos_ > 0) {
            --heldUndos_;
        } else {
            if (!flush()) return false;
            switch (event.type) {
            case RecordType::Step:
            case RecordType::Absorb:
            case RecordType::AbsorbOnTop:
                if (!keepsPictureWhole(w.doc, event.patches, event.scalars)) return false;
                applyAfter(w.doc, event.patches, event.scalars);
                if (event.type == RecordType::Step)
                    w.history.record(w.doc, event.name, true);
                else
                    w.history.absorb(w.doc, event.type == RecordType::AbsorbOnTop ? History::RedoAfterAbsorb::OnTop
                                                                                  : History::RedoAfterAbsorb::Restores);
                break;
            case RecordType::Redo:
                if (!w.history.canRedo() || !charge(w.history.redoSteps().back())) return false;
                w.history.redo(w.doc);
                break;
            case RecordType::Saved:
                if (!event.fileName.isEmpty()) w.origin = {event.fileName, QString()};
                if (event.seen || !event.fileName.isEmpty()) w.seen = event.seen;
                if (event.atState)
                    w.history.markSaved(event.fileName);
                else
                    w.history.forgetSavedState(event.fileName);
                break;
            default:
                return false;
            }
        }
        w.lastChange = event.time;
        return true;
    }
    // Plays the undos held back; false when the work allowed runs out first.
    bool flush()
    {
        for (; heldUndos_ > 0; --heldUndos_)
            if (!charge(work_.history.undoSteps().back()) || !work_.history.undo(work_.doc)) return false;
        return true;
    }

private:
    bool charge(const HistoryStep& step)
    {
        moved_ += step.bytes() + 1;
        return moved_ <= kMaxReplayMoves;
    }

    RecoveredWork& work_;
    std::size_t heldUndos_ = 0;
    std::size_t moved_ = 0;
};

std::uint32_t readU32(const char* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// The bytes of a journal in memory.
class MemorySource {
public:
    MemorySource(const char* data, std::size_t size) : data_(data), size_(size) {}
    const char* peek(std::size_t n) const { return size_ - at_ < n ? nullptr : data_ + at_; }
    const char* read(std::size_t n)
    {
        const char* p = peek(n);
        if (p) at_ += n;
        return p;
    }
    bool skip(std::size_t n) { return read(n) != nullptr; }
    std::size_t position() const { return at_; }
    std::size_t size() const { return size_; }

private:
    const char* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// The bytes of a journal file, read as they are needed through a window of the file, up to
// kMaxJournalBytes: no more than one record is in memory at once.
class FileSource {
public:
    FileSource(int fd, qint64 size) : fd_(fd), size_(size), end_(std::min(size, kMaxJournalBytes)) {}
    const char* read(std::size_t n)
    {
        const char* p = peek(n);
        if (p) at_ += qint64(n);
        return p;
    }
    // The next n bytes, read into the window when they are not in it yet, without moving past them.
    const char* peek(std::size_t n)
    {
        if (qint64(n) > end_ - at_) return nullptr;
        if (at_ < bufferAt_ || at_ + qint64(n) > bufferAt_ + qint64(buffer_.size())) {
            const std::size_t want = std::size_t(std::min(std::max<qint64>(qint64(n), kWindow), end_ - at_));
            buffer_.resize(want);
            std::size_t got = 0;
            while (got < want) {
                const ssize_t r = ::pread(fd_, buffer_.data() + got, want - got, at_ + qint64(got));
                if (r < 0 && errno == EINTR) continue;
                if (r <= 0) break;
                got += std::size_t(r);
            }
            buffer_.resize(got);
            bufferAt_ = at_;
            if (got < n) return nullptr;
        }
        return buffer_.data() + (at_ - bufferAt_);
    }
    bool skip(std::size_t n)
    {
        if (qint64(n) > end_ - at_) return false;
        at_ += qint64(n);
        return true;
    }
    std::size_t position() const { return std::size_t(at_); }
    std::size_t size() const { return std::size_t(size_); }

private:
    static constexpr qint64 kWindow = 64 << 10;
    int fd_;
    qint64 size_;
    qint64 end_;
    qint64 at_ = 0;
    qint64 bufferAt_ = 0;
    std::vector<char> buffer_;
};

struct Frame {
    RecordType type{};
    std::uint32_t length = 0;
    const char* payload = nullptr; // null when skipped
};

// typeAndPayload: the record's type byte and the length bytes of payload after it.
bool checksumHolds([[maybe_unused]] const char* typeAndPayload, [[maybe_unused]] std::uint32_t length,
                   [[maybe_unused]] std::uint32_t stored)
{
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    // (A fuzzer that had to match every checksum would never get past it to the records.)
    return true;
#else
    return journal::crc32(typeAndPayload, std::size_t(length) + 1) == stored;
#endif
}

bool isChange(RecordType type)
{
    return type == RecordType::Step || type == RecordType::Absorb || type == RecordType::AbsorbOnTop;
}

// The next record, its payload read and its checksum checked; with passChanges, a step's or an
// absorb's payload is read only as far as its time and the rest passed over unchecked. false at the
// end or at a record that cannot be one.
template <typename Source> bool nextFrame(Source& source, Frame& frame, bool passChanges = false)
{
    const char* head = source.peek(5);
    if (!head) return false;
    frame.length = readU32(head);
    frame.type = RecordType(std::uint8_t(head[4]));
    if (frame.length > journal::kMaxPayload) return false;
    if (passChanges && isChange(frame.type)) {
        if (frame.length < 8) return false;
        const char* start = source.read(5 + 8);
        frame.payload = start ? start + 5 : nullptr;
        return frame.payload && source.skip(frame.length - 8 + 4);
    }
    // The whole record at once, so that its type and payload are checked in one piece.
    const char* record = source.read(5 + std::size_t(frame.length) + 4);
    if (!record) return false;
    frame.payload = record + 5;
    return checksumHolds(record + 4, frame.length, readU32(frame.payload + frame.length));
}

template <typename Source> bool hasMagic(Source& source)
{
    const char* magic = source.read(sizeof(journal::kMagic));
    return magic && std::memcmp(magic, journal::kMagic, sizeof(journal::kMagic)) == 0;
}

template <typename Source> std::optional<RecoveredWork> readRecords(Source& source, std::size_t budget)
{
    if (!hasMagic(source)) return std::nullopt;
    Frame frame;
    // The head comes first, and only first.
    if (!nextFrame(source, frame) || frame.type != RecordType::Head) return std::nullopt;
    const std::optional<journal::Head> head = journal::parseHead(frame.payload, frame.length);
    if (!head) return std::nullopt;
    std::optional<RecoveredWork> work(std::in_place);
    work->history = History(budget);
    if (!adoptHead(*work, *head)) return std::nullopt;
    work->seen = head->seen;
    std::size_t good = source.position();
    {
        Replay replay(*work);
        while (nextFrame(source, frame)) {
            const std::optional<journal::Event> event =
                frame.type == RecordType::Head ? std::nullopt
                                               : journal::parseEvent(frame.type, frame.payload, frame.length);
            if (!event || !replay.play(*event)) break;
            good = source.position();
        }
        if (!replay.flush()) return std::nullopt;
    }
    work->goodBytes = good;
    work->whole = good == source.size();
    Document& doc = work->doc;
    doc.FileName = work->origin.fileName;
    doc.ImportedFrom = work->origin.fileName.isEmpty() ? work->origin.importedFrom : QString();
    return work;
}

// What a listing shows of a journal, from its head and the frames of its records: the events
// counted, not played.
struct Summary {
    HistoryOrigin origin;
    std::int64_t lastChange = 0;
    std::int64_t steps = 0; // that can be undone
    std::int64_t redoable = 0;
    std::int64_t saved = -1; // the steps undoable at the saved state; -1 for none
    bool partial = false;    // more records follow than a listing walks
    // A journal walked in part may hold unsaved work: it is offered, and never cleaned up as saved.
    bool unsaved() const { return partial || saved != steps; }
};

template <typename Source> std::optional<Summary> summarize(Source& source)
{
    if (!hasMagic(source)) return std::nullopt;
    Frame frame;
    if (!nextFrame(source, frame) || frame.type != RecordType::Head) return std::nullopt;
    const std::optional<journal::HeadSummary> head = journal::parseHeadSummary(frame.payload, frame.length);
    if (!head) return std::nullopt;
    Summary s;
    s.origin = head->origin;
    s.lastChange = head->time;
    s.saved = head->clean ? 0 : -1;
    for (std::size_t records = 0; nextFrame(source, frame, true); ++records) {
        if (records == kMaxListedRecords) {
            s.partial = true;
            break;
        }
        if (frame.length < 8) break;
        std::int64_t time;
        std::memcpy(&time, frame.payload, 8);
        bool fits = true;
        switch (frame.type) {
        case RecordType::Step:
            if (s.saved > s.steps) s.saved = -1; // a saved state among the redo steps is gone
            ++s.steps;
            s.redoable = 0;
            break;
        case RecordType::Absorb:
        case RecordType::AbsorbOnTop:
            break;
        case RecordType::Undo:
            fits = frame.length == 8 && s.steps > 0;
            if (fits) --s.steps, ++s.redoable;
            break;
        case RecordType::Redo:
            fits = frame.length == 8 && s.redoable > 0;
            if (fits) ++s.steps, --s.redoable;
            break;
        case RecordType::Saved:
            if (const std::optional<journal::Event> saved =
                    journal::parseEvent(frame.type, frame.payload, frame.length)) {
                if (!saved->fileName.isEmpty()) s.origin = {saved->fileName, QString()};
                s.saved = saved->atState ? s.steps : -1;
            } else {
                fits = false;
            }
            break;
        default:
            fits = false;
        }
        if (!fits) break;
        s.lastChange = time;
    }
    return s;
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A descriptor that closes itself.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// Opens a folder of this user's, never through a link, and makes it private when others may
// write it. errno tells why not, EPERM for a folder of another user.
int openOwnFolder(const QByteArray& path)
{
    Fd fd(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) return -1;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return -1;
    if (st.st_uid != ::geteuid()) {
        errno = EPERM;
        return -1;
    }
    if ((st.st_mode & 077) != 0 && ::fchmod(fd.get(), 0700) != 0) return -1;
    return fd.release();
}

bool isJournalId(const QString& id)
{
    return !id.isEmpty() && !id.startsWith(QLatin1Char('.')) && !id.contains(QLatin1Char('/'));
}

// The picture as the window shows it on the setup page, the spin area marked.
QImage thumbnailOf(const Document& doc)
{
    LayerBitmap picture;
    RedrawView(doc, picture, ViewOptions{}, 0, 0, kPictureWidth, kPictureHeight);
    return picture.image().scaled(kPictureWidth / 2, kPictureHeight / 2, Qt::IgnoreAspectRatio,
                                  Qt::SmoothTransformation);
}

QString folderOf(const QString& path)
{
    return path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
}

QDateTime fromNanoseconds(const struct timespec& t)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000);
}

enum class Cleanup { No, Yes };

std::vector<JournalInfo> scanRecoveryFolder(const QString& root, Cleanup cleanup, int maxAgeDays)
{
    std::vector<JournalInfo> found;
    if (!prepareRecoveryFolder(root, false).isEmpty()) return found;
    Fd rootFd(openOwnFolder(localFileName(root)));
    if (rootFd.get() < 0) return found;
    const int listFd = ::dup(rootFd.get());
    DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!dir) {
        if (listFd >= 0) ::close(listFd);
        return found;
    }
    std::vector<QByteArray> names;
    while (const dirent* entry = ::readdir(dir))
        if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
    ::closedir(dir);
    std::sort(names.begin(), names.end());

    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime oldest = now.addDays(-maxAgeDays);
    for (const QByteArray& name : names) {
        struct stat st {};
        if (::fstatat(rootFd.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode) ||
            st.st_uid != ::geteuid())
            continue;
        JournalInfo info;
        info.id = fileNameFromLocal(name);
        info.folder = root + QLatin1Char('/') + info.id;
        const QString path = info.folder + QLatin1Char('/') + QLatin1String(kJournalFileName);
        struct stat file {};
        const bool hasJournal = ::lstat(localFileName(path).constData(), &file) == 0;
        // A folder without a journal: its program may be starting, or it is debris.
        const bool debris = !hasJournal && fromNanoseconds(st.st_mtim).secsTo(now) > kDebrisAgeSeconds;
        if (!hasJournal && (cleanup == Cleanup::No || !debris)) continue;
        // Listing only looks at the lock; cleaning holds it while it deletes.
        std::unique_ptr<JournalLock> lock;
        if (cleanup == Cleanup::Yes ? !(lock = JournalLock::take(info.folder)) : JournalLock::held(info.folder))
            continue;
        if (!hasJournal) {
            removeJournalFolder(info.folder);
            continue;
        }
        info.lastChange = fromNanoseconds(file.st_mtim);
        std::optional<Summary> summary;
        try {
            Fd fd(openInputFile(path, LastLink::Refuse));
            FileSource source(fd.get(), qint64(file.st_size));
            summary = summarize(source);
        } catch (const FileFailure&) {
        }
        if (summary) {
            info.unsaved = summary->unsaved();
            info.fileName = summary->origin.fileName;
            info.importedFrom = summary->origin.fileName.isEmpty() ? summary->origin.importedFrom : QString();
            info.pictureFolder = folderOf(info.fileName.isEmpty() ? info.importedFrom : info.fileName);
            info.lastChange = QDateTime::fromMSecsSinceEpoch(summary->lastChange);
            info.steps = int(std::min<std::int64_t>(summary->steps, INT_MAX));
            info.stepsCounted = !summary->partial;
        } else {
            info.damaged = true;
        }
        const bool old = info.lastChange < oldest;
        if (cleanup == Cleanup::Yes && old && !info.unsaved) {
            removeJournalFolder(info.folder);
            continue;
        }
        if (info.unsaved || info.damaged) found.push_back(std::move(info));
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const JournalInfo& a, const JournalInfo& b) { return a.lastChange > b.lastChange; });
    return found;
}

} // namespace

QString recoveryFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/rotavue/recovery");
}

QString prepareRecoveryFolder(const QString& root, bool create)
{
    const QByteArray path = localFileName(root);
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0) {
        if (errno != ENOENT || !create) return errno == ENOENT ? QString() : systemReason(errno);
        if (!QDir().mkpath(QFileInfo(root).path())) return systemReason(errno ? errno : EACCES);
        if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return systemReason(errno);
        if (::lstat(path.constData(), &st) != 0) return systemReason(errno);
    }
    if (S_ISLNK(st.st_mode)) return kLinkedRecoveryFolder;
    if (!S_ISDIR(st.st_mode)) return kNotARecoveryFolder;
    const Fd fd(openOwnFolder(path));
    if (fd.get() < 0) return errno == EPERM ? kForeignRecoveryFolder : systemReason(errno);
    return {};
}

bool isJournalFolder(const QString& folder)
{
    const Fd fd(openOwnFolder(localFileName(folder)));
    return fd.get() >= 0;
}

QString journalFolderOf(const QString& root, const QString& id)
{
    return root + QLatin1Char('/') + id;
}

std::optional<FileIdentity> fileIdentity(const QString& path)
{
    try {
        QFile file;
        openInputFile(file, path);
        struct stat st {};
        if (::fstat(file.handle(), &st) != 0 || st.st_size > kMaxIdentityBytes) return std::nullopt;
        FileIdentity id;
        id.size = qint64(st.st_size);
        id.modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (!hash.addData(&file)) return std::nullopt;
        id.hash = hash.result();
        return id;
    } catch (const FileFailure&) {
        return std::nullopt;
    }
}

bool RecoveredWork::fileUnchanged() const
{
    return !origin.fileName.isEmpty() && hasBmpExtension(origin.fileName) && seen &&
           fileIdentity(origin.fileName) == seen;
}

std::optional<RecoveredWork> readJournal(const char* data, std::size_t size, std::size_t budget)
{
    MemorySource source(data, size);
    return readRecords(source, budget);
}

std::optional<RecoveredWork> readJournalFile(const QString& path, std::size_t budget)
{
    try {
        const Fd fd(openInputFile(path, LastLink::Refuse));
        struct stat st {};
        if (::fstat(fd.get(), &st) != 0) return std::nullopt;
        FileSource source(fd.get(), qint64(st.st_size));
        return readRecords(source, budget);
    } catch (const FileFailure&) {
        return std::nullopt;
    }
}

std::unique_ptr<JournalLock> JournalLock::take(const QString& folder, bool fresh)
{
    if (!isJournalFolder(folder)) return nullptr;
    const QByteArray path = localFileName(folder + QLatin1Char('/') + QLatin1String(kJournalLockName));
    Fd fd(::open(path.constData(),
                 O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (fresh ? O_EXCL : 0), 0600));
    struct stat st {
    }, named{};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return nullptr;
    if ((st.st_mode & 077) != 0 && ::fchmod(fd.get(), 0600) != 0) return nullptr;
    // The owner alive holds it locked; a lock nobody holds is stale, whatever it says.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return nullptr;
    // Still the lock of the folder, not one deleted meanwhile with the folder's journal.
    if (::lstat(path.constData(), &named) != 0 || named.st_dev != st.st_dev || named.st_ino != st.st_ino)
        return nullptr;
    // Who holds it, for a person who looks (the layout other programs' locks use too).
    const QByteArray owner =
        QByteArray::number(qint64(::getpid())) + "\nrotavue\n" + QSysInfo::machineHostName().toUtf8() + '\n';
    if (::ftruncate(fd.get(), 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd.get(), owner.constData(), std::size_t(owner.size()), 0);
    }
    return std::unique_ptr<JournalLock>(new JournalLock(fd.release()));
}

bool JournalLock::held(const QString& folder)
{
    if (!isJournalFolder(folder)) return true;
    const QByteArray path = localFileName(folder + QLatin1Char('/') + QLatin1String(kJournalLockName));
    const Fd fd(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) return errno != ENOENT;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return true;
    return ::flock(fd.get(), LOCK_SH | LOCK_NB) != 0;
}

JournalLock::~JournalLock()
{
    ::close(fd_);
}

QString JournalInfo::stepsText() const
{
    if (!stepsCounted) return QStringLiteral("too many steps to count");
    return steps == 1 ? QStringLiteral("1 step") : QStringLiteral("%1 steps").arg(steps);
}

QString JournalInfo::title() const
{
    if (damaged) return QStringLiteral("damaged");
    if (!fileName.isEmpty()) return fileNamePart(fileName);
    return QStringLiteral("imported from %1, not saved").arg(fileNamePart(importedFrom));
}

std::vector<JournalInfo> listRecoverable(const QString& root)
{
    return scanRecoveryFolder(root, Cleanup::No, 0);
}

std::vector<JournalInfo> cleanAndListRecoverable(const QString& root, int maxAgeDays)
{
    return scanRecoveryFolder(root, Cleanup::Yes, maxAgeDays);
}

QImage journalThumbnail(const JournalInfo& info)
{
    if (info.damaged || !isJournalFolder(info.folder)) return {};
    const std::optional<RecoveredWork> work =
        readJournalFile(info.folder + QLatin1Char('/') + QLatin1String(kJournalFileName));
    return work ? thumbnailOf(work->doc) : QImage();
}

std::optional<ClaimedJournal> claimJournal(const QString& root, const QString& id)
{
    if (!isJournalId(id) || !prepareRecoveryFolder(root, false).isEmpty()) return std::nullopt;
    ClaimedJournal claimed;
    claimed.folder = journalFolderOf(root, id);
    claimed.lock = JournalLock::take(claimed.folder);
    if (!claimed.lock) return std::nullopt;
    std::optional<RecoveredWork> work =
        readJournalFile(claimed.folder + QLatin1Char('/') + QLatin1String(kJournalFileName));
    if (!work) return std::nullopt;
    claimed.work = std::move(*work);
    return claimed;
}

bool removeJournal(const QString& root, const QString& id)
{
    if (!isJournalId(id) || !prepareRecoveryFolder(root, false).isEmpty()) return false;
    const QString folder = journalFolderOf(root, id);
    const std::unique_ptr<JournalLock> lock = JournalLock::take(folder);
    return lock && removeJournalFolder(folder);
}

bool isInsideRecoveryFolder(const QString& path, const QString& root)
{
    const QString home = QFileInfo(root).canonicalFilePath();
    if (home.isEmpty()) return false;
    auto within = [&home](const QString& canonical) {
        return !canonical.isEmpty() && (canonical == home || canonical.startsWith(home + QLatin1Char('/')));
    };
    const QFileInfo file(path);
    if (within(QFileInfo(file.absolutePath()).canonicalFilePath()) || within(file.canonicalFilePath())) return true;
    // Another name of a journal's file: a hard link elsewhere.
    struct stat st {};
    if (::stat(localFileName(path).constData(), &st) != 0 || st.st_nlink < 2) return false;
    for (const JournalInfo& info : listRecoverable(root))
        for (const char* name : {kJournalFileName, kJournalNewName, kJournalLockName})
            if (isSameFile(path, info.folder + QLatin1Char('/') + QLatin1String(name))) return true;
    return false;
}

QString printableJournalId(const QString& id)
{
    QString text;
    const QByteArray bytes = localFileName(id);
    const QString back = fileNameFromLocal(bytes);
    for (qsizetype i = 0; i < back.size(); ++i) {
        const char32_t c = back.at(i).isHighSurrogate() && i + 1 < back.size()
                               ? QChar::surrogateToUcs4(back.at(i), back.at(i + 1))
                               : char32_t(back.at(i).unicode());
        const qsizetype units = c > 0xFFFF ? 2 : 1;
        const QString one = back.mid(i, units);
        i += units - 1;
        if (c == U'\\') {
            text += QStringLiteral("\\\\");
        } else if ((c >= 0xDC80 && c <= 0xDCFF) || !QChar::isPrint(c) || (QChar::isSpace(c) && c != U' ')) {
            for (const char byte : localFileName(one))
                text += QStringLiteral("\\x%1").arg(unsigned(std::uint8_t(byte)), 2, 16, QLatin1Char('0'));
        } else {
            text += one;
        }
    }
    return text;
}

QString journalIdFromPrintable(const QString& text)
{
    QByteArray bytes;
    const QByteArray raw = localFileName(text);
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\' && i + 1 < raw.size() && raw[i + 1] == '\\') {
            bytes += '\\';
            ++i;
        } else if (raw[i] == '\\' && i + 3 < raw.size() && raw[i + 1] == 'x') {
            bool ok = false;
            const int byte = raw.mid(i + 2, 2).toInt(&ok, 16);
            if (!ok) return {};
            bytes += char(byte);
            i += 3;
        } else {
            bytes += raw[i];
        }
    }
    return fileNameFromLocal(bytes);
}

bool removeJournalFolder(const QString& folder)
{
    const QByteArray path = localFileName(folder);
    {
        const Fd dir(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
        if (dir.get() < 0) return false;
        // A link among them goes itself, never what it points at; a folder under one of these names
        // stays, and so does the folder holding it.
        for (const char* name : {kJournalFileName, kJournalNewName, kJournalLockName}) {
            struct stat st {};
            if (::fstatat(dir.get(), name, &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode))
                ::unlinkat(dir.get(), name, 0);
        }
    }
    return ::rmdir(path.constData()) == 0;
}

} // namespace rv
