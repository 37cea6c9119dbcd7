// Files that fail under the commands: a picture removed between being chosen and being read, one
// the user may not read, a disk that fills while the file is written. Each is reported with the
// platform's text and loses nothing. A picture moved away after loading is no failure: it saves.
#include "support/document_state.h"
#include "support/ui_fixture.h"
#include "support/unwritable.h"

#include <QAction>
#include <QDir>
#include <QProgressBar>
#include <QTest>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace rv;
using namespace rv::test;

namespace {

class FileFaults : public MainWindowTest {
protected:
    QString picture;  // the document's file

    void SetUp() override
    {
        MainWindowTest::SetUp();
        picture = plainPicture(QStringLiteral("Picture.bmp"));
        form1->openPicture(picture);
        ASSERT_EQ(doc().FileName, picture);
    }

    // The three ways to write the document: Save, Save As to `renamed`, and Yes to Open's question,
    // which then opens `chosen`. questions: the boxes shown before any error.
    struct SaveCommand {
        const char* what;
        std::function<void()> run;
        std::size_t questions;
        bool savesAs;
    };
    std::vector<SaveCommand> saveCommands(const QString& chosen, const QString& renamed)
    {
        return {
            {"Save", [this] { controls().Save1->trigger(); }, 0, false},
            {"Save As",
             [this, renamed] {
                 dialogs->saveAnswers = {renamed};
                 controls().SaveAs1->trigger();
             },
             0, true},
            {"Open, Yes",
             [this, chosen] {
                 dialogs->openAnswers = {chosen};
                 dialogs->confirmAnswers = {QMessageBox::Yes};
                 controls().Open1->trigger();
             },
             1, false},
        };
    }
    QStringList listing() const { return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }
    void runTick()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !controls().Timer2->isActive(); }, 5000));
    }
    // The single box shown since `from`, the window as it was, nothing of the document lost.
    void expectReported(std::size_t from, const QString& text, const QString& caption)
    {
        ASSERT_EQ(dialogs->shown.size(), from + 1);
        EXPECT_EQ(dialogs->shown.back().title, QStringLiteral("Rotavue"));
        EXPECT_EQ(dialogs->shown.back().text, text);
        EXPECT_EQ(form1->windowTitle(), caption);
        EXPECT_EQ(controls().ShowImage->cursor().shape(), Qt::CrossCursor);
        EXPECT_FALSE(controls().ProgressBar1->isVisible());
        EXPECT_NE(form1->pendingAfterSave(), TForm1::AfterSave::Open);
    }
};

}  // namespace

TEST_F(FileFaults, OpenOfAFileThatCannotBeReadKeepsTheDocument)
{
    // Chosen in the Open dialog, then gone or out of reach before the program reads it: with the
    // picture unchanged the load comes at once, with it changed and Yes after the save.
    struct Case {
        const char* what;
        bool changed;
        std::function<bool(const QString&)> spoil;  // false: not possible here
        QString text;
    };
    const Case cases[] = {
        {"removed", false, [](const QString& p) { return QFile::remove(p); }, QStringLiteral("File not found.")},
        {"removed, saving first", true, [](const QString& p) { return QFile::remove(p); }, QStringLiteral("File not found.")},
        {"not readable", false, [](const QString& p) { return makeUnreadable(p); }, QStringLiteral("File access denied.")},
        // Refused at once, never waited on.
        {"a FIFO in its place", false,
         [](const QString& p) { return QFile::remove(p) && ::mkfifo(QFile::encodeName(p).constData(), 0644) == 0; },
         QStringLiteral("Not a regular file.")},
        {"a folder in its place", false, [](const QString& p) { return QFile::remove(p) && QDir().mkdir(p); },
         QStringLiteral("Is a folder.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plainPicture(QStringLiteral("Picture.bmp"));
        form1->openPicture(picture);
        if (c.changed) editPicture();
        const QString chosen = plainPicture(QStringLiteral("chosen.bmp"));
        bool spoiled = false;
        dialogs->afterOpenChoice = [&](const QString& p) { spoiled = c.spoil(p); };
        dialogs->openAnswers = {chosen};
        dialogs->confirmAnswers = {QMessageBox::Yes};
        const std::size_t boxes = dialogs->shown.size() + (c.changed ? 1 : 0);  // after the question
        const DocumentState before(doc());
        const LayerBitmap viewBefore = form1->viewRaster();
        {
            const PermissionsApply strict;
            controls().Open1->trigger();
            runTick();
        }
        dialogs->afterOpenChoice = nullptr;
        if (!spoiled) GTEST_SKIP() << "cannot take a file out of reach here";
        expectReported(boxes, c.text, QStringLiteral("Rotavue (Picture.bmp)"));
        EXPECT_EQ(doc().FileName, picture);
        if (c.changed) {
            // The changes were saved; the document is what the save wrote.
            EXPECT_EQ(QFileInfo(picture).size(), 129078);
            EXPECT_FALSE(doc().PictureChanged);
        } else {
            EXPECT_TRUE(DocumentState(doc()) == before);
            EXPECT_TRUE(form1->viewRaster() == viewBefore);
        }
        QFile::setPermissions(chosen, QFile::ReadOwner | QFile::WriteOwner);
        ::unlink(QFile::encodeName(chosen).constData());
        ::rmdir(QFile::encodeName(chosen).constData());
    }
}

TEST_F(FileFaults, SaveThatRunsOutOfDiskLosesNothing)
{
    const QString chosen = plainPicture(QStringLiteral("chosen.bmp"));
    const QString renamed = dir.filePath(QStringLiteral("renamed.bmp"));
    const std::vector<SaveCommand> commands = saveCommands(chosen, renamed);
    for (const SaveCommand& command : commands) {
        SCOPED_TRACE(command.what);
        plainPicture(QStringLiteral("Picture.bmp")); // the file as it was before any save
        form1->openPicture(picture);
        editPicture();
        const QByteArray original = readFile(picture);
        const QStringList filesBefore = listing();
        const DocumentState before(doc());
        const std::size_t boxes = dialogs->shown.size() + command.questions;
        {
            std::optional<FileSizeLimit> limit(std::in_place, 100000);
            command.run();
            runTick();
        }
        expectReported(boxes, QStringLiteral("Disk full."), QStringLiteral("Rotavue (Picture.bmp)"));
        EXPECT_TRUE(DocumentState(doc()) == before);
        EXPECT_EQ(listing(), filesBefore) << "no file made, none left behind";
        EXPECT_TRUE(readFile(picture) == original);
    }

    // With room again, the same document saves.
    controls().Save1->trigger();
    runTick();
    EXPECT_EQ(QFileInfo(picture).size(), 129078);
    EXPECT_FALSE(doc().PictureChanged);
}

TEST_F(FileFaults, PictureMovedOrDeletedAfterLoadingStillSaves)
{
    const QString chosen = plainPicture(QStringLiteral("chosen.bmp"));
    const QString renamed = dir.filePath(QStringLiteral("renamed.bmp"));
    const std::vector<SaveCommand> commands = saveCommands(chosen, renamed);
    const QString away = dir.filePath(QStringLiteral("away.bmp"));
    for (const bool deleted : {false, true})
        for (const SaveCommand& command : commands) {
            SCOPED_TRACE(testing::Message() << command.what << (deleted ? ", deleted" : ", moved"));
            QFile::remove(renamed);
            plainPicture(QStringLiteral("Picture.bmp"));
            form1->openPicture(picture);
            editPicture();
            if (deleted)
                QFile::remove(picture);
            else
                QFile::rename(picture, away);
            const std::size_t boxes = dialogs->shown.size() + command.questions;
            command.run();
            runTick();
            EXPECT_EQ(dialogs->shown.size(), boxes) << "no error";
            const QString written = command.savesAs ? renamed : picture;
            EXPECT_EQ(QFileInfo(written).size(), 129078);
            EXPECT_EQ(doc().FileName, command.questions ? chosen : written);
            EXPECT_FALSE(doc().PictureChanged);
            QFile::remove(away);
        }
}
