// The recovery folder as something anybody may have changed: links, FIFOs, devices, bombs, torn
// and endless journals, stray locks, folders others may write, names that are no text. The
// command line (recover --list, recover ID -o), the window's start (cleanup and listing) and
// Discard each run on every layout in a child process under an address-space and a time limit,
// and nothing outside the folder changes.
#include "commands/commands.h"
#include "document/feedback.h"
#include "document/file_access.h"
#include "document/history.h"
#include "recovery/journal.h"
#include "recovery/journal_format.h"
#include "recovery/recovery.h"
#include "session/edit_session.h"
#include "support/document_fixture.h"
#include "support/fixtures.h"
#include "support/history_edits.h"
#include "support/journal_files.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <functional>
#include <map>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

using namespace rv;
using namespace rv::test;

namespace {

// Gives the name's bytes as localFileName yields them, so that names which are not UTF-8 reach the
// raw system calls below unchanged.
QByteArray bytesOf(const QString& path)
{
    return localFileName(path);
}

// A folder and a file by the bytes of their names, which need not be UTF-8.
void makeFolder(const QString& path, mode_t mode = 0700)
{
    // mkdir's mode is reduced by the umask and leaves a folder that already exists as it is, so
    // chmod sets the asked mode in both cases. mkpath makes only the parents.
    QDir().mkpath(QFileInfo(path).path());
    ::mkdir(bytesOf(path).constData(), mode);
    ::chmod(bytesOf(path).constData(), mode);
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    // O_TRUNC replaces what an existing file held, while 0600 applies only when the file is
    // created. If the ASSERT fails, it returns from this function and nothing is written.
    const int fd = ::open(bytesOf(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0) << path.toStdString();
    EXPECT_EQ(::write(fd, bytes.constData(), std::size_t(bytes.size())), ssize_t(bytes.size()));
    ::close(fd);
}

void setAge(const QString& path, qint64 seconds)
{
    // Both access and modification time are set to now minus seconds; for example, 86400 dates the
    // path one day back. lutimes changes a symbolic link's own times, not those of what it points
    // at.
    const timeval now{::time(nullptr) - seconds, 0};
    const timeval times[2] = {now, now};
    ::lutimes(bytesOf(path).constData(), times);
}

// What a folder tree holds, link targets and modes included, compared whole.
std::map<QString, QByteArray> snapshot(const QString& folder)
{
    // Keyed by path, so comparing two maps reveals added or removed entries as well as changed
    // ones.
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // lstat does not follow links, so a link shows as a link, and the mode in the state also
        // catches changes of type or permission.
        struct stat st {};
        ::lstat(bytesOf(path).constData(), &st);
        QByteArray state = QByteArray::number(st.st_mode) + ' ';
        if (S_ISLNK(st.st_mode)) {
            state += it.fileInfo().symLinkTarget().toUtf8();
        } else if (S_ISREG(st.st_mode)) {
            QFile f(path);
            // Only the first MiB (1 << 20 bytes) is hashed; directories and other types contribute
            // their mode alone.
            if (f.open(QIODevice::ReadOnly))
                state += QCryptographicHash::hash(f.read(1 << 20), QCryptographicHash::Md5);
        }
        files[path] = state;
    }
    return files;
}

struct ChildRun {
    int status = -1; // the exit status; -1 when it crashed, ran out of memory or time
    // The child's standard output, read as UTF-8 even when the child did not exit normally.
    QString out;
};

// Runs body in a child process with the data folder dataHome, at most 1 GB of address space and
// seconds of time, its standard output kept.
ChildRun inChild(const QString& dataHome, unsigned seconds, const std::function<int()>& body)
{
    // Lies in the scene's temporary folder beside data, so it is inside neither the recovery
    // folder nor the outside folder that is snapshotted.
    const QString outPath = dataHome + QStringLiteral("/../child-out");
    // The body runs in a forked copy, so its gtest assertions never reach the parent's results;
    // only its return value and output count.
    const pid_t child = ::fork();
    if (child == 0) {
#if !defined(__SANITIZE_ADDRESS__)
        // The soft and hard limits are both 1 GiB. The limit is skipped under AddressSanitizer,
        // whose shadow memory reserves far more address space than that.
        const rlimit limit{std::size_t(1) << 30, std::size_t(1) << 30};
        ::setrlimit(RLIMIT_AS, &limit);
#endif
        ::alarm(seconds);
        // Set only in the child, so the code under test takes s.data as its data home while the
        // test process keeps its own.
        qputenv("XDG_DATA_HOME", bytesOf(dataHome));
        const int out = ::open(bytesOf(outPath).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, 1);
        const int status = body();
        // _exit skips stdio flushing and the destructors of the copied test process, so buffered
        // output would be lost without this flush.
        std::fflush(stdout);
        ::_exit(status);
    }
    int status = 0;
    ChildRun run;
    // A child ended by a signal (a crash, the alarm, or a failed allocation that aborts) is not
    // WIFEXITED and keeps status -1.
    if (::waitpid(child, &status, 0) == child && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    QFile f(outPath);
    if (f.open(QIODevice::ReadOnly)) run.out = QString::fromUtf8(f.readAll());
    return run;
}

// One test's folders: the data folder with the recovery folder in it, and beside it what must stay
// as it is.
struct Scene {
    // Declared first, because the following members are initialised in declaration order and all
    // build on its path.
    QTemporaryDir dir;
    QString data = dir.filePath(QStringLiteral("data"));
    // The recovery folder, below data in the data home set in the child.
    QString root = data + QStringLiteral("/rotavue/recovery");
    QString outside = dir.filePath(QStringLiteral("outside"));
    QString out = outside + QStringLiteral("/out.bmp");
    Scene()
    {
        // Creates only the parent of root, so each layout decides whether root is a folder, a link
        // or absent.
        makeFolder(QFileInfo(root).path(), 0755);
        // The victim files whose bytes, modes and presence the snapshot of outside must find
        // unchanged.
        makeFolder(outside + QStringLiteral("/victim"), 0755);
        writeFile(outside + QStringLiteral("/victim/keep.txt"), "the user's");
        writeFile(outside + QStringLiteral("/victim.txt"), "the user's");
    }
    // A journal's folder in root with the given journal bytes.
    QString journal(const QString& id, const QByteArray& bytes, mode_t mode = 0700) const
    {
        const QString folder = root + QLatin1Char('/') + id;
        // Root is made on every call because a layout may not have made it yet; makeFolder leaves
        // an existing folder's contents alone.
        makeFolder(root);
        makeFolder(folder, mode);
        writeBytes(folder + QStringLiteral("/journal"), bytes);
        return folder;
    }
};

int listCommand()
{
    return cli::recoverCommand({QStringLiteral("--list")});
}

} // namespace

TEST(RecoveryFolder, NoLayoutHarmsAFileOutsideItOrRunsWithoutBound)
{
    // A valid journal from the support code, reused for every layout that needs a readable one.
    const QByteArray good = unsavedJournal();
    ASSERT_FALSE(good.isEmpty());
    struct Layout {
        const char* name;
        std::function<QString(Scene&)> make; // returns the id to recover
        int listed;                          // lines of recover --list
        int recovered;                       // the exit status of recover ID -o
        QString output = {};                 // -o, when not out.bmp beside
        std::function<void(Scene&)> check = {};
    };
    const Layout layouts[] = {
        {"linked subfolder",
         [&](Scene& s) {
             // The valid journal lies outside, reached only through the link x, and is aged 40
             // days (3,456,000 s). Listing must not show it, and cleanup must not treat it as old
             // work to delete.
             writeFile(s.outside + QStringLiteral("/victim/journal"), good);
             makeFolder(s.root);
             ::symlink(bytesOf(s.outside + QStringLiteral("/victim")).constData(), bytesOf(s.root + "/x").constData());
             setAge(s.outside + QStringLiteral("/victim"), 40 * 86400);
             return QStringLiteral("x");
         },
         0, 1},
        {"linked root",
         [&](Scene& s) {
             // Root itself is a link to the victim folder; old is aged two hours, past the hour a
             // journal-less folder is kept, so following the link would delete keep.txt.
             const QString other = s.outside + QStringLiteral("/victim");
             makeFolder(other + QStringLiteral("/old"));
             writeFile(other + QStringLiteral("/old/keep.txt"), "kept");
             setAge(other + QStringLiteral("/old"), 7200);
             makeFolder(other + QStringLiteral("/j"));
             writeFile(other + QStringLiteral("/j/journal"), good);
             ::symlink(bytesOf(other).constData(), bytesOf(s.root).constData());
             return QStringLiteral("j");
         },
         0, 1},
        {"FIFO journal",
         [&](Scene& s) {
             // Opening a FIFO for reading blocks until a writer comes, so a reader that waits is
             // stopped by the child's time limit and fails the status check.
             makeFolder(s.root + QStringLiteral("/j"));
             ::mkfifo(bytesOf(s.root + QStringLiteral("/j/journal")).constData(), 0600);
             return QStringLiteral("j");
         },
         1, 1},
        {"journal linked to /dev/zero",
         [&](Scene& s) {
             // An endless stream of zeros: reading it whole would run into the memory or time
             // limit.
             makeFolder(s.root + QStringLiteral("/j"));
             ::symlink("/dev/zero", bytesOf(s.root + QStringLiteral("/j/journal")).constData());
             return QStringLiteral("j");
         },
         1, 1},
        {"decompression bomb",
         [&](Scene& s) {
             s.journal(QStringLiteral("j"), bombJournal());
             return QStringLiteral("j");
         },
         1, 1},
        {"journal.new linked to a file outside",
         [&](Scene& s) {
             // Recovery is expected to succeed, yet victim.txt must stay as it was, which the
             // snapshot comparison checks.
             const QString folder = s.journal(QStringLiteral("j"), good);
             ::symlink(bytesOf(s.outside + QStringLiteral("/victim.txt")).constData(),
                       bytesOf(folder + QStringLiteral("/journal.new")).constData());
             return QStringLiteral("j");
         },
         1, 0},
        {"-o at the journal",
         [&](Scene& s) {
             // ROOT is replaced at the top of the loop, so -o names the journal being read; the
             // check requires it to stay byte for byte.
             s.journal(QStringLiteral("j"), good);
             return QStringLiteral("j");
         },
         1, 1, QStringLiteral("ROOT/j/journal"),
         [&](Scene& s) { EXPECT_EQ(readFile(s.root + QStringLiteral("/j/journal")), good); }},
        {"-o at the lock",
         [&](Scene& s) {
             s.journal(QStringLiteral("j"), good);
             writeFile(s.root + QStringLiteral("/j/lock"), QByteArray());
             return QStringLiteral("j");
         },
         1, 1, QStringLiteral("ROOT/j/lock"),
         [&](Scene& s) { EXPECT_TRUE(QFileInfo::exists(s.root + QStringLiteral("/j/lock"))); }},
        {"-o through a link to the journal",
         [&](Scene& s) {
             // The link lies in outside and is therefore part of both snapshots, so it must
             // survive as a link with its target unchanged.
             s.journal(QStringLiteral("j"), good);
             ::symlink(bytesOf(s.root + QStringLiteral("/j/journal")).constData(),
                       bytesOf(s.outside + QStringLiteral("/link.bmp")).constData());
             return QStringLiteral("j");
         },
         1, 1, QStringLiteral("OUTSIDE/link.bmp"),
         [&](Scene& s) { EXPECT_EQ(readFile(s.root + QStringLiteral("/j/journal")), good); }},
        {"garbage locks",
         [&](Scene& s) {
             // One lock is empty and the other names a process on another host; both journals are
             // still listed, and j recovers with status 0.
             s.journal(QStringLiteral("empty"), good);
             writeFile(s.root + QStringLiteral("/empty/lock"), QByteArray());
             s.journal(QStringLiteral("j"), good);
             writeFile(s.root + QStringLiteral("/j/lock"), "4242\nrotavue\nanother-host\n");
             return QStringLiteral("j");
         },
         2, 0},
        {"folders others may write",
         [&](Scene& s) {
             // Both folders are made writable by anyone, and the check requires recovery or
             // cleanup to leave each at 0700.
             s.journal(QStringLiteral("j"), good, 0777);
             ::chmod(bytesOf(s.root).constData(), 0777);
             return QStringLiteral("j");
         },
         1, 0, QString(),
         [&](Scene& s) {
             for (const QString& folder : {s.root, s.root + QStringLiteral("/j")}) {
                 struct stat st {};
                 ASSERT_EQ(::lstat(bytesOf(folder).constData(), &st), 0);
                 EXPECT_EQ(st.st_mode & 0777, 0700u) << folder.toStdString();
             }
         }},
        {"1,000 journals",
         [&](Scene& s) {
             // arg pads to four digits, so i = 500 yields j0500; listing 1000 lines must finish
             // within the 10 s limit.
             for (int i = 0; i < 1000; ++i)
                 s.journal(QStringLiteral("j%1").arg(i, 4, 10, QLatin1Char('0')), good);
             return QStringLiteral("j0500");
         },
         1000, 0},
        {"51 MB of undo and redo",
         [&](Scene& s) {
             // 51 << 20 is 53,477,376 bytes of undo and redo records.
             s.journal(QStringLiteral("j"), undoRedoJournal(51 << 20));
             return QStringLiteral("j");
         },
         1, 0},
        {"2 GB tail",
         [&](Scene& s) {
             const QString folder = s.journal(QStringLiteral("j"), good);
             // Truncating to off_t(2) << 30 extends the file to 2,147,483,648 bytes, the zeros
             // coming after the valid journal.
             [[maybe_unused]] const int cut =
                 ::truncate(bytesOf(folder + QStringLiteral("/journal")).constData(), off_t(2) << 30);
             return QStringLiteral("j");
         },
         1, 0, QString(),
         [&](Scene& s) {
             // Runs in the test process itself, without limits; the zero tail must neither mark
             // the journal damaged nor add steps.
             const std::vector<JournalInfo> found = listRecoverable(s.root);
             ASSERT_EQ(found.size(), 1u);
             EXPECT_FALSE(found[0].damaged);
             EXPECT_EQ(found[0].steps, 1);
         }},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        // A fresh Scene for each layout, so no layout sees another's files.
        Scene s;
        const QString id = layout.make(s);
        // Taken after the layout is made and before any command runs, so only the commands'
        // effects are compared.
        const std::map<QString, QByteArray> before = snapshot(s.outside);
        QString output = layout.output.isEmpty() ? s.out : layout.output;
        output.replace(QStringLiteral("ROOT"), s.root).replace(QStringLiteral("OUTSIDE"), s.outside);

        const ChildRun list = inChild(s.data, 10, listCommand);
        EXPECT_EQ(list.status, 0);
        EXPECT_EQ(list.out.count(QLatin1Char('\n')), layout.listed) << list.out.left(300).toStdString();
        const ChildRun recover = inChild(s.data, 20, [&] {
            return cli::recoverCommand({id, QStringLiteral("-o"), output});
        });
        EXPECT_EQ(recover.status, layout.recovered);
        // out.bmp must exist exactly when recovery succeeds, including for layouts whose -o names
        // another path.
        EXPECT_EQ(QFileInfo::exists(s.out), layout.recovered == 0);
        const ChildRun start =
            inChild(s.data, 10, [&] { return int(cleanAndListRecoverable(s.root).size()) == layout.listed ? 0 : 3; });
        EXPECT_EQ(start.status, 0);
        if (layout.check) layout.check(s);
        const ChildRun discard = inChild(s.data, 10, [&] { return removeJournal(s.root, id) ? 0 : 3; });
        // Discard's own result is not checked here; it must only finish without a crash or
        // timeout.
        EXPECT_NE(discard.status, -1);

        std::map<QString, QByteArray> after = snapshot(s.outside);
        // A successful recovery adds out.bmp, the one change outside that is expected.
        after.erase(s.out);
        EXPECT_TRUE(after == before);
    }
}

TEST(RecoveryFolder, ListingDeletesNothingAndCleanupOnlyWhatItMadeWhenOld)
{
    Scene s;
    // starting has no journal but is new; debris and empty are aged below.
    makeFolder(s.root + QStringLiteral("/starting"));
    makeFolder(s.root + QStringLiteral("/debris"));
    writeFile(s.root + QStringLiteral("/debris/lock"), QByteArray());
    writeFile(s.root + QStringLiteral("/debris/keep.txt"), "not the program's");
    makeFolder(s.root + QStringLiteral("/empty"));
    s.journal(QStringLiteral("damaged-old"), "RVJRNL01 not a record");
    // Aged 31 days, so cleanup removes it; damaged, aged a single day, stays and is listed.
    setAge(s.root + QStringLiteral("/damaged-old/journal"), 31 * 86400);
    s.journal(QStringLiteral("damaged"), "RVJRNL01 not a record");
    setAge(s.root + QStringLiteral("/damaged/journal"), 86400);
    for (const char* old : {"debris", "empty"})
        setAge(s.root + QLatin1Char('/') + QLatin1String(old), 2 * kDebrisAgeSeconds);
    const QStringList all = QDir(s.root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);

    // Both damaged journals are listed, and the unchanged folder list confirms that listing
    // deletes nothing.
    ASSERT_EQ(listRecoverable(s.root).size(), 2u);
    EXPECT_EQ(QDir(s.root).entryList(QDir::Dirs | QDir::NoDotAndDotDot), all);

    const std::vector<JournalInfo> found = cleanAndListRecoverable(s.root);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].id, QStringLiteral("damaged"));
    EXPECT_TRUE(found[0].damaged);
    // damaged was aged 86400 s, so the listed change is one day back.
    EXPECT_EQ(found[0].lastChange.daysTo(QDateTime::currentDateTime()), 1);
    // A folder without a journal stays an hour; then only the program's own names go.
    EXPECT_EQ(QDir(s.root).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral("damaged"), QStringLiteral("debris"), QStringLiteral("starting")}));
    // Cleanup took the lock, but keep.txt is not the program's, so debris stays while empty goes.
    EXPECT_EQ(QDir(s.root + QStringLiteral("/debris")).entryList(QDir::Files), QStringList{QStringLiteral("keep.txt")});
}

TEST(RecoveryFolder, NamesThatAreNoTextAreListedOnOneLineAndRecovered)
{
    Scene s;
    const QByteArray good = unsavedJournal();
    // A name holding a byte that is not valid UTF-8.
    s.journal(fileNameFromLocal("caf\xe9"), good);
    s.journal(QStringLiteral("two\nlines"), good);
    const ChildRun list = inChild(s.data, 10, listCommand);
    EXPECT_EQ(list.status, 0);
    // Exactly two lines are required, so the newline inside the second id must not split its
    // entry.
    const QStringList lines = list.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << list.out.toStdString();
    for (const QString& line : lines)
        EXPECT_TRUE(line.endsWith(QStringLiteral("  1 step"))) << line.toStdString();
    // The escaped forms from the listing are themselves accepted as ids by recover.
    for (const QString& id : {QStringLiteral("caf\\xe9"), QStringLiteral("two\\x0alines")}) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_TRUE(list.out.contains(id + QStringLiteral("  memory.bmp")));
        QFile::remove(s.out);
        EXPECT_EQ(inChild(s.data, 20,
                          [&] {
                              return cli::recoverCommand({id, QStringLiteral("-o"), s.out});
                          })
                      .status,
                  0);
        EXPECT_TRUE(QFileInfo::exists(s.out));
    }
    // A backslash and a tab must survive the round trip, so escaping stays reversible.
    EXPECT_EQ(journalIdFromPrintable(printableJournalId(QStringLiteral("a\\b\tc"))), QStringLiteral("a\\b\tc"));
    // A bitmap only, as import writes.
    EXPECT_EQ(inChild(s.data, 20,
                      [&] {
                          return cli::recoverCommand(
                              {QStringLiteral("caf\\xe9"), QStringLiteral("-o"), s.outside + QStringLiteral("/x.png")});
                      })
                  .status,
              2);
}

TEST(RecoveryFolder, AFolderOfAnotherUserIsNeitherWrittenNorRead)
{
    // Without root, chown to another user fails.
    if (::geteuid() != 0) GTEST_SKIP() << "giving a folder to another user takes root";
    Scene s;
    s.journal(QStringLiteral("j"), unsavedJournal());
    s.journal(QStringLiteral("theirs"), unsavedJournal());
    // The folder theirs now belongs to another user and group; it is neither listed nor claimable.
    ASSERT_EQ(::chown(bytesOf(s.root + QStringLiteral("/theirs")).constData(), 65534, 65534), 0);
    EXPECT_EQ(listRecoverable(s.root).size(), 1u);
    EXPECT_FALSE(claimJournal(s.root, QStringLiteral("theirs")));

    // Once root itself is foreign and writable by anyone, nothing in it is used, not even j.
    ASSERT_EQ(::chown(bytesOf(s.root).constData(), 65534, 65534), 0);
    ::chmod(bytesOf(s.root).constData(), 0777);
    EXPECT_TRUE(cleanAndListRecoverable(s.root).empty());
    EXPECT_FALSE(claimJournal(s.root, QStringLiteral("j")));
    EXPECT_FALSE(removeJournal(s.root, QStringLiteral("j")));
    QStringList reasons;
    Document doc = makeDocument(16);
    History history;
    Journal journal;
    // Failures come back as reason strings, collected here for comparison.
    journal.onFailure([&reasons](const QString& reason) { reasons << reason; });
    history.setObserver(&journal);
    journal.enable(s.root);
    // Resetting the history is what makes the journal try to start in the foreign folder.
    history.reset(doc, true, {QString(), QString()});
    history.setObserver(nullptr);
    EXPECT_EQ(reasons, QStringList{kForeignRecoveryFolder});
    EXPECT_TRUE(journal.folder().isEmpty());
    // No journal folder was made and none was removed.
    EXPECT_EQ(QDir(s.root).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);
    struct stat st {};
    ASSERT_EQ(::lstat(bytesOf(s.root).constData(), &st), 0);
    // Unlike folders of one's own, a foreign root is not tightened to 0700.
    EXPECT_EQ(st.st_mode & 0777, 0777u);
}

TEST(RecoveryFolder, TheJournalWritesOnlyFilesItMadeAndItsLockIsPrivate)
{
    Scene s;
    const QString victim = s.outside + QStringLiteral("/victim.txt");
    JournalledWindow w(s.root);
    w.edit();
    struct stat st {};
    ASSERT_EQ(::lstat(bytesOf(w.journal.folder() + QStringLiteral("/lock")).constData(), &st), 0);
    // The lock is readable and writable by its owner only.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Two journals started at once get folders of their own, named past guessing.
    JournalledWindow other(s.root);
    EXPECT_NE(other.id(), w.id());
    EXPECT_NE(other.id().right(6), w.id().right(6));

    // A planted link where the journal writes its new copy, pointing at the victim file.
    ASSERT_EQ(::symlink(bytesOf(victim).constData(),
                        bytesOf(w.journal.folder() + QStringLiteral("/journal.new")).constData()),
              0);
    w.history.markSaved(QStringLiteral("memory.bmp")); // the journal is written anew
    EXPECT_EQ(readFile(victim), QByteArray("the user's"));
    // After rewriting, the journal is a regular file rather than the planted link, and it reads
    // back as saved work.
    ASSERT_EQ(::lstat(bytesOf(w.path()).constData(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    const std::optional<RecoveredWork> work = readJournalFile(w.path());
    ASSERT_TRUE(work);
    EXPECT_FALSE(work->unsaved());

    // Discard deletes a planted link itself, never what it points at.
    ASSERT_EQ(::symlink(bytesOf(s.outside + QStringLiteral("/victim")).constData(),
                        bytesOf(w.journal.folder() + QStringLiteral("/journal.new")).constData()),
              0);
    const QString folder = w.journal.folder();
    w.journal.discard();
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(QFileInfo::exists(s.outside + QStringLiteral("/victim/keep.txt")));
}

TEST(RecoveryFolder, ASaveAfterRecoveryAsksForANameUnlessTheFileIsTheOneLastSeen)
{
    Scene s;
    const QString folderA = s.dir.filePath(QStringLiteral("A"));
    makeFolder(folderA, 0755);
    const QString picture = folderA + QStringLiteral("/pic.bmp");
    writeFile(picture, "BM the picture as loaded");
    const QString png = folderA + QStringLiteral("/pic.png");
    writeFile(png, "a picture");
    // The picture is loaded by a bare file name from its own folder, and the start folder is
    // restored before editing, so the journal must hold the absolute path.
    auto journalled = [&s](const QString& name) {
        // Loaded by a name relative to the folder the program started in.
        const QString start = QDir::currentPath();
        QDir::setCurrent(QFileInfo(name).path());
        JournalledWindow w(s.root, QFileInfo(name).fileName());
        QDir::setCurrent(start);
        w.edit();
        return w.path();
    };
    const QString path = journalled(picture);
    std::optional<RecoveredWork> work = readJournalFile(path);
    ASSERT_TRUE(work);
    // The stored name is absolute even though the load used a relative one.
    EXPECT_EQ(work->doc.FileName, picture);
    EXPECT_TRUE(work->fileUnchanged());
    const std::vector<JournalInfo> found = listRecoverable(s.root);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].pictureFolder, folderA);

    // Both changed content and a removed file count as changed.
    writeFile(picture, "BM the picture as changed");
    EXPECT_FALSE(readJournalFile(path)->fileUnchanged());
    QFile::remove(picture);
    EXPECT_FALSE(readJournalFile(path)->fileUnchanged());
    {
        // A journal of the PNG beside it does not count as unchanged either.
        std::optional<RecoveredWork> other = readJournalFile(journalled(png));
        ASSERT_TRUE(other);
        EXPECT_FALSE(other->fileUnchanged());
    }

    // A save takes the file's identity anew, and the session asks for a name until one is written.
    EditSession session;
    session.recover(std::move(work->doc), std::move(work->history), false, {});
    // Recovered work asks for a name and stays dirty until a save writes one.
    EXPECT_TRUE(session.saveAsksForName());
    EXPECT_TRUE(session.dirty()) << "recovered work is unsaved until it is saved";
    Feedback quiet;
    session.save(picture, quiet);
    EXPECT_FALSE(session.saveAsksForName());
    // Recovering with the flag set does not ask for a name.
    session.recover(makeDocument(16), History(), true, {});
    EXPECT_FALSE(session.saveAsksForName());
}
