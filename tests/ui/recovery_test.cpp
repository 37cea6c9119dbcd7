/*
 * Tests crash recovery of the main window's journals. Windows journal into a private data folder,
 * make a fixed series of edits, and "crash" in one of two ways: their objects are destroyed
 * without closing, or a child copy of this test binary is killed with SIGKILL. Journals left
 * behind are found with listRecoverable and offered through scripted dialogs or the real
 * RecoverDialog. Recovered work must save to the same bytes that Save writes after the same edits
 * in an uninterrupted run. Scripted answers are queued on dialogs before the call that asks for
 * them, because that call consumes them.
 */
#include "recovery/recovery.h"
#include "support/picture_fixture.h"
#include "support/unwritable.h"
#include "ui/recover_dialog.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <unistd.h>

using namespace rv;
using namespace rv::test;

namespace {

// A window journalling into a data folder of its own, and the edits a user makes in it.
class Journalled : public PictureTest {
protected:
    void SetUp() override { MainWindowTest::SetUp(); }

    // Each journal is a subfolder here, named by its id; this is what journalIds lists and what
    // close() empties again.
    QString root() const { return dataDir.filePath(QStringLiteral("rotavue/recovery")); }

    // A new window, as the program starts: the journal, what it offers, then picture.
    void startJournalled(const QString& picture, const QString& recover = QString(), QString folder = QString())
    {
        // The window starts with no picture so that StartJournal, not start, opens the picture.
        start(QString());
        // Queued before StartJournal because StartJournal makes the recovery offer and the
        // scripted dialog answers it from this queue.
        if (!recover.isEmpty()) dialogs->recoverAnswers.push_back(recover);
        form1->StartJournal(picture, folder.isEmpty() ? root() : folder);
        // Read before any mouse movement puts a hint in the panel, so it shows only what starting
        // wrote there.
        startStatus = controls().HintPanel->text();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form1.get()));
    }

    void keys(QKeyCombination combination)
    {
        // Shortcuts such as Ctrl+Z and Ctrl+S are only matched in the active window, so activation
        // is awaited before the key is sent.
        MainWindowDriver::activate(*form1);
        ASSERT_TRUE(QTest::qWaitForWindowActive(form1.get()));
        QTest::keyClick(form1.get(), combination.key(), combination.keyboardModifiers());
    }
    void stroke(std::initializer_list<QPoint> points)
    {
        // The list must not be empty. The first point gets both the press and a drag, and the
        // release comes at the last point without a drag of its own.
        press(*points.begin());
        for (QPoint p : points)
            drag(p);
        release(*(points.end() - 1));
    }

    // The edits in order; the last one leaves the button held in the middle of a stroke.
    static constexpr int kEdits = 7;
    void edit(int n)
    {
        // Edit 2 undoes edit 1, edit 4 saves, and edit 6 presses and drags without releasing, so a
        // later step finds the button still down.
        switch (n) {
        case 0:
            useTool(4, 1);
            stroke({{50, 50}, {80, 60}, {120, 40}});
            break;
        case 1:
            // Queued before the double click that brings form2 up, so the zero timer fires from
            // the event loop the dialog waits in, sets 8 and presses Button1.
            QTimer::singleShot(0, form2.get(), [this] {
                form2->SpinEdit1->setValue(8);
                QTest::mouseClick(form2->Button1, Qt::LeftButton);
            });
            controls().PageControl1->setCurrentIndex(1); // the strip is on the colouring page
            doubleClickStrip();
            controls().PageControl1->setCurrentIndex(0);
            break;
        case 2:
            keys(Qt::ControlModifier | Qt::Key_Z);
            ASSERT_TRUE(form1->undoHistory().canRedo());
            break;
        case 3:
            stroke({{10, 150}, {200, 190}, {300, 100}});
            break;
        case 4:
            keys(Qt::ControlModifier | Qt::Key_S);
            // Saving finishes asynchronously; the cleared PictureChanged flag marks the end, with
            // up to 5 s allowed.
            ASSERT_TRUE(QTest::qWaitFor([this] { return !doc().PictureChanged; }, 5000));
            break;
        case 5:
            stroke({{160, 20}, {170, 120}});
            break;
        case 6:
            press({20, 20});
            drag({90, 110});
            break;
        }
    }

    QStringList journalIds() const { return QDir(root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot); }
    // The window goes without closing, as in a crash.
    void crash()
    {
        // Nothing is closed, so the window's journal stays on disk as after a real crash (close()
        // would remove it, as the tests below show).
        about.reset();
        form3.reset();
        form2.reset();
        form1.reset();
    }
    // The work of a window that opened picture and drew a stroke, left by a crash: its journal's id.
    QString leaveWork(const QString& picture)
    {
        // The new journal is found by difference, so journals left by earlier calls do not count.
        // An empty result means none appeared.
        const QStringList before = journalIds();
        startJournalled(picture);
        edit(0);
        crash();
        for (const QString& id : journalIds())
            if (!before.contains(id)) return id;
        return QString();
    }
    // A picture in a subfolder of the test's folder.
    QString pictureIn(const QString& folder, const QString& name)
    {
        QDir(dir.path()).mkpath(folder);
        return plainPicture(folder + QLatin1Char('/') + name);
    }

    QByteArray saveAs(const QString& name)
    {
        const QString path = dir.filePath(name);
        // The file is read back as soon as saveNow returns, so this relies on saveNow having
        // written it by then.
        form1->saveNow(path);
        return readFile(path);
    }

    // A temporary data folder; the killed child also gets it as XDG_DATA_HOME.
    QTemporaryDir dataDir;
    QString startStatus; // status panel 2 once the window has started
};

// Runs as a program of its own, started by the test below: journals the edits up to the one named
// by ROTAVUE_KILL_AFTER and is killed there.
class KilledProgram : public Journalled {};

} // namespace

TEST_F(KilledProgram, EditsThenIsKilled)
{
    // The variable holds the number of the last edit to make before the kill; without it the test
    // is skipped, so a normal run of the suite passes over it.
    const QByteArray after = qgetenv("ROTAVUE_KILL_AFTER");
    if (after.isEmpty()) GTEST_SKIP() << "run by Journalled.WorkKilledAnywhereComesBackAsSaveWouldWriteIt";
    // The journal goes to recoveryFolder(), which the parent makes resolve inside its dataDir
    // through XDG_DATA_HOME.
    startJournalled(qEnvironmentVariable("ROTAVUE_KILL_PICTURE"), QString(), recoveryFolder());
    for (int n = 0; n <= after.toInt(); ++n)
        edit(n);
    ::kill(::getpid(), SIGKILL);
}

TEST_F(Journalled, WorkKilledAnywhereComesBackAsSaveWouldWriteIt)
{
    struct KillPoint {
        const char* name;
        int killedAfter;
        // Example: killedAfter 6 stops in the held stroke of edit 6, so only edits 0 to 5 are
        // journalled and the reference run makes those same six.
        int stepsKept; // the edits that reach the journal: a stroke under way does not
    };
    const KillPoint points[] = {
        {"after a stroke", 0, 0},
        {"after an undo", 2, 2},
        {"after a save and one more stroke", 5, 5},
        {"in a stroke with the button held", 6, 5},
    };
    const QByteArray bitmap = readFile(plainPicture());
    for (const KillPoint& point : points) {
        SCOPED_TRACE(point.name);
        // What Save writes after the same edits in a run that is not killed.
        start(put(QStringLiteral("reference.bmp"), bitmap));
        // The reference window is started without a journal and replays the edits the journal is
        // expected to hold.
        for (int n = 0; n <= point.stepsKept; ++n)
            edit(n);
        // The undo depth of the reference run, which the recovered window must match. After the
        // undo at edit 2 only one step remains on the undo side.
        const std::size_t steps = form1->undoHistory().undoCount();
        const QByteArray expected = saveAs(QStringLiteral("expected.bmp"));

        // Emptied for each kill point so that exactly the child's journal is found, whatever
        // earlier passes left.
        QDir(root()).removeRecursively();
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataDir.path());
        env.insert(QStringLiteral("ROTAVUE_KILL_AFTER"), QString::number(point.killedAfter));
        env.insert(QStringLiteral("ROTAVUE_KILL_PICTURE"), put(QStringLiteral("killed.bmp"), bitmap));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The child is this same binary, filtered to KilledProgram.EditsThenIsKilled; its stderr
        // is forwarded to ours.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=KilledProgram.EditsThenIsKilled")});
        ASSERT_TRUE(child.waitForFinished(60000));
        // Only SIGKILL gives CrashExit. A skip, a failed assertion or a normal exit in the child
        // stops here and prints the child's stdout.
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardOutput().toStdString();

        const std::vector<JournalInfo> offered = listRecoverable(root());
        ASSERT_EQ(offered.size(), 1u);
        EXPECT_EQ(offered[0].title(), QStringLiteral("killed.bmp"));
        // No picture is named and the offered id is queued, so the recovered journal alone decides
        // the document.
        startJournalled(QString(), offered[0].id);
        ASSERT_EQ(dialogs->recoverOffers.size(), 1u);
        EXPECT_TRUE(doc().PictureChanged);
        EXPECT_EQ(form1->windowTitle(), QStringLiteral("Rotavue (killed.bmp)"));
        EXPECT_EQ(form1->undoHistory().undoCount(), steps);
        EXPECT_EQ(saveAs(QStringLiteral("recovered.bmp")), expected);
        // The recovered journal is this window's now: no other start offers it.
        EXPECT_TRUE(listRecoverable(root()).empty());
        form1->close();
        EXPECT_TRUE(QDir(root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    }
}

TEST_F(Journalled, TwoProgramsKeepTheirOwnAndNeitherOffersTheOthers)
{
    startJournalled(plainPicture());
    edit(0);
    // A second window stands for a second program: it has the same kind of lock on its journal.
    TForm1 second;
    // The window owns the provider once it is moved in; the reference stays valid only while
    // second lives.
    auto scripted = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs& secondDialogs = *scripted;
    second.setDialogProvider(std::move(scripted));
    second.FormCreate(QString());
    second.StartJournal(plainPicture(QStringLiteral("second.bmp")), root());
    // One offer is made, and it is empty: the first window's live journal is not offered to the
    // second.
    ASSERT_EQ(secondDialogs.recoverOffers.size(), 1u);
    EXPECT_TRUE(secondDialogs.recoverOffers[0].empty());
    EXPECT_EQ(QDir(root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);
    second.close();
    // Closing removes the second window's own journal folder and leaves the first's.
    EXPECT_EQ(QDir(root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

TEST_F(Journalled, UnwritableRecoveryFolderIsSaidUntilAPictureIsJournalledAndTheEditorSaves)
{
    const QString message = QStringLiteral("Unsaved work is not being backed up: ");
    // Two ways of failing to write: a 4096-byte file size limit, and a read-only folder.
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "full" : "read-only");
        QDir(root()).removeRecursively();
        QDir().mkpath(root());
        const QString picture = plainPicture();
        std::optional<FileSizeLimit> limit;
        std::optional<PermissionsApply> strict;
        if (full) {
            limit.emplace(rlim_t(4096));
        } else {
            // Owner read and search only, so no journal folder can be created inside root.
            QFile::setPermissions(root(), QFile::ReadOwner | QFile::ExeOwner);
            strict.emplace();
        }
        startJournalled(picture);
        QWidget* warning = controls().BackupWarning;
        // The first picture's hint takes panel 2; the warning stays beside it.
        QTest::mouseMove(controls().ShowImage, controls().ShowImage->rect().center());
        EXPECT_EQ(controls().HintPanel->text(), ui::longHint(form1->showImageHint()));
        EXPECT_FALSE(startStatus.startsWith(message));
        ASSERT_TRUE(warning->isVisible());
        EXPECT_TRUE(controls().BackupWarningText->text().startsWith(message))
            << controls().BackupWarningText->text().toStdString();
        EXPECT_TRUE(warning->toolTip().contains(root())) << warning->toolTip().toStdString();
        // The limits are lifted before editing. The warning must stay anyway, because this
        // picture's journal was never started.
        limit.reset();
        strict.reset();
        // Write permission is given back here so the rest of this pass, and the next pass's
        // removeRecursively, can write.
        QFile::setPermissions(root(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Nothing of this picture is backed up, edited or not.
        edit(0);
        EXPECT_TRUE(warning->isVisible());
        EXPECT_FALSE(controls().HintPanel->text().startsWith(message));
        const QByteArray saved = saveAs(QStringLiteral("saved.bmp"));
        EXPECT_FALSE(doc().PictureChanged);
        // 1078 bytes of header and palette (14 + 40 + 256 × 4) plus one byte per pixel of a 320 ×
        // 400 picture, which makes 129078.
        EXPECT_EQ(saved.size(), 1078 + 320 * 400);
        // The next picture opened is journalled again, and the warning goes.
        dialogs->openAnswers.push_back(plainPicture(QStringLiteral("next.bmp")));
        controls().Open1->trigger();
        ASSERT_EQ(doc().FileName, dir.filePath(QStringLiteral("next.bmp")));
        EXPECT_FALSE(warning->isVisible());
        // Opening a picture starts a new journal, and the successful start hides the warning.
        EXPECT_EQ(journalIds().size(), 1);
    }
}

TEST_F(Journalled, RecoverDialogOffersDiscardsAfterTheQuestionAndRecovers)
{
    // Two windows' work left behind, and a journal that cannot be read.
    QStringList ids;
    for (const QString& name : {QStringLiteral("first.bmp"), QStringLiteral("second.bmp")})
        ids << leaveWork(plainPicture(name));
    // An empty id means leaveWork found no new journal for one of the pictures.
    ASSERT_FALSE(ids.contains(QString()));
    QDir().mkpath(root() + QStringLiteral("/broken"));
    // A folder whose journal file is garbage is listed as damaged, not skipped.
    writeFile(root() + QStringLiteral("/broken/journal"), QByteArray("not a journal"));

    ui::RecoverDialog dialog(nullptr, root(), listRecoverable(root()));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Recover unsaved work"));
    EXPECT_EQ(dialog.recoverButton()->text(), QStringLiteral("&Recover"));
    EXPECT_EQ(dialog.discardButton()->text(), QStringLiteral("&Discard"));
    EXPECT_EQ(dialog.laterButton()->text(), QStringLiteral("&Later"));
    ASSERT_EQ(dialog.list()->count(), 3);
    QStringList texts;
    for (int row = 0; row < 3; ++row)
        texts << dialog.list()->item(row)->text();
    // The place line is the picture's folder in native separators, followed by the time of the
    // last change.
    const QString place = QStringLiteral("\nin %1\nLast change ").arg(QDir::toNativeSeparators(dir.path()));
    EXPECT_EQ(texts.filter(QStringLiteral("first.bmp") + place).size(), 1) << texts.join('|').toStdString();
    EXPECT_EQ(texts.filter(QStringLiteral("second.bmp\n")).size(), 1);
    EXPECT_EQ(texts.filter(QStringLiteral("damaged\n")).size(), 1);
    // edit(0) is a single stroke, so the count reads "1 step", singular.
    EXPECT_TRUE(texts.filter(QStringLiteral("first.bmp")).first().endsWith(QStringLiteral("1 step")));

    // The damaged one can only be discarded.
    const int damaged = texts.indexOf(texts.filter(QStringLiteral("damaged")).first());
    dialog.list()->setCurrentRow(damaged);
    EXPECT_FALSE(dialog.recoverButton()->isEnabled());
    QStringList questions;
    bool answer = false;
    // Stands in for the real question box. The first click is answered No and must keep the
    // folder; the second is answered Yes and deletes it.
    dialog.confirmDiscard = [&](QWidget*, const QString& text) {
        questions << text;
        return answer;
    };
    QTest::mouseClick(dialog.discardButton(), Qt::LeftButton);
    EXPECT_EQ(questions.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(root() + QStringLiteral("/broken")));
    answer = true;
    QTest::mouseClick(dialog.discardButton(), Qt::LeftButton);
    EXPECT_FALSE(QFileInfo::exists(root() + QStringLiteral("/broken")));
    ASSERT_EQ(dialog.list()->count(), 2);

    // The order of rows is not fixed, so second.bmp is found by its text.
    const int row = dialog.list()->item(0)->text().startsWith(QStringLiteral("second.bmp")) ? 0 : 1;
    EXPECT_FALSE(dialog.list()->item(row)->icon().isNull());
    dialog.list()->setCurrentRow(row);
    QTest::mouseClick(dialog.recoverButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // chosen() is the journal id of the selected row; ids[1] belongs to second.bmp.
    EXPECT_EQ(dialog.chosen(), ids[1]);
    // Nothing else went: the first stays for the next start.
    EXPECT_EQ(listRecoverable(root()).size(), 2u);
}

namespace {

// Runs act on the next message box once it shows over owner, from the event loop that shows it; given
// up with owner.
void whenBoxShows(QWidget* owner, std::function<void(QMessageBox&)> act)
{
    // Polls every 10 ms until a visible message box is the active modal widget. With owner as the
    // context object, a pending poll is dropped when owner is destroyed.
    QTimer::singleShot(10, owner, [owner, act] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible())
            act(*box);
        else
            whenBoxShows(owner, act);
    });
}

// Return typed where the focus of window is, as the keyboard sends it.
void pressReturn(QWidget& window)
{
    // A key click goes to one widget, so the window is made active and the key is sent to its
    // focus widget, or to the window itself if nothing has focus.
    QApplication::setActiveWindow(&window);
    QWidget* focus = window.focusWidget();
    QTest::keyClick(focus ? focus : &window, Qt::Key_Return);
}

} // namespace

TEST_F(Journalled, RecoverDialogTellsSameNamesApartAndReturnNeverDiscardsTwice)
{
    // Two pictures with the same name in folders a and b. Their item texts differ only in the
    // place line.
    const QString inA = leaveWork(pictureIn(QStringLiteral("a"), QStringLiteral("pic.bmp")));
    const QString inB = leaveWork(pictureIn(QStringLiteral("b"), QStringLiteral("pic.bmp")));
    QDir().mkpath(root() + QStringLiteral("/broken"));
    writeFile(root() + QStringLiteral("/broken/journal"), QByteArray("not a journal"));
    const std::vector<JournalInfo> offered = listRecoverable(root());
    ASSERT_EQ(offered.size(), 3u);

    ui::RecoverDialog dialog(nullptr, root(), offered);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Each button says what it does, on the dialog and to assistive tools.
    for (QPushButton* button : {dialog.recoverButton(), dialog.discardButton(), dialog.laterButton()}) {
        SCOPED_TRACE(button->text().toStdString());
        const QString caption = button->accessibleDescription();
        EXPECT_FALSE(caption.isEmpty());
        const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
        // Each accessible description must also be shown as a visible label, so sighted users and
        // assistive tools read the same text.
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                                [&](QLabel* l) { return l->isVisible() && l->text() == caption; }));
    }
    EXPECT_TRUE(dialog.recoverButton()->isDefault());

    // The two pic.bmp are told apart by their folders.
    int damaged = -1;
    QStringList places;
    for (int row = 0; row < dialog.list()->count(); ++row) {
        const QString text = dialog.list()->item(row)->text();
        // The damaged item has no picture folder, so it is kept out of the comparison.
        if (text.startsWith(QStringLiteral("damaged\n")))
            damaged = row;
        else
            places << text.section(QLatin1Char('\n'), 1, 1);
    }
    places.sort();
    EXPECT_EQ(places,
              (QStringList{QStringLiteral("in ") + QDir::toNativeSeparators(dir.filePath(QStringLiteral("a"))),
                           QStringLiteral("in ") + QDir::toNativeSeparators(dir.filePath(QStringLiteral("b")))}));
    ASSERT_GE(damaged, 0);

    // Discard's question says what goes and defaults to No: Return there keeps it.
    dialog.list()->setCurrentRow(damaged);
    QString question;
    // Armed before the click, because the click blocks inside the box until the box is answered.
    whenBoxShows(&dialog, [&question](QMessageBox& box) {
        question = box.text();
        EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::No));
        QTest::keyClick(&box, Qt::Key_Return);
    });
    QTest::mouseClick(dialog.discardButton(), Qt::LeftButton);
    EXPECT_EQ(question, QStringLiteral("Delete the damaged journal from %1 for good?")
                            .arg(QLocale().toString(offered[std::size_t(damaged)].lastChange, QLocale::ShortFormat)));
    EXPECT_TRUE(QFileInfo::exists(root() + QStringLiteral("/broken/journal")));
    ASSERT_EQ(dialog.list()->count(), 3);

    // Yes deletes it; the next Return recovers the item now selected instead of discarding it.
    whenBoxShows(&dialog, [](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
    QTest::mouseClick(dialog.discardButton(), Qt::LeftButton);
    EXPECT_FALSE(QFileInfo::exists(root() + QStringLiteral("/broken")));
    ASSERT_EQ(dialog.list()->count(), 2);
    // After a discard the focus is on Recover, so Return now means Recover.
    EXPECT_EQ(dialog.focusWidget(), dialog.recoverButton());
    // Armed only to catch a wrong Discard: its box would be answered No, the dialog would not be
    // accepted, and the next check fails. If no box shows, polling ends when the dialog is
    // destroyed.
    whenBoxShows(&dialog, [](QMessageBox& box) { box.button(QMessageBox::No)->click(); });
    pressReturn(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Either pic.bmp may be the row selected after the damaged one goes.
    EXPECT_TRUE(dialog.chosen() == inA || dialog.chosen() == inB) << dialog.chosen().toStdString();
    EXPECT_EQ(listRecoverable(root()).size(), 2u);
}

TEST_F(Journalled, RecoverUnsavedWorkOffersAgainAfterLaterAndAsksAboutTheChangedPicture)
{
    startJournalled(QString());
    // No journal is left behind, so the menu has nothing to offer.
    EXPECT_FALSE(controls().RecoverWorkAction->isEnabled());
    crash();
    const QString left = leaveWork(plainPicture(QStringLiteral("left.bmp")));

    // Later: the menu brings the same offer back.
    const QString open = plainPicture(QStringLiteral("open.bmp"));
    startJournalled(open);
    // No recover answer is queued, so the offer is declined, which is Later here. The journal
    // stays and the menu turns on.
    ASSERT_EQ(dialogs->recoverOffers.size(), 1u);
    ASSERT_EQ(dialogs->recoverOffers[0].size(), 1u);
    EXPECT_TRUE(controls().RecoverWorkAction->isEnabled());
    edit(0);
    controls().RecoverWorkAction->trigger();
    // The menu offers the same single journal again; with no answer queued, the open picture is
    // untouched.
    ASSERT_EQ(dialogs->recoverOffers.size(), 2u);
    EXPECT_EQ(dialogs->recoverOffers[1].size(), 1u);
    EXPECT_EQ(doc().FileName, open);
    EXPECT_TRUE(controls().RecoverWorkAction->isEnabled());

    // Chosen, then Cancel at the question: the picture stays, and so does the offer.
    dialogs->recoverAnswers.push_back(left);
    controls().RecoverWorkAction->trigger();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    // The only box asks about the unsaved edit. Nothing is queued in confirmAnswers, so the
    // scripted answer cancels and open.bmp stays open.
    EXPECT_EQ(dialogs->shown[0].text, QStringLiteral("Picture has changed. Do you want to save it now?"));
    EXPECT_EQ(doc().FileName, open);
    EXPECT_TRUE(controls().RecoverWorkAction->isEnabled());

    // Yes: the picture is saved first, then the work comes back, and nothing more is offered.
    const QByteArray before = readFile(open);
    dialogs->recoverAnswers.push_back(left);
    dialogs->confirmAnswers.push_back(QMessageBox::Yes);
    controls().RecoverWorkAction->trigger();
    // Yes saves asynchronously; the recovery waits for the save to finish, which pendingAfterSave
    // reports.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !form1->pendingAfterSave(); }, 5000));
    EXPECT_NE(readFile(open), before);
    EXPECT_EQ(doc().FileName, dir.filePath(QStringLiteral("left.bmp")));
    EXPECT_TRUE(doc().PictureChanged);
    EXPECT_EQ(form1->undoHistory().undoCount(), 1u);
    // The one journal has been recovered, so nothing is left to offer.
    EXPECT_FALSE(controls().RecoverWorkAction->isEnabled());
}

TEST(RecoverTexts, SayWhatEachJournalIsAndWhatDiscardDeletes)
{
    const QDateTime when(QDate(2026, 12, 17), QTime(15, 20));
    // Formatted with the running locale, so the expected texts match whatever locale runs the
    // test.
    const QString at = QLocale().toString(when, QLocale::ShortFormat);
    auto journal = [&](const QString& file, const QString& imported, const QString& folder, int steps,
                       bool damaged = false) {
        JournalInfo info;
        info.folder = QStringLiteral("/data/rotavue/recovery/x1");
        info.fileName = file;
        info.importedFrom = imported;
        info.pictureFolder = folder;
        info.steps = steps;
        info.damaged = damaged;
        // Only damaged journals are marked as not unsaved.
        info.unsaved = !damaged;
        info.lastChange = when;
        return info;
    };
    struct Case {
        const char* name;
        JournalInfo info;
        QString item, question;
    };
    // The step count is singular only for 1, so 0 gets "steps". An imported picture has no file
    // name and is named by its source. An empty folder reads "a folder not recorded". A damaged
    // journal shows its own journal folder and, in its question, the time of its last change.
    const Case cases[] = {
        {"one step", journal(QStringLiteral("/home/me/a/pic.bmp"), QString(), QStringLiteral("/home/me/a"), 1),
         QStringLiteral("pic.bmp\nin /home/me/a\nLast change %1 \u00b7 1 step").arg(at),
         QStringLiteral("Delete the unsaved work of pic.bmp for good?")},
        {"steps", journal(QStringLiteral("/home/me/b/pic.bmp"), QString(), QStringLiteral("/home/me/b"), 2),
         QStringLiteral("pic.bmp\nin /home/me/b\nLast change %1 \u00b7 2 steps").arg(at),
         QStringLiteral("Delete the unsaved work of pic.bmp for good?")},
        {"no step", journal(QStringLiteral("/pic.bmp"), QString(), QStringLiteral("/"), 0),
         QStringLiteral("pic.bmp\nin /\nLast change %1 \u00b7 0 steps").arg(at),
         QStringLiteral("Delete the unsaved work of pic.bmp for good?")},
        {"imported", journal(QString(), QStringLiteral("/home/me/photo.jpg"), QStringLiteral("/home/me"), 3),
         QStringLiteral("imported from photo.jpg, not saved\nin /home/me\nLast change %1 \u00b7 3 steps").arg(at),
         QStringLiteral("Delete the unsaved work imported from photo.jpg for good?")},
        {"no folder known", journal(QStringLiteral("pic.bmp"), QString(), QString(), 1),
         QStringLiteral("pic.bmp\nin a folder not recorded\nLast change %1 \u00b7 1 step").arg(at),
         QStringLiteral("Delete the unsaved work of pic.bmp for good?")},
        {"damaged", journal(QString(), QString(), QString(), 0, true),
         QStringLiteral("damaged\nin /data/rotavue/recovery/x1\nIt cannot be opened."),
         QStringLiteral("Delete the damaged journal from %1 for good?").arg(at)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ui::journalItemText(c.info), c.item);
        EXPECT_EQ(ui::discardQuestion(c.info), c.question);
    }
}

TEST_F(Journalled, FileNamedAtStartOpensAfterTheRecoveryAndItsQuestion)
{
    leaveWork(plainPicture(QStringLiteral("first.bmp")));
    const std::vector<JournalInfo> offered = listRecoverable(root());
    ASSERT_EQ(offered.size(), 1u);

    const QString named = plainPicture(QStringLiteral("named.bmp"));
    start(QString());
    dialogs->recoverAnswers.push_back(offered[0].id);
    dialogs->confirmAnswers.push_back(QMessageBox::No);
    // StartJournal recovers first. Opening named then asks about the recovered changes, and the
    // queued No drops them.
    form1->StartJournal(named, root());
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].text, QStringLiteral("Picture has changed. Do you want to save it now?"));
    EXPECT_EQ(doc().FileName, named);
    EXPECT_FALSE(doc().PictureChanged);
    // The answer dropped the recovered work; the named picture has a journal of its own.
    const QStringList journals = QDir(root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(journals.size(), 1);
    // The recovered journal went with its dropped work; the remaining one belongs to named.bmp.
    EXPECT_NE(journals[0], offered[0].id);
}

TEST_F(Journalled, FirstSaveOfRecoveredWorkAsksForANameWhenItsFileWasChanged)
{
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed meanwhile" : "as the journal saw it");
        QDir(root()).removeRecursively();
        const QString picture = plainPicture(QStringLiteral("mine.bmp"));
        startJournalled(picture);
        edit(0);
        // Gone without closing, as in a crash; then someone else writes the file.
        about.reset();
        form3.reset();
        form2.reset();
        form1.reset();
        const QByteArray theirs = QByteArray("BM someone else's");
        // Only the first bytes change. That is enough for the recovered window to see that the
        // file differs from what the journal saw.
        if (changed) writeFile(picture, theirs);
        const std::vector<JournalInfo> offered = listRecoverable(root());
        ASSERT_EQ(offered.size(), 1u);
        startJournalled(QString(), offered[0].id);
        ASSERT_TRUE(doc().PictureChanged);
        keys(Qt::ControlModifier | Qt::Key_S);
        if (changed) {
            // Save acts as Save As, proposing the same name; cancelled, nothing is written.
            ASSERT_EQ(dialogs->saveStarts.size(), 1u);
            // No save answer is queued, so the proposed Save As is cancelled and the other
            // program's bytes survive.
            EXPECT_EQ(dialogs->saveStarts[0], picture);
            EXPECT_EQ(readFile(picture), theirs);
            EXPECT_TRUE(doc().PictureChanged);
        } else {
            // With the file as the journal saw it, Save writes in place without asking for a name.
            EXPECT_TRUE(QTest::qWaitFor([this] { return !doc().PictureChanged; }, 5000));
            EXPECT_TRUE(dialogs->saveStarts.empty());
        }
    }
}
