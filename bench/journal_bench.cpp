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

// As BM_RecordStroke, with the journal on: its record is written as the step is recorded.
void BM_JournalStep(benchmark::State& state)
{
    QTemporaryDir dir;
    Document doc = test::makeDocument(32);
    History history;
    Journal journal;
    history.setObserver(&journal);
    journal.enable(dir.filePath(QStringLiteral("recovery")));
    history.reset(doc, true, {doc.FileName, QString()});
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        strokeNumber(doc, i++);
        state.ResumeTiming();
        history.record(doc, QStringLiteral("Free hand"));
    }
    history.setObserver(nullptr);
}
BENCHMARK(BM_JournalStep)->Unit(benchmark::kMicrosecond);

// A journal of 1,000 strokes read back: the document and its history rebuilt.
void BM_RecoverJournal1000(benchmark::State& state)
{
    QTemporaryDir dir;
    QString path;
    {
        Document doc = test::makeDocument(32);
        History history;
        Journal journal;
        history.setObserver(&journal);
        journal.enable(dir.filePath(QStringLiteral("recovery")));
        history.reset(doc, true, {doc.FileName, QString()});
        for (int i = 0; i < 1000; ++i) {
            strokeNumber(doc, i);
            history.record(doc, QStringLiteral("Free hand"));
        }
        path = journal.folder() + QStringLiteral("/journal");
        history.setObserver(nullptr);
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
