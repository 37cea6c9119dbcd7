// The crash journal: what it adds to recording a step, and what reading one back costs.
#include "document/history.h"
#include "recovery/journal.h"
#include "recovery/recovery.h"
#include "support/document_fixture.h"

#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace rv;

namespace {

// Stroke i of a run: a free hand stroke of size 3, drawn or taken back, somewhere on the picture.
void strokeNumber(Document& doc, int i)
{
    QPainter p(&doc.SpinAreaLayer->image());
    p.setPen(QPen(i % 2 ? Qt::black : Qt::white, 3));
    const QPoint from((i / 2 * 37) % 300, (i / 2 * 11) % 180);
    p.drawLine(from, from + QPoint(20, 15));
}

// A picture whose history is journalled in a folder of dir, as the window journals its own.
struct JournalledPicture {
    Document doc = test::makeDocument(32);
    History history;
    Journal journal;
    explicit JournalledPicture(const QTemporaryDir& dir)
    {
        history.setObserver(&journal);
        journal.enable(dir.filePath(QStringLiteral("recovery")));
        history.reset(doc, true, {doc.FileName, QString()});
    }
    ~JournalledPicture() { history.setObserver(nullptr); }
};

// As BM_RecordStroke, with the journal on: its record is written as the step is recorded.
void BM_JournalStep(benchmark::State& state)
{
    QTemporaryDir dir;
    JournalledPicture picture(dir);
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        strokeNumber(picture.doc, i++);
        state.ResumeTiming();
        picture.history.record(picture.doc, QStringLiteral("Free hand"));
    }
}
BENCHMARK(BM_JournalStep)->Unit(benchmark::kMicrosecond);

// A journal of 1,000 strokes read back: the document and its history rebuilt.
void BM_RecoverJournal1000(benchmark::State& state)
{
    QTemporaryDir dir;
    QString path;
    {
        JournalledPicture picture(dir);
        for (int i = 0; i < 1000; ++i) {
            strokeNumber(picture.doc, i);
            picture.history.record(picture.doc, QStringLiteral("Free hand"));
        }
        path = picture.journal.folder() + QStringLiteral("/journal");
    }
    for (auto _ : state) {
        std::optional<RecoveredWork> work = readJournalFile(path);
        if (!work || work->history.undoCount() != 1000) state.SkipWithError("the journal did not give 1000 steps back");
        benchmark::DoNotOptimize(work);
    }
    state.counters["journal_bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_RecoverJournal1000)->Unit(benchmark::kMillisecond);

} // namespace
