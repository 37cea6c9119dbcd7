// Writes the journal fuzzer's seed corpus: journals of every kind of event, made by the journal
// itself.
//   make_journal_seeds OUTPUT_DIR
#include "animation/spin_colors.h"
#include "recovery/journal.h"
#include "support/document_fixture.h"
#include "support/history_edits.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

using namespace rv;
using namespace rv::test;

namespace {

// The journal of the events edit makes on a small document.
QByteArray journalOf(const std::function<void(Document&, History&)>& edit)
{
    // The temporary folder lives until the return, so the journal file is read while it still
    // exists; the journal is attached and enabled before reset, so everything the history reports
    // from reset onward reaches it.
    QTemporaryDir dir;
    Document doc = makeDocument(4);
    History history;
    Journal journal;
    history.setObserver(&journal);
    journal.enable(dir.filePath(QStringLiteral("recovery")));
    history.reset(doc, true, {doc.FileName, QString()});
    edit(doc, history);
    QFile file(journal.folder() + QStringLiteral("/journal"));
    history.setObserver(nullptr);
    // A journal file that cannot be opened gives an empty seed rather than an error.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_journal_seeds OUTPUT_DIR\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    // The modulo keeps each stroke inside the 320x200 picture: i = 2 strokes from (18, 10) to (30,
    // 17), and the largest start, (299, 189), ends at (311, 196).
    auto step = [](Document& doc, History& history, int i) {
        strokeSpinArea(doc, {i * 9 % 300, i * 5 % 190}, {i * 9 % 300 + 12, i * 5 % 190 + 7});
        history.record(doc, QStringLiteral("Free hand"));
    };
    const std::pair<const char*, std::function<void(Document&, History&)>> seeds[] = {
        {"head", [](Document&, History&) {}},
        {"steps",
         [&](Document& doc, History& history) {
             for (int i = 0; i < 3; ++i)
                 step(doc, history, i);
         }},
        {"undo_redo",
         [&](Document& doc, History& history) {
             // Two steps, both undone, then one redone, so the journal ends with one step still
             // waiting to be redone.
             step(doc, history, 1);
             step(doc, history, 2);
             history.undo(doc);
             history.undo(doc);
             history.redo(doc);
         }},
        {"colours",
         [&](Document& doc, History& history) {
             // The count goes to 2 and then 6 as two recorded edits, and the undo brings it back
             // to 2.
             setCount(doc, 2);
             history.record(doc, QStringLiteral("Palette Edit"));
             setCount(doc, 6);
             history.record(doc, QStringLiteral("Palette Edit"));
             history.undo(doc);
         }},
        {"tidy_saved",
         [&](Document& doc, History& history) {
             // Layer 0 is filled and absorbed between steps, the save mark is set and then
             // forgotten under another path, so these events sit among ordinary steps.
             step(doc, history, 3);
             doc.SpinColorLayers[0]->fill(true);
             history.absorb(doc);
             history.markSaved(QStringLiteral("/tmp/saved.bmp"));
             step(doc, history, 4);
             history.forgetSavedState(QStringLiteral("/tmp/other.bmp"));
         }},
    };
    for (const auto& [name, edit] : seeds) {
        QFile file(out + QLatin1Char('/') + QLatin1String(name));
        // An empty journal writes zero bytes, which is not below zero, so only a failed open or
        // write stops the run with status 1.
        if (!file.open(QIODevice::WriteOnly) || file.write(journalOf(edit)) < 0) {
            std::fprintf(stderr, "make_journal_seeds: cannot write %s\n", name);
            return 1;
        }
    }
    return 0;
}
