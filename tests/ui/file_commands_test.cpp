/*
 * Exercises the main window's Save, Save As, Open and close commands on a real BMP in a temporary
 * folder, with every dialog answered by the scripted provider. Saving is deferred: a command arms
 * Timer2 and shows the wait cursor, and the file is written in the timer's tick. Tests therefore
 * call saveRan, which waits for the timer to stop, before they look at the disk. The loaded file
 * is 65078 bytes and a saved one 129078, so a file's size shows whether a save reached it. Open
 * and every way of closing ask first when PictureChanged is set; Yes to Open's question leaves
 * pendingAfterSave at Open until the save's tick.
 */
#include "support/ui_fixture.h"
#include "support/unwritable.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QWindow>

using namespace rv;
using namespace rv::test;

namespace {

// Each test starts with Picture.bmp written by plainPicture and opened as the document.
class FileCommands : public MainWindowTest {
protected:
    QString picture;  // the document's file, an ordinary 320x200 picture

    void SetUp() override
    {
        MainWindowTest::SetUp();
        // plainPicture writes the file and returns its path; calling it again later restores the
        // file's loaded bytes.
        picture = plainPicture(QStringLiteral("Picture.bmp"));
        form1->openPicture(picture);
        ASSERT_EQ(doc().FileName, picture);
    }

    // The deferred save has run (Timer2 has ticked).
    bool saveRan()
    {
        // qWaitFor runs the event loop so the timer can fire; false after 5 seconds means the
        // deferred save never finished.
        return QTest::qWaitFor([this] { return !controls().Timer2->isActive(); }, 5000);
    }
    // Read from ShowImage: WaitCursor while a save is pending, CrossCursor otherwise.
    Qt::CursorShape cursor() const { return controls().ShowImage->cursor().shape(); }
    static qint64 sizeOf(const QString& path) { return QFileInfo(path).size(); }
};

}  // namespace

TEST_F(FileCommands, SaveWritesOverTheDocumentsFileInTheTimersTick)
{
    form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form1.get()));
    // The menu item, the toolbar button and Ctrl+S must all take the same deferred path.
    const std::function<void()> commands[] = {
        [this] { controls().Save1->trigger(); },
        [this] { QTest::mouseClick(controls().SaveB, Qt::LeftButton); },
        [this] { QTest::keyClick(form1.get(), Qt::Key_S, Qt::ControlModifier); },
    };
    for (const auto& command : commands) {
        // Restored on each pass so the 65078-byte check below holds before this pass's save.
        plainPicture(QStringLiteral("Picture.bmp"));  // the file as it was before any save
        // Marks the document changed, so the save has something to write.
        editPicture();
        command();
        // Nothing is written inside the command: the hourglass shows until the tick.
        EXPECT_TRUE(controls().Timer2->isActive());
        EXPECT_EQ(cursor(), Qt::WaitCursor);
        EXPECT_EQ(sizeOf(picture), 65078);
        ASSERT_TRUE(saveRan());
        EXPECT_EQ(sizeOf(picture), 129078);
        EXPECT_EQ(doc().FileName, picture);
        EXPECT_FALSE(doc().PictureChanged);
        EXPECT_EQ(form1->windowTitle(), QStringLiteral("Rotavue (Picture.bmp)"));
        EXPECT_EQ(cursor(), Qt::CrossCursor);
        // The progress bar is hidden again once the tick has written the file.
        EXPECT_FALSE(controls().ProgressBar1->isVisible());
    }
    // No box appeared in any of the three passes.
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(FileCommands, ASaveThatRecolouredPixelsSaysSo)
{
    // The picture's pixels run through every index, so 3,448 of them use the 16 entries the spin
    // colours take.
    controls().Save1->trigger();
    ASSERT_TRUE(saveRan());
    // The count uses a thousands separator and names how many palette entries were involved.
    EXPECT_EQ(controls().HintPanel->text(),
              QStringLiteral("Saved. 3,448 pixels in 16 colours moved to their nearest colours."));
    controls().Save1->trigger();
    ASSERT_TRUE(saveRan());
    EXPECT_FALSE(controls().HintPanel->text().startsWith(QStringLiteral("Saved.")))
        << "nothing moved the second time";
}

TEST_F(FileCommands, SaveAsWritesUnderTheTypedName)
{
    // The upper-case .BMP is kept as typed and taken as a bitmap, with no extra .bmp added.
    const QString renamed = dir.filePath(QStringLiteral("renamed.BMP"));
    dialogs->saveAnswers = {renamed};
    controls().SaveAs1->trigger();
    EXPECT_EQ(cursor(), Qt::WaitCursor);
    ASSERT_TRUE(saveRan());
    EXPECT_EQ(sizeOf(renamed), 129078);
    // Save As leaves the old file at its loaded size.
    EXPECT_EQ(sizeOf(picture), 65078);
    EXPECT_EQ(doc().FileName, renamed);
    EXPECT_EQ(form1->windowTitle(), QStringLiteral("Rotavue (renamed.BMP)"));

    // A later Save writes to the new name; the header fields it keeps are still the loaded file's,
    // whatever has been written to that name since.
    QByteArray bytes = readFile(renamed);
    // Offsets 6 to 9 of a BMP file header are its two reserved fields; overwriting them on disk
    // shows that the next Save takes them from the loaded header.
    bytes.replace(6, 4, "abcd");
    writeFile(renamed, bytes);
    controls().Save1->trigger();
    ASSERT_TRUE(saveRan());
    EXPECT_EQ(readFile(renamed).mid(6, 4), readFile(picture).mid(6, 4));

    // Cancelled: nothing is armed.
    controls().SaveAs1->trigger();
    // saveAnswers is empty now, so the dialog returns no name; no timer is armed and the cursor
    // stays a cross.
    EXPECT_FALSE(controls().Timer2->isActive());
    EXPECT_EQ(cursor(), Qt::CrossCursor);
}

TEST_F(FileCommands, SaveAsNeverWritesANameTheEditorCannotOpenAgain)
{
    const QString typed = dir.filePath(QStringLiteral("my waterfall"));
    const QString png = dir.filePath(QStringLiteral("pic.png"));
    const QString pngBmp = dir.filePath(QStringLiteral("pic.png.bmp"));
    // The question names the file as it will be saved, with .bmp added after the typed extension.
    const QString question = QStringLiteral("Rotavue saves BMP pictures. Save as \"pic.png.bmp\"?");
    // Without an extension: ".bmp", without a question.
    dialogs->saveAnswers = {typed};
    controls().SaveAs1->trigger();
    ASSERT_TRUE(saveRan());
    EXPECT_EQ(doc().FileName, typed + QStringLiteral(".bmp"));
    EXPECT_EQ(sizeOf(typed + QStringLiteral(".bmp")), 129078);
    // The bare typed name is never created on disk.
    EXPECT_FALSE(QFileInfo::exists(typed));
    EXPECT_TRUE(dialogs->shown.empty());

    // Another extension: No goes back to the dialog at that name; cancelling it saves nothing.
    dialogs->saveStarts.clear();
    dialogs->saveAnswers = {png};
    dialogs->questionAnswers = {false};
    controls().SaveAs1->trigger();
    EXPECT_FALSE(controls().Timer2->isActive());
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].title, QStringLiteral("Confirm"));
    EXPECT_EQ(dialogs->shown[0].text, question);
    // Two starts: the first opening, then the reopening after No, which starts at the name the
    // user typed.
    ASSERT_EQ(dialogs->saveStarts.size(), 2);
    EXPECT_EQ(dialogs->saveStarts[1], png);
    EXPECT_FALSE(QFileInfo::exists(pngBmp));

    // Yes saves under the name with ".bmp"; the next time that name exists, and the question about
    // replacing it comes too, its No going back to the dialog.
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replacing" : "new");
        dialogs->shown.clear();
        // The second png answer serves the dialog reopened after No to the replace question.
        dialogs->saveAnswers = {png, png};
        // Replacing: Yes to adding .bmp, No to replacing, which reopens the dialog, then Yes and
        // Yes again, four boxes in all. New: only the first Yes is needed.
        dialogs->questionAnswers = replace ? std::deque<bool>{true, false, true, true} : std::deque<bool>{true};
        editPicture();
        controls().SaveAs1->trigger();
        ASSERT_TRUE(saveRan());
        EXPECT_EQ(doc().FileName, pngBmp);
        EXPECT_FALSE(doc().PictureChanged);
        EXPECT_FALSE(QFileInfo::exists(png));
        // Every queued answer was consumed, so no question was skipped or added.
        EXPECT_TRUE(dialogs->questionAnswers.empty());
        ASSERT_EQ(dialogs->shown.size(), replace ? 4u : 1u);
        if (replace) {
            EXPECT_EQ(dialogs->shown[1].text,
                      QStringLiteral("pic.png.bmp already exists.\nDo you want to replace it?"));
        }
    }
    EXPECT_EQ(sizeOf(pngBmp), 129078);
}

TEST_F(FileCommands, SecondCommandBeforeTheTickChangesOnlyTheName)
{
    const QString other = dir.filePath(QStringLiteral("other.bmp"));
    dialogs->saveAnswers = {other};
    // Save arms the timer, and Save As before the tick only changes the target, so there is a
    // single write, to other.bmp, and Picture.bmp keeps its loaded size.
    controls().Save1->trigger();
    controls().SaveAs1->trigger();
    ASSERT_TRUE(saveRan());
    EXPECT_EQ(sizeOf(other), 129078);
    EXPECT_EQ(sizeOf(picture), 65078);
    EXPECT_EQ(doc().FileName, other);
}

TEST_F(FileCommands, OpenAsksFirstWhenThePictureHasChanged)
{
    struct Case {
        bool changed;
        QMessageBox::StandardButton answer;
        bool asked, opened, saved;
    };
    // Unchanged opens without asking; changed and Cancel keeps the document; No opens and drops
    // the changes; Yes saves and then opens.
    for (const Case c :
         {Case{false, QMessageBox::Cancel, false, true, false}, Case{true, QMessageBox::Cancel, true, false, false},
          Case{true, QMessageBox::No, true, true, false}, Case{true, QMessageBox::Yes, true, true, true}}) {
        SCOPED_TRACE(testing::Message() << "changed " << c.changed << " answer " << c.answer);
        plainPicture(QStringLiteral("Picture.bmp"));  // the file as it was before any save
        // Reopened each pass so the document is Picture.bmp, unchanged, before the case is set up.
        form1->openPicture(picture);
        const QString chosen = plainPicture(QStringLiteral("chosen.bmp"));
        if (c.changed) editPicture();
        dialogs->shown.clear();
        dialogs->openAnswers = {chosen};
        dialogs->confirmAnswers = {c.answer};
        controls().Open1->trigger();
        if (c.asked) {
            ASSERT_EQ(dialogs->shown.size(), 1u);
            EXPECT_EQ(dialogs->shown[0].title, QStringLiteral("Confirm"));
            EXPECT_EQ(dialogs->shown[0].text, QStringLiteral("Picture has changed. Do you want to save it now?"));
        } else {
            EXPECT_TRUE(dialogs->shown.empty());
        }
        if (c.saved) {
            // Yes: the save and then the open wait for the tick.
            EXPECT_EQ(form1->pendingAfterSave(), TForm1::AfterSave::Open);
            EXPECT_EQ(doc().FileName, picture);
            ASSERT_TRUE(saveRan());
        }
        EXPECT_EQ(doc().FileName, c.opened ? chosen : picture);
        // An opened file starts unchanged; a kept document is still changed.
        EXPECT_EQ(doc().PictureChanged, !c.opened);
        EXPECT_EQ(sizeOf(picture), c.saved ? 129078 : 65078);
        // Whatever the answer, no open is left waiting once the command has settled.
        EXPECT_NE(form1->pendingAfterSave(), TForm1::AfterSave::Open);
        EXPECT_FALSE(controls().Timer2->isActive());
    }
    // Cancelling the file dialog does nothing at all.
    dialogs->shown.clear();
    // openAnswers is empty, so the Open dialog returns no name: no question, no box.
    controls().Open1->trigger();
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(FileCommands, FailedSaveIsReportedAndChangesNothing)
{
    // A folder in the way of Save As, the document's own file read-only for Save, and the same
    // failure in Open's Yes branch, which then opens nothing.
    const QString folder = dir.filePath(QStringLiteral("folder.bmp"));
    // A folder named folder.bmp stands where Save As would write its file.
    QDir().mkpath(folder);
    const QString chosen = plainPicture(QStringLiteral("chosen.bmp"));
    struct Command {
        std::function<void()> run;
        std::size_t boxes;  // the error box, after the question for Open
    };
    const Command commands[] = {
        {[&] {
             dialogs->saveAnswers = {folder};
             controls().SaveAs1->trigger();
         },
         1},
        {[&] { controls().Save1->trigger(); }, 1},
        {[&] {
             dialogs->openAnswers = {chosen};
             dialogs->confirmAnswers = {QMessageBox::Yes};
             controls().Open1->trigger();
         },
         2},
    };
    const QByteArray before = readFile(picture);
    if (!makeReadOnly(picture)) GTEST_SKIP() << "cannot make a file read-only for root here";
    for (const Command& command : commands) {
        editPicture();
        dialogs->shown.clear();
        command.run();
        // Even a failing save runs in the tick, so the test waits before checking.
        ASSERT_TRUE(saveRan());
        ASSERT_EQ(dialogs->shown.size(), command.boxes);
        EXPECT_EQ(dialogs->shown.back().title, QStringLiteral("Rotavue"));
        EXPECT_EQ(dialogs->shown.back().text, QStringLiteral("File access denied."));
        EXPECT_EQ(doc().FileName, picture);
        EXPECT_TRUE(doc().PictureChanged);
        // Open's follow-up is dropped when the save before it fails, so nothing is opened
        // afterwards.
        EXPECT_NE(form1->pendingAfterSave(), TForm1::AfterSave::Open);
        EXPECT_EQ(form1->windowTitle(), QStringLiteral("Rotavue (Picture.bmp)"));
        EXPECT_EQ(cursor(), Qt::CrossCursor);
        EXPECT_FALSE(controls().ProgressBar1->isVisible());
        EXPECT_TRUE(readFile(picture) == before);
        EXPECT_TRUE(QFileInfo(folder).isDir());
    }
    // Write permission is restored so the final save and the fixture's cleanup can reach the file.
    makeReadOnly(picture, false);

    // The program goes on: a save to a good place works.
    const QString good = dir.filePath(QStringLiteral("good.bmp"));
    dialogs->saveAnswers = {good};
    controls().SaveAs1->trigger();
    ASSERT_TRUE(saveRan());
    EXPECT_EQ(sizeOf(good), 129078);
    EXPECT_EQ(form1->windowTitle(), QStringLiteral("Rotavue (good.bmp)"));
}

TEST_F(FileCommands, ClosingAsksFirstWhenThePictureHasChanged)
{
    form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form1.get()));
    struct Way {
        const char* what;
        std::function<void()> close;
    };
    // The Exit action, its shortcut, QWidget::close and closing the native window must all reach
    // the same question.
    const Way ways[] = {
        {"Exit", [this] { controls().Exit1->trigger(); }},
        {"Ctrl+Q", [this] { QTest::keyClick(form1.get(), Qt::Key_Q, Qt::ControlModifier); }},
        {"the close box", [this] { form1->close(); }},
        {"the desktop", [this] { form1->windowHandle()->close(); }},
    };
    struct Case {
        bool changed;
        QMessageBox::StandardButton answer;
        bool saveFails;
        bool asked, saved, closed;
    };
    // Last row: Yes with a read-only file, so the save fails, the window stays open and the
    // changes remain.
    const Case cases[] = {
        {false, QMessageBox::Cancel, false, false, false, true}, {true, QMessageBox::Cancel, false, true, false, false},
        {true, QMessageBox::No, false, true, false, true},       {true, QMessageBox::Yes, false, true, true, true},
        {true, QMessageBox::Yes, true, true, false, false},
    };
    for (const Way& way : ways)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << way.what << ", changed " << c.changed << ", answer " << c.answer
                                            << (c.saveFails ? ", the save fails" : ""));
            plainPicture(QStringLiteral("Picture.bmp")); // the file as it was before any save
            // The window was closed by an earlier pass, so it is shown and activated again before
            // the picture is reopened.
            form1->show();
            form1->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(form1.get()));
            form1->openPicture(picture);
            if (c.changed) editPicture();
            if (c.saveFails && !makeReadOnly(picture)) GTEST_SKIP() << "cannot make a file read-only for root here";
            dialogs->shown.clear();
            dialogs->confirmAnswers = {c.answer};
            way.close();
            // Waits whether or not a save was armed; if none was, the timer is already stopped.
            ASSERT_TRUE(saveRan());
            // Restored before the checks, so the next pass can rewrite the file.
            makeReadOnly(picture, false);
            std::vector<QString> titles;
            for (const auto& box : dialogs->shown)
                titles.push_back(box.title);
            std::vector<QString> expected;
            if (c.asked) expected.push_back(QStringLiteral("Confirm"));
            // A failed save adds the error box after the question.
            if (c.saveFails) expected.push_back(QStringLiteral("Rotavue"));
            EXPECT_EQ(titles, expected);
            if (c.asked) {
                EXPECT_EQ(dialogs->shown[0].text, QStringLiteral("Picture has changed. Do you want to save it now?"));
            }
            EXPECT_EQ(sizeOf(picture), c.saved ? 129078 : 65078);
            EXPECT_EQ(form1->isVisible(), !c.closed);
            if (!c.closed) {
                // Left open, the document is there as it was, changes and all.
                EXPECT_EQ(doc().FileName, picture);
                EXPECT_TRUE(doc().PictureChanged);
            }
        }
}

namespace {

// Scripted dialogs that also note where each file dialog started.
class StartRecordingDialogs : public ScriptedDialogs {
public:
    // Each file dialog's starting name, in call order, Open and Save As alike.
    QStringList starts;
    // Records the start, then delegates, so the answers still come from openAnswers.
    QString openFileName(QWidget* parent, const QString& current) override
    {
        starts << current;
        return ScriptedDialogs::openFileName(parent, current);
    }
    // Records the start, then delegates, so the answers still come from saveAnswers.
    QString saveFileName(QWidget* parent, const QString& current) override
    {
        starts << current;
        return ScriptedDialogs::saveFileName(parent, current);
    }
};

}  // namespace

TEST_F(FileCommands, FileDialogsStartInThePicturesFolderUntilTheyRememberAName)
{
    auto recording = std::make_unique<StartRecordingDialogs>();
    StartRecordingDialogs* script = recording.get();
    // The window takes ownership of the provider; script stays usable while form1 lives.
    form1->setDialogProvider(std::move(recording));
    const QString chosen = plainPicture(QStringLiteral("chosen.bmp"));
    const QString renamed = dir.filePath(QStringLiteral("renamed.bmp"));
    script->openAnswers = {chosen};
    script->saveAnswers = {renamed};
    controls().Open1->trigger();   // nothing remembered yet: the folder
    controls().Open1->trigger();   // the file chosen last time
    controls().SaveAs1->trigger(); // nothing remembered yet: the folder
    ASSERT_TRUE(saveRan());
    controls().SaveAs1->trigger(); // the name saved to last time
    // With nothing remembered, both dialogs start at the folder with a trailing slash. Open
    // remembers the chosen file and Save As the saved name, each on its own, so the first Save As
    // does not start at chosen.
    EXPECT_EQ(script->starts,
              QStringList({dir.path() + QLatin1Char('/'), chosen, dir.path() + QLatin1Char('/'), renamed}));
}
