// Saves that cannot be written: each reports the platform's text, leaves the file that was there and
// the document exactly as they were, and a later save to a good place works.
#include "document/errors.h"
#include "document/loading.h"
#include "document/saving.h"
#include "support/document_state.h"
#include "support/fixtures.h"
#include "support/unwritable.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

using namespace rv;
using namespace rv::test;

namespace {

class FailedSave : public ::testing::Test {
protected:
    QTemporaryDir dir;
    Feedback quiet;
    Document doc;
    QString source;
    QByteArray sourceBytes;

    void SetUp() override
    {
        // An ordinary picture whose pixels use the top palette entries, with a painted spin area: a
        // save would move pixels, replace palette entries and refill layer 0.
        BmpLayout layout;
        layout.palette = testPalette();
        sourceBytes = makeBmp(layout);
        source = dir.filePath(QStringLiteral("source.bmp"));
        writeFile(source, sourceBytes);
        edited(doc);
    }

    void edited(Document& d)
    {
        LoadPicture(d, source, quiet);
        d.SpinAreaLayer->fillRect(QRect(20, 30, 40, 40), true);
        d.SpinColorLayers[5]->fillRect(QRect(30, 30, 10, 10), true);
        d.PictureChanged = true;
    }

    QString existingTarget(const QString& name)
    {
        const QString path = dir.filePath(name);
        writeFile(path, QByteArray("the file that was there before"));
        return path;
    }

    // Saves to target, expecting text; then checks that nothing changed and that a save to a good
    // place writes what an untouched copy of the document writes.
    void expectFailure(const QString& target, const QString& text, std::optional<FileSizeLimit>* limit = nullptr)
    {
        const QByteArray before = readFile(target);
        const QStringList listing = QDir(QFileInfo(target).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden);
        const DocumentState state(doc);
        try {
            SavePicture(doc, target, quiet);
            ADD_FAILURE() << "the save succeeded";
        } catch (const PlatformError& e) {
            EXPECT_EQ(e.text(), text);
        }
        if (limit) limit->reset();
        EXPECT_TRUE(readFile(target) == before);
        EXPECT_EQ(QDir(QFileInfo(target).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden), listing);
        EXPECT_TRUE(DocumentState(doc) == state);

        Document untouched;
        edited(untouched);
        SavePicture(untouched, dir.filePath(QStringLiteral("reference.bmp")), quiet);
        const QString good = dir.filePath(QStringLiteral("good.bmp"));
        SavePicture(doc, good, quiet);
        EXPECT_EQ(readFile(good).size(), 129078);
        EXPECT_TRUE(readFile(good) == readFile(dir.filePath(QStringLiteral("reference.bmp"))));
    }
};

}  // namespace

TEST_F(FailedSave, DirectoryInTheWay)
{
    const QString target = dir.filePath(QStringLiteral("folder.bmp"));
    QDir().mkpath(target);
    writeFile(target + QStringLiteral("/inside.txt"), QByteArray("kept"));
    expectFailure(target, QStringLiteral("File access denied"));
    EXPECT_EQ(readFile(target + QStringLiteral("/inside.txt")), QByteArray("kept"));
}

TEST_F(FailedSave, FolderThatDoesNotExist)
{
    expectFailure(dir.filePath(QStringLiteral("nowhere/picture.bmp")), QStringLiteral("File not found"));
}

TEST_F(FailedSave, ReadOnlyTarget)
{
    const QString target = existingTarget(QStringLiteral("locked.bmp"));
    if (!makeReadOnly(target)) GTEST_SKIP() << "cannot make a file read-only for root here (no immutable attribute)";
    expectFailure(target, QStringLiteral("File access denied"));
    makeReadOnly(target, false);
}

TEST_F(FailedSave, DiskFullOnASmallFileSystem)
{
    // Room for the file that is there (32 pages) and half a new one.
    SmallFileSystem small(dir.filePath(QStringLiteral("small")), 192);
    if (!small.mounted()) GTEST_SKIP() << "mounting a tmpfs is not allowed here; DiskFullInProcess covers the path";
    const QString target = dir.filePath(QStringLiteral("small/full.bmp"));
    writeFile(target, QByteArray(129078, 'x'));
    expectFailure(target, QStringLiteral("Disk full"));
}

TEST_F(FailedSave, DiskFullInProcess)
{
    const QString target = existingTarget(QStringLiteral("big.bmp"));
    std::optional<FileSizeLimit> limit(std::in_place, 100000);
    expectFailure(target, QStringLiteral("Disk full"), &limit);
}
