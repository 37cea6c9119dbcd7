// Journals made for tests and benchmarks: one a crashed window left, and hostile ones.
#pragma once

#include "document/history.h"
#include "recovery/journal.h"
#include "recovery/journal_format.h"
#include "support/document_fixture.h"
#include "support/history_edits.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <zlib.h>

namespace rv::test {

// A window's document and history, journalled in root, left as a crash leaves it once this goes.
struct JournalledWindow {
    Document doc = makeDocument(16);
    History history;
    Journal journal;
    explicit JournalledWindow(const QString& root, const QString& fileName = QStringLiteral("memory.bmp"))
    {
        doc.FileName = fileName;
        history.setObserver(&journal);
        journal.enable(root);
        history.reset(doc, true, {fileName, QString()});
    }
    ~JournalledWindow() { history.setObserver(nullptr); }
    void edit(int i = 0)
    {
        strokeSpinArea(doc, {10 + i, 10}, {60, 40 + i}, true);
        history.record(doc, QStringLiteral("Free hand"));
    }
    QString id() const { return QFileInfo(journal.folder()).fileName(); }
    QString path() const { return journal.folder() + QStringLiteral("/journal"); }
};

// The bytes of a journal of one unsaved step.
inline QByteArray unsavedJournal()
{
    QTemporaryDir scratch;
    JournalledWindow w(scratch.filePath(QStringLiteral("recovery")));
    w.edit();
    QFile f(w.path());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A packed picture as the journal keeps it that claims size bytes and inflates to two gigabytes of
// zeros: one block repeated, each of them inflating to a megabyte on its own.
inline QByteArray bomb(std::uint32_t size)
{
    z_stream z{};
    deflateInit(&z, 9);
    const QByteArray zeros(1 << 20, '\0');
    QByteArray first(1 << 16, '\0'), block(1 << 16, '\0');
    auto run = [&z, &zeros](QByteArray& out) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
        z.avail_in = uInt(zeros.size());
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = uInt(out.size());
        deflate(&z, Z_FULL_FLUSH);
        out.resize(out.size() - qsizetype(z.avail_out));
    };
    run(first);
    run(block);
    deflateEnd(&z);
    QByteArray packed(4, '\0');
    packed[0] = char(size >> 24), packed[1] = char(size >> 16), packed[2] = char(size >> 8), packed[3] = char(size);
    packed += first;
    for (int i = 1; i < 2048; ++i)
        packed += block;
    return packed;
}

// A journal whose head's view picture is a bomb.
inline QByteArray bombJournal()
{
    journal::Head head;
    head.time = QDateTime::currentMSecsSinceEpoch();
    head.origin.fileName = QStringLiteral("/pictures/bomb.bmp");
    head.viewPicture = bomb(kPixelCount + 256 * sizeof(ColorValue));
    Document doc = makeDocument(16);
    PartPatch pixels;
    pixels.part = kPixelsPart;
    pixels.rect = partBounds(kPixelsPart);
    pixels.after.assign(kPixelCount, 0);
    head.base = {pixels};
    head.baseScalars = scalarsOf(doc);
    return QByteArray(journal::kMagic, sizeof(journal::kMagic)) + journal::headRecord(head);
}

// A journal of one step that changes every pixel, undone and redone endlessly: bytes long.
inline QByteArray undoRedoJournal(qsizetype bytes)
{
    QTemporaryDir scratch;
    JournalledWindow w(scratch.filePath(QStringLiteral("recovery")));
    std::fill(w.doc.PixelBuffer->begin(), w.doc.PixelBuffer->end(), std::uint8_t(5));
    w.history.record(w.doc, QStringLiteral("Fill"));
    QFile f(w.path());
    QByteArray journal = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    journal::Event undo, redo;
    undo.type = journal::RecordType::Undo;
    redo.type = journal::RecordType::Redo;
    const QByteArray pair = journal::eventRecord(undo) + journal::eventRecord(redo);
    journal.reserve(bytes + pair.size());
    while (journal.size() < bytes)
        journal += pair;
    return journal;
}

} // namespace rv::test
