#include "recovery/recovery.h"

#include "document/blank_document.h"
#include "document/loading.h"
#include "document/view.h"
#include "recovery/journal_format.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <algorithm>
#include <array>
#include <cstring>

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

// One event played on the document and its history as the program played it; false, with both as
// they were, for an event that does not fit them.
bool replay(RecoveredWork& work, const journal::Event& event)
{
    Document& doc = work.doc;
    switch (event.type) {
    case RecordType::Step:
    case RecordType::Absorb:
    case RecordType::AbsorbOnTop:
        if (!keepsPictureWhole(doc, event.patches, event.scalars)) return false;
        applyAfter(doc, event.patches, event.scalars);
        if (event.type == RecordType::Step)
            work.history.record(doc, event.name, true);
        else
            work.history.absorb(doc, event.type == RecordType::AbsorbOnTop ? History::RedoAfterAbsorb::OnTop
                                                                           : History::RedoAfterAbsorb::Restores);
        break;
    case RecordType::Undo:
        if (!work.history.undo(doc)) return false;
        break;
    case RecordType::Redo:
        if (!work.history.redo(doc)) return false;
        break;
    case RecordType::Saved:
        if (!event.fileName.isEmpty()) work.origin = {event.fileName, QString()};
        if (event.atState)
            work.history.markSaved(event.fileName);
        else
            work.history.forgetSavedState(event.fileName);
        break;
    default:
        return false;
    }
    work.lastChange = event.time;
    return true;
}

std::uint32_t readU32(const char* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

} // namespace

QString recoveryFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/rotavue/recovery");
}

std::optional<RecoveredWork> readJournal(const char* data, std::size_t size, std::size_t budget)
{
    if (size < sizeof(journal::kMagic) || std::memcmp(data, journal::kMagic, sizeof(journal::kMagic)) != 0)
        return std::nullopt;
    std::optional<RecoveredWork> work;
    std::size_t at = sizeof(journal::kMagic);
    while (size - at >= std::size_t(journal::kFrameBytes)) {
        const std::uint32_t length = readU32(data + at);
        if (length > journal::kMaxPayload || size - at - journal::kFrameBytes < length) break;
        const char* typed = data + at + 4;
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
        // (A fuzzer that had to match every checksum would never get past it to the records.)
        if (journal::crc32(typed, std::size_t(length) + 1) != readU32(typed + 1 + length)) break;
#endif
        const auto type = RecordType(std::uint8_t(*typed));
        const char* payload = typed + 1;
        if (!work) {
            // The head comes first, and only first.
            if (type != RecordType::Head) return std::nullopt;
            const std::optional<journal::Head> head = journal::parseHead(payload, length);
            if (!head) return std::nullopt;
            work.emplace();
            work->history = History(budget);
            if (!adoptHead(*work, *head)) return std::nullopt;
        } else {
            const std::optional<journal::Event> event =
                type == RecordType::Head ? std::nullopt : journal::parseEvent(type, payload, length);
            if (!event || !replay(*work, *event)) break;
        }
        at += journal::kFrameBytes + length;
    }
    if (!work) return std::nullopt;
    work->goodBytes = at;
    work->whole = at == size;
    Document& doc = work->doc;
    doc.FileName = work->origin.fileName;
    doc.ImportedFrom = work->origin.fileName.isEmpty() ? work->origin.importedFrom : QString();
    doc.PictureChanged = true;
    doc.BeginIndex = 0;
    doc.EndIndex = doc.SpinColorCount - 1;
    return work;
}

std::optional<RecoveredWork> readJournalFile(const QString& path, std::size_t budget)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxJournalBytes) return std::nullopt;
    const QByteArray bytes = file.readAll();
    return readJournal(bytes.constData(), std::size_t(bytes.size()), budget);
}

std::unique_ptr<QLockFile> lockJournal(const QString& folder)
{
    auto lock = std::make_unique<QLockFile>(folder + QLatin1Char('/') + QLatin1String(kJournalLockName));
    // Only a lock whose process is gone is stale, however old.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) return nullptr;
    return lock;
}

QString JournalInfo::title() const
{
    if (damaged) return QStringLiteral("damaged");
    if (!fileName.isEmpty()) return fileNamePart(fileName);
    return QStringLiteral("imported from %1, not saved").arg(fileNamePart(importedFrom));
}

namespace {

// The picture as the window shows it on the setup page, the spin area marked.
QImage thumbnailOf(const Document& doc)
{
    LayerBitmap picture;
    RedrawView(doc, picture, ViewOptions{}, 0, 0, kPictureWidth, kPictureHeight);
    return picture.image().scaled(kPictureWidth / 2, kPictureHeight / 2, Qt::IgnoreAspectRatio,
                                  Qt::SmoothTransformation);
}

bool isJournalId(const QString& id)
{
    return !id.isEmpty() && !id.startsWith(QLatin1Char('.')) && !id.contains(QLatin1Char('/'));
}

} // namespace

std::vector<JournalInfo> listRecoverable(const QString& root, int maxAgeDays)
{
    std::vector<JournalInfo> found;
    const QDateTime oldest = QDateTime::currentDateTime().addDays(-maxAgeDays);
    const QStringList ids = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& id : ids) {
        const QString folder = root + QLatin1Char('/') + id;
        const std::unique_ptr<QLockFile> lock = lockJournal(folder);
        if (!lock) continue;
        const QString path = folder + QLatin1Char('/') + QLatin1String(kJournalFileName);
        const QFileInfo file(path);
        JournalInfo info;
        info.id = id;
        info.folder = folder;
        info.lastChange = file.lastModified();
        if (const std::optional<RecoveredWork> work = readJournalFile(path)) {
            info.unsaved = work->unsaved();
            info.fileName = work->doc.FileName;
            info.importedFrom = work->doc.ImportedFrom;
            info.lastChange = QDateTime::fromMSecsSinceEpoch(work->lastChange);
            info.steps = int(work->history.undoCount());
            if (info.unsaved) info.thumbnail = thumbnailOf(work->doc);
        } else {
            info.damaged = file.exists();
        }
        if (info.unsaved || info.damaged) {
            found.push_back(std::move(info));
        } else if (info.lastChange < oldest ||
                   (!file.exists() && QFileInfo(folder).lastModified().secsTo(QDateTime::currentDateTime()) > 60)) {
            lock->unlock();
            QDir(folder).removeRecursively();
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const JournalInfo& a, const JournalInfo& b) { return a.lastChange > b.lastChange; });
    return found;
}

std::optional<ClaimedJournal> claimJournal(const QString& root, const QString& id)
{
    if (!isJournalId(id)) return std::nullopt;
    ClaimedJournal claimed;
    claimed.folder = root + QLatin1Char('/') + id;
    claimed.lock = lockJournal(claimed.folder);
    if (!claimed.lock) return std::nullopt;
    std::optional<RecoveredWork> work =
        readJournalFile(claimed.folder + QLatin1Char('/') + QLatin1String(kJournalFileName));
    if (!work) return std::nullopt;
    claimed.work = std::move(*work);
    return claimed;
}

bool removeJournal(const QString& root, const QString& id)
{
    if (!isJournalId(id)) return false;
    const QString folder = root + QLatin1Char('/') + id;
    if (!QFileInfo(folder).isDir()) return false;
    const std::unique_ptr<QLockFile> lock = lockJournal(folder);
    if (!lock) return false;
    lock->unlock();
    return QDir(folder).removeRecursively();
}

} // namespace rv
