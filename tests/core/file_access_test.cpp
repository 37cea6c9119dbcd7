// Reaching files: inputs that never make the program wait, outputs that never replace what is not
// a regular file nor the input itself, names that keep their bytes, and a set of files written all
// or nothing.
#include "document/file_access.h"
#include "document/loading.h"
#include "document/saving.h"
#include "support/fixtures.h"
#include "support/unwritable.h"

#include <QDir>
#include <QTemporaryDir>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace rv;
using namespace rv::test;

namespace {

// Each test gets its own temporary directory, removed with everything in it when the fixture goes;
// the helpers below make entries of each kind inside it and return their full paths, so case
// tables can be built from calls in their initializers.
class FileAccess : public ::testing::Test {
protected:
    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }
    // Writes the bytes ("bytes" by default) under the name and returns the path; calling it again
    // with the same name replaces the contents.
    QString file(const QString& name, const QByteArray& bytes = "bytes")
    {
        writeFile(path(name), bytes);
        return path(name);
    }
    // mkfifo returns 0 on success; EXPECT_EQ records a failure without stopping the test, so the
    // path comes back even when no FIFO was made.
    QString fifo(const QString& name)
    {
        EXPECT_EQ(::mkfifo(QFile::encodeName(path(name)).constData(), 0644), 0);
        return path(name);
    }
    QString folder(const QString& name)
    {
        QDir().mkpath(path(name));
        return path(name);
    }
    // The link is made at path(name) and holds target as given; the target need not exist, and a
    // target equal to the link's own path makes a link that loops.
    QString link(const QString& name, const QString& target)
    {
        EXPECT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path(name)).constData()), 0);
        return path(name);
    }
    // Hidden and system entries are listed too, so a file left behind under a hidden name would
    // still show in the comparisons that use this listing.
    QStringList listing() const
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }
};

// The text a call throws, empty when it throws nothing.
template <typename Call> QString failure(Call call)
{
    // Only FileFailure is caught: any other exception passes through and fails the test, and a
    // call that returns normally gives an empty string, which matches an empty expected refusal.
    try {
        call();
    } catch (const FileFailure& e) {
        return e.text();
    }
    return {};
}

} // namespace

TEST_F(FileAccess, NamesKeepTheirBytesThroughAString)
{
    struct Case {
        QByteArray bytes;
        QString name; // as a string; empty: not checked
    };
    // Every case must come back to its bytes through fileNameFromLocal and localFileName; where a
    // string is given it is checked too, for example the byte 0xE9, not UTF-8 by itself, becomes
    // the single QChar 0xDCE9.
    const Case cases[] = {
        {"plain.bmp", QStringLiteral("plain.bmp")},
        {"caf\xc3\xa9.bmp", QStringLiteral("caf\u00e9.bmp")},
        {"caf\xe9.bmp", QStringLiteral("caf") + QChar(0xDCE9) + QStringLiteral(".bmp")}, // Latin-1
        {"\xf0\x9f\x8c\x8a\xff", QString()},                                             // a wave, a stray byte
        {"\xc0\xaf\xed\xa0\x80\xf4\x90\x80\x80", QString()}, // overlong, surrogate, above U+10FFFF
        {"cut \xe2\x82", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        const QString name = fileNameFromLocal(c.bytes);
        // Cases with an empty string are checked only for the round trip back to bytes.
        if (!c.name.isEmpty()) {
            EXPECT_EQ(name, c.name);
        }
        EXPECT_EQ(localFileName(name), c.bytes);
    }
}

TEST_F(FileAccess, InputsThatAreNotRegularFilesAreRefusedWithoutWaiting)
{
    // The link at loop.bmp points at its own path, so following it never ends.
    const QString loop = path(QStringLiteral("loop.bmp"));
    link(QStringLiteral("loop.bmp"), loop);
    // This file is made with a raw open on bytes because its name is not UTF-8; the last case
    // reaches the same file through fileNameFromLocal.
    const QByteArray latin = QFile::encodeName(dir.path()) + "/caf\xe9.bmp";
    const int made = ::open(latin.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(made, 0);
    ::close(made);
    struct Case {
        QString path;
        QString refusal; // empty: opened
    };
    // device.bmp is a link to /dev/zero, so a link is followed and what it leads to is refused;
    // the long name is 304 characters.
    const Case cases[] = {
        {file(QStringLiteral("plain.bmp")), QString()},
        {link(QStringLiteral("link.bmp"), path(QStringLiteral("plain.bmp"))), QString()},
        {fifo(QStringLiteral("fifo.bmp")), QStringLiteral("Not a regular file")},
        {link(QStringLiteral("device.bmp"), QStringLiteral("/dev/zero")), QStringLiteral("Not a regular file")},
        {folder(QStringLiteral("folder.bmp")), QStringLiteral("Is a folder")},
        {path(QStringLiteral("missing.bmp")), QStringLiteral("File not found")},
        {loop, QStringLiteral("Symbolic link loop")},
        {path(QString(300, QLatin1Char('n')) + QStringLiteral(".bmp")), QStringLiteral("File name too long")},
        {fileNameFromLocal(latin), QString()}, // a name that is not UTF-8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(localFileName(c.path).toStdString());
        // fd stays -1 when openInputFile throws, so only descriptors that were opened are read and
        // closed.
        int fd = -1;
        EXPECT_EQ(failure([&] { fd = openInputFile(c.path); }), c.refusal);
        if (fd >= 0) {
            char byte = 0;
            // A negative result from the one-byte read fails the check.
            EXPECT_GE(::read(fd, &byte, 1), 0) << "reads in blocking mode";
            ::close(fd);
        }
    }
    // The loader and the reader of whole files take the same way in.
    EXPECT_EQ(failure([&] { readWholeFile(path(QStringLiteral("fifo.bmp")), 1000); }),
              QStringLiteral("Not a regular file"));
    // The loader gives the same refusal text as openInputFile for a folder.
    Document doc;
    Feedback quiet;
    EXPECT_EQ(failure([&] { LoadPicture(doc, path(QStringLiteral("folder.bmp")), quiet); }),
              QStringLiteral("Is a folder"));
}

TEST_F(FileAccess, AnOutputReplacesOnlyARegularFileThatIsNotAnInput)
{
    // input is the one input passed to checkOutputFile; other is a different regular file and may
    // be replaced.
    const QString input = file(QStringLiteral("input.bmp"));
    const QString other = file(QStringLiteral("other.gif"));
    // hard.gif is a hard link to input, a second name for the same file, so telling them apart by
    // name alone would let the output replace the input.
    ASSERT_EQ(
        ::link(QFile::encodeName(input).constData(), QFile::encodeName(path(QStringLiteral("hard.gif"))).constData()),
        0);
    struct Case {
        QString output;
        QString refusal; // empty: may be written
    };
    // The input is recognised through a "/./" path, a symbolic link and a hard link; a folder is
    // refused as "File access denied", not as "Is a folder".
    const Case cases[] = {
        {path(QStringLiteral("new.gif")), QString()},
        {other, QString()},
        {input, QStringLiteral("Output is the input file")},
        {dir.path() + QStringLiteral("/./input.bmp"), QStringLiteral("Output is the input file")},
        {link(QStringLiteral("soft.gif"), input), QStringLiteral("Output is the input file")},
        {path(QStringLiteral("hard.gif")), QStringLiteral("Output is the input file")},
        {fifo(QStringLiteral("fifo.gif")), QStringLiteral("Not a regular file")},
        {folder(QStringLiteral("folder.gif")), QStringLiteral("File access denied")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output.toStdString());
        EXPECT_EQ(failure([&] { checkOutputFile(c.output, {input}); }), c.refusal);
    }
    // The safe write refuses the FIFO too, and leaves it a FIFO.
    EXPECT_EQ(failure([&] { WriteFileSafely(path(QStringLiteral("fifo.gif")), "GIF"); }),
              QStringLiteral("Not a regular file"));
    // lstat does not follow links, so this checks the entry itself is still a FIFO after the
    // refused write.
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(path(QStringLiteral("fifo.gif"))).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(FileAccess, ASetOfFilesIsWrittenWhollyOrNotAtAll)
{
    // QDir lists by name by default, so this order is the one listing() gives once all three files
    // exist.
    const QStringList names = {QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.png")};
    // a.png and c.png exist with old contents and b.png does not, so a failed set must leave both
    // old files untouched and make no b.png.
    file(QStringLiteral("a.png"), "old a");
    file(QStringLiteral("c.png"), "old c");
    // Each file its letter repeated; the second one bLength times, the others ten times.
    const auto content = [](const QString& name, qsizetype bLength) {
        // For example content("b.png", 2000) is 2000 'b' bytes and content("a.png", 2000) is ten
        // 'a' bytes.
        return QByteArray(name == QLatin1String("b.png") ? bLength : 10, name.at(0).toLatin1());
    };
    const auto outputs = [&](qsizetype bLength) {
        std::vector<OutputFile> files;
        for (const QString& name : names)
            files.push_back({path(name), content(name, bLength)});
        return files;
    };
    // Every name checked before anything is written; then a write that runs out of room after the
    // first file was written beside its name.
    struct Case {
        const char* name;
        std::function<void()> prepare, undo;
        QString failedName, text;
    };
    // With a limit of 1500 the ten bytes of a.png fit and the 2000 of b.png do not, which is how
    // the disk fills at the second file; reset removes the limit for what follows.
    std::optional<FileSizeLimit> limit;
    const Case cases[] = {
        {"a folder in the way", [&] { folder(QStringLiteral("b.png")); },
         [&] { QDir(path(QStringLiteral("b.png"))).removeRecursively(); }, QStringLiteral("b.png"),
         QStringLiteral("File access denied")},
        {"the disk full at the second file", [&] { limit.emplace(1500); }, [&] { limit.reset(); },
         QStringLiteral("b.png"), QStringLiteral("Disk full")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList before = listing();
        c.prepare();
        QString failed;
        // failed receives the full path of the file where the write stopped.
        EXPECT_EQ(failure([&] { WriteFilesSafely(outputs(2000), failed); }), c.text);
        c.undo();
        EXPECT_EQ(failed, path(c.failedName));
        // The listing is compared after undo has removed what prepare made, so anything still
        // different was left by the failed write.
        EXPECT_EQ(listing(), before) << "nothing left beside the names";
        EXPECT_EQ(readFile(path(QStringLiteral("a.png"))), QByteArray("old a"));
        EXPECT_EQ(readFile(path(QStringLiteral("c.png"))), QByteArray("old c"));
    }
    QString failed;
    // With nothing in the way the same set must be written: failed stays empty and both old files
    // are replaced.
    WriteFilesSafely(outputs(2000), failed);
    EXPECT_EQ(failed, QString());
    EXPECT_EQ(listing(), names);
    for (const QString& name : names)
        EXPECT_EQ(readFile(path(name)), content(name, 2000));
}
