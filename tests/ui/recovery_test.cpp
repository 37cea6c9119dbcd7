#include "recovery/recovery.h"
#include "support/picture_fixture.h"
#include "support/unwritable.h"
#include "ui/recover_dialog.h"

#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <csignal>
#include <unistd.h>

using namespace rv;
using namespace rv::test;

namespace {

// A window journalling into a data folder of its own, and the edits a user makes in it.
class Journalled : public PictureTest {
protected:
    void SetUp() override { MainWindowTest::SetUp(); }

    QString root() const { return dataDir.filePath(QStringLiteral("rotavue/recovery")); }

    // A new window, as the program starts: the journal, what it offers, then picture.
    void startJournalled(const QString& picture, const QString& recover = QString(), QString folder = QString())
    {
        start(QString());
        if (!recover.isEmpty()) dialogs->recoverAnswers.push_back(recover);
        form1->StartJournal(picture, folder.isEmpty() ? root() : folder);
        startStatus = controls().StatusPanel2->text();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form1.get()));
    }

    void keys(QKeyCombination combination)
    {
        MainWindowDriver::activate(*form1);
        ASSERT_TRUE(QTest::qWaitForWindowActive(form1.get()));
        QTest::keyClick(form1.get(), combination.key(), combination.keyboardModifiers());
    }
    void stroke(std::initializer_list<QPoint> points)
    {
        press(*points.begin());
        for (QPoint p : points)
            drag(p);
        release(*(points.end() - 1));
    }

    // The edits in order; the last one leaves the button held in the middle of a stroke.
    static constexpr int kEdits = 7;
    void edit(int n)
    {
        switch (n) {
        case 0:
            useTool(4, 1);
            stroke({{50, 50}, {80, 60}, {120, 40}});
            break;
        case 1:
            QTimer::singleShot(0, form2.get(), [this] {
                form2->SpinEdit1->setValue(8);
                QTest::mouseClick(form2->Button1, Qt::LeftButton);
            });
            form1->PaletteImageDblClick();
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

    QByteArray saveAs(const QString& name)
    {
        const QString path = dir.filePath(name);
        form1->SavePicture(path);
        return readFile(path);
    }

    QTemporaryDir dataDir;
    QString startStatus; // status panel 2 once the window has started
};

// Runs as a program of its own, started by the test below: journals the edits up to the one named
// by ROTAVUE_KILL_AFTER and is killed there.
class KilledProgram : public Journalled {};

} // namespace

TEST_F(KilledProgram, EditsThenIsKilled)
{
    const QByteArray after = qgetenv("ROTAVUE_KILL_AFTER");
    if (after.isEmpty()) GTEST_SKIP() << "run by Journalled.WorkKilledAnywhereComesBackAsSaveWouldWriteIt";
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
        for (int n = 0; n <= point.stepsKept; ++n)
            edit(n);
        const std::size_t steps = form1->undoHistory().undoCount();
        const QByteArray expected = saveAs(QStringLiteral("expected.bmp"));

        QDir(root()).removeRecursively();
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataDir.path());
        env.insert(QStringLiteral("ROTAVUE_KILL_AFTER"), QString::number(point.killedAfter));
        env.insert(QStringLiteral("ROTAVUE_KILL_PICTURE"), put(QStringLiteral("killed.bmp"), bitmap));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=KilledProgram.EditsThenIsKilled")});
        ASSERT_TRUE(child.waitForFinished(60000));
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardOutput().toStdString();

        const std::vector<JournalInfo> offered = listRecoverable(root());
        ASSERT_EQ(offered.size(), 1u);
        EXPECT_EQ(offered[0].title(), QStringLiteral("killed.bmp"));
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
    auto scripted = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs& secondDialogs = *scripted;
    second.setDialogProvider(std::move(scripted));
    second.FormCreate(QString());
    second.StartJournal(plainPicture(QStringLiteral("second.bmp")), root());
    ASSERT_EQ(secondDialogs.recoverOffers.size(), 1u);
    EXPECT_TRUE(secondDialogs.recoverOffers[0].empty());
    EXPECT_EQ(QDir(root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);
    second.close();
    EXPECT_EQ(QDir(root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

TEST_F(Journalled, UnwritableRecoveryFolderIsSaidOnceAndTheEditorSaves)
{
    const QString message = QStringLiteral("Unsaved work is not being backed up: ");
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
            QFile::setPermissions(root(), QFile::ReadOwner | QFile::ExeOwner);
            strict.emplace();
        }
        startJournalled(picture);
        EXPECT_TRUE(startStatus.startsWith(message)) << startStatus.toStdString();
        limit.reset();
        strict.reset();
        QFile::setPermissions(root(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        edit(0);
        EXPECT_FALSE(controls().StatusPanel2->text().startsWith(message));
        const QByteArray saved = saveAs(QStringLiteral("saved.bmp"));
        EXPECT_FALSE(doc().PictureChanged);
        EXPECT_EQ(saved.size(), 1078 + 320 * 400);
    }
}

TEST_F(Journalled, RecoverDialogOffersDiscardsAfterTheQuestionAndRecovers)
{
    // Two windows' work left behind, and a journal that cannot be read.
    QStringList ids;
    for (const QString& name : {QStringLiteral("first.bmp"), QStringLiteral("second.bmp")}) {
        const QStringList before = QDir(root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        startJournalled(plainPicture(name));
        edit(0);
        for (const QString& id : QDir(root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (!before.contains(id)) ids << id;
        // Gone without closing, as in a crash.
        about.reset();
        form3.reset();
        form2.reset();
        form1.reset();
    }
    ASSERT_EQ(ids.size(), 2);
    QDir().mkpath(root() + QStringLiteral("/broken"));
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
    EXPECT_EQ(texts.filter(QStringLiteral("first.bmp\nLast change ")).size(), 1) << texts.join('|').toStdString();
    EXPECT_EQ(texts.filter(QStringLiteral("second.bmp\n")).size(), 1);
    EXPECT_EQ(texts.filter(QStringLiteral("damaged\n")).size(), 1);
    EXPECT_TRUE(texts.filter(QStringLiteral("first.bmp")).first().endsWith(QStringLiteral("1 step")));

    // The damaged one can only be discarded.
    const int damaged = texts.indexOf(texts.filter(QStringLiteral("damaged")).first());
    dialog.list()->setCurrentRow(damaged);
    EXPECT_FALSE(dialog.recoverButton()->isEnabled());
    QStringList questions;
    bool answer = false;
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

    const int row = dialog.list()->item(0)->text().startsWith(QStringLiteral("second.bmp")) ? 0 : 1;
    EXPECT_FALSE(dialog.list()->item(row)->icon().isNull());
    dialog.list()->setCurrentRow(row);
    QTest::mouseClick(dialog.recoverButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.chosen(), ids[1]);
    // Nothing else went: the first stays for the next start.
    EXPECT_EQ(listRecoverable(root()).size(), 2u);
}

TEST_F(Journalled, FileNamedAtStartOpensAfterTheRecoveryAndItsQuestion)
{
    startJournalled(plainPicture(QStringLiteral("first.bmp")));
    edit(0);
    // Gone without closing, as in a crash.
    about.reset();
    form3.reset();
    form2.reset();
    form1.reset();
    const std::vector<JournalInfo> offered = listRecoverable(root());
    ASSERT_EQ(offered.size(), 1u);

    const QString named = plainPicture(QStringLiteral("named.bmp"));
    start(QString());
    dialogs->recoverAnswers.push_back(offered[0].id);
    dialogs->confirmAnswers.push_back(QMessageBox::No);
    form1->StartJournal(named, root());
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].text, QStringLiteral("Picture has changed. Do you want to save it now?"));
    EXPECT_EQ(doc().FileName, named);
    EXPECT_FALSE(doc().PictureChanged);
    // The answer dropped the recovered work; the named picture has a journal of its own.
    const QStringList journals = QDir(root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(journals.size(), 1);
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
        if (changed) writeFile(picture, theirs);
        const std::vector<JournalInfo> offered = listRecoverable(root());
        ASSERT_EQ(offered.size(), 1u);
        startJournalled(QString(), offered[0].id);
        ASSERT_TRUE(doc().PictureChanged);
        keys(Qt::ControlModifier | Qt::Key_S);
        if (changed) {
            // Save acts as Save As, proposing the same name; cancelled, nothing is written.
            ASSERT_EQ(dialogs->saveStarts.size(), 1u);
            EXPECT_EQ(dialogs->saveStarts[0], picture);
            EXPECT_EQ(readFile(picture), theirs);
            EXPECT_TRUE(doc().PictureChanged);
        } else {
            EXPECT_TRUE(QTest::qWaitFor([this] { return !doc().PictureChanged; }, 5000));
            EXPECT_TRUE(dialogs->saveStarts.empty());
        }
    }
}
