// Listing the recovery folder: a thousand journals left over, and one journal of any content or
// length. The listing reads each journal's head and walks its records without replaying them, so it
// costs the number of journals, not their length. peak_MB is the process's peak resident size so
// far (the benchmark's own share included).
#include "recovery/recovery.h"
#include "support/fixtures.h"
#include "support/journal_files.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace rv;

namespace {

double peakMegabytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

QString journalFolder(const QString& root, const QString& id)
{
    const QString folder = root + QLatin1Char('/') + id;
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(root).constData(), 0700);
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    return folder;
}

void BM_ListJournals1000(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("recovery"));
    const QByteArray journal = test::unsavedJournal();
    for (int i = 0; i < 1000; ++i)
        test::writeFile(journalFolder(root, QString::number(i)) + QStringLiteral("/journal"), journal);
    for (auto _ : state)
        benchmark::DoNotOptimize(listRecoverable(root));
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_ListJournals1000)->Unit(benchmark::kMillisecond);

// The hostile journals, by index: a decompression bomb, a FIFO, a link to /dev/zero, 3.6 MB and
// 51 MB of one large step undone and redone, 100 MB of random bytes.
const char* const kHostile[] = {"bomb",         "FIFO", "/dev/zero", "3.6 MB undo and redo", "51 MB undo and redo",
                                "100 MB random"};

void BM_ListHostileJournal(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("recovery"));
    const QString path = journalFolder(root, QStringLiteral("j")) + QStringLiteral("/journal");
    const QByteArray name = QFile::encodeName(path);
    switch (state.range(0)) {
    case 0:
        test::writeFile(path, test::bombJournal());
        break;
    case 1:
        ::mkfifo(name.constData(), 0600);
        break;
    case 2:
        if (::symlink("/dev/zero", name.constData()) != 0) state.SkipWithError("no link");
        break;
    case 3:
        test::writeFile(path, test::undoRedoJournal(3600 << 10));
        break;
    case 4:
        test::writeFile(path, test::undoRedoJournal(51 << 20));
        break;
    default: {
        QByteArray random(100 << 20, Qt::Uninitialized);
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
        test::writeFile(path, random);
    }
    }
    state.SetLabel(kHostile[state.range(0)]);
    const double before = peakMegabytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(listRecoverable(root));
    state.counters["peak_MB"] = peakMegabytes();
    state.counters["peak_rise_MB"] = peakMegabytes() - before;
}
BENCHMARK(BM_ListHostileJournal)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

} // namespace
