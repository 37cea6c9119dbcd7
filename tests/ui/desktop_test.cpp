/*
 * Tests of how the main window meets the desktop: files dropped onto it, the Open Recent menu and
 * its stored list, the folder file dialogs start in, the window's stored place and size, and
 * settings files that are huge, hold oversized values, or are not regular files. Each test runs on
 * the MainWindowTest fixture through Desktop, whose helpers send drag events to form1 and read or
 * trigger Open Recent entries. ScriptedDialogs records every box shown and answers from queued
 * answers, and start() opens the window anew, so a test can check what survives between runs. Some
 * cases rely on POSIX calls: fork, mkfifo, setrlimit and symbolic links.
 */
#include "desktop/desktop_files.h"
#include "document/errors.h"
#include "support/ui_fixture.h"
#include "ui/screen_room.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QUrl>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace rv;
using namespace rv::test;

namespace {

// Fixture helpers that drive drag-and-drop, read and choose Open Recent entries, and wait for a
// save to finish.
class Desktop : public MainWindowTest {
protected:
    // Drags path over the window and drops it there; false when the window refused the drag.
    bool drop(const QString& path)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        // The drop lands at the window's centre; the enter event decides on its own whether the
        // drop is wanted.
        const QPoint at = form1->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form1.get(), &enter);
        // A refused enter sends no drop at all, which is how NothingIsDroppedWhileThePaletteSpins
        // observes the refusal.
        if (!enter.isAccepted()) return false;
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form1.get(), &dropped);
        return true;
    }

    // Texts come back as the menu shows them, with the "&N " accelerator prefix and any ampersand
    // in a path doubled.
    QStringList recentMenu() const
    {
        QStringList texts;
        for (const QAction* a : controls().OpenRecentMenu->actions())
            texts << a->text();
        return texts;
    }
    // index is zero-based, so chooseRecent(3) triggers the entry labelled "&4".
    void chooseRecent(int index) { controls().OpenRecentMenu->actions().at(index)->trigger(); }
    bool saveRan()
    {
        // An inactive Timer2 is taken as the save having run; false means it had not finished
        // within five seconds.
        return QTest::qWaitFor([this] { return !controls().Timer2->isActive(); }, 5000);
    }
};

} // namespace

TEST_F(Desktop, ADroppedBitmapOpensAsOpenOpensIt)
{
    const QString first = plainPicture(QStringLiteral("first.bmp"));
    ASSERT_TRUE(drop(first));
    EXPECT_EQ(doc().FileName, first);
    EXPECT_TRUE(dialogs->shown.empty());

    // Unsaved changes: Open's question first, and its answer decides.
    struct Case {
        QMessageBox::StandardButton answer;
        bool opened, saved;
    };
    // Cancel keeps the first picture and saves nothing, No opens the dropped file unsaved, and Yes
    // saves the edit over the first file before opening.
    for (const Case c : {Case{QMessageBox::Cancel, false, false}, Case{QMessageBox::No, true, false},
                         Case{QMessageBox::Yes, true, true}}) {
        SCOPED_TRACE(c.answer);
        // Each case starts from the same file on screen; editPicture then leaves unsaved changes
        // so the Confirm question is asked.
        form1->openPicture(first);
        const QString dropped = plainPicture(QStringLiteral("dropped.bmp"));
        editPicture();
        dialogs->shown.clear();
        dialogs->confirmAnswers = {c.answer};
        ASSERT_TRUE(drop(dropped));
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_EQ(dialogs->shown[0].title, QStringLiteral("Confirm"));
        if (c.saved) {
            ASSERT_TRUE(saveRan());
        }
        EXPECT_EQ(doc().FileName, c.opened ? dropped : first);
        // The first file's size on disk changes only when the Yes answer saved the edited picture
        // over it.
        EXPECT_EQ(QFileInfo(first).size(), c.saved ? 129078 : 65078);
    }
}

TEST_F(Desktop, ADropThatFailsGetsTheBoxOfOpenOrImportAndChangesNothing)
{
    const QString picture = plainPicture(QStringLiteral("picture.bmp"));
    form1->openPicture(picture);
    editPicture();
    BmpLayout wide;
    // This width makes a bitmap that Open refuses, so the drop falls through to Import.
    wide.width = 640;
    // A .bmp no reader takes goes to Open, any other file to Import; each says what is wrong in its
    // own box, after the question about the unsaved picture.
    struct Case {
        QString path;
        ScriptedDialogs::Shown box;
        bool importDialog;
    };
    const Case cases[] = {
        {put(QStringLiteral("broken.bmp"), QByteArray("BM not really")),
         {QStringLiteral("Rotavue"), QStringLiteral("Bitmap image is not valid.")},
         false},
        {put(QStringLiteral("photo.png"), QByteArray("png")),
         {QStringLiteral("Error"), QStringLiteral("Input is not a picture in a format Rotavue reads")},
         false},
        // A bitmap Open refuses is imported: its dialog shows, and cancelling it changes nothing.
        {put(QStringLiteral("wide.bmp"), makeBmp(wide)), {QStringLiteral("Confirm"), QString()}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        dialogs->shown.clear();
        // -1 marks the import dialog as not yet run; the test takes any other value as the dialog
        // having shown.
        dialogs->importSpinCount = -1;
        // Answering No skips the save, so the picture must still be marked changed afterwards.
        dialogs->confirmAnswers = {QMessageBox::No};
        ASSERT_TRUE(drop(c.path));
        ASSERT_FALSE(dialogs->shown.empty());
        EXPECT_EQ(dialogs->shown.front().title, QStringLiteral("Confirm"));
        EXPECT_EQ(dialogs->shown.back().title, c.box.title);
        if (!c.importDialog) {
            EXPECT_EQ(dialogs->shown.back().text, c.box.text);
        }
        EXPECT_EQ(dialogs->importSpinCount != -1, c.importDialog);
        EXPECT_EQ(doc().FileName, picture);
        EXPECT_TRUE(doc().PictureChanged);
    }
}

TEST_F(Desktop, NothingIsDroppedWhileThePaletteSpins)
{
    const QString spin =
        put(QStringLiteral("spin.bmp"), makeSpinBmp(8, 200, [](int, int y) { return y < 100 ? 250 : 1; }));
    form1->openPicture(spin);
    controls().PageControl1->setCurrentIndex(1);
    // PlayB sits on the colouring page, hence the page switch before the click.
    QTest::mouseClick(controls().PlayB, Qt::LeftButton);
    ASSERT_TRUE(form1->spinAnimation().Spinning);
    const QString other = plainPicture(QStringLiteral("other.bmp"));
    EXPECT_FALSE(drop(other));
    // While spinning, both drops and Open Recent are shut off; after stopPlay both return.
    EXPECT_FALSE(controls().OpenRecentMenu->menuAction()->isEnabled());
    EXPECT_EQ(doc().FileName, spin);
    EXPECT_TRUE(dialogs->shown.empty());
    stopPlay();
    EXPECT_TRUE(drop(other));
    EXPECT_TRUE(controls().OpenRecentMenu->menuAction()->isEnabled());
}

TEST_F(Desktop, OpenRecentListsTheLastEightFilesOpenedOrSaved)
{
    // A fresh start with no stored files leaves Open Recent disabled.
    EXPECT_FALSE(controls().OpenRecentMenu->menuAction()->isEnabled());
    QStringList opened;
    for (int i = 1; i <= 9; ++i) {
        // Prepending keeps the newest file first: after the loop opened is p9, p8, ... p1.
        opened.prepend(plainPicture(QStringLiteral("p%1.bmp").arg(i)));
        form1->openPicture(opened.front());
    }
    const QString saved = dir.filePath(QStringLiteral("saved & kept.bmp"));
    dialogs->saveAnswers = {saved};
    controls().SaveAs1->trigger();
    ASSERT_TRUE(saveRan());
    // A file that fails to open is not a recent file.
    form1->openPicture(put(QStringLiteral("broken.bmp"), QByteArray("BM")));

    // The saved file comes first, then p9 down to p3; p2 and p1 fall off the eight slots.
    QStringList expected = {QStringLiteral("&1 ") + dir.filePath(QStringLiteral("saved && kept.bmp"))};
    for (int i = 0; i < 7; ++i)
        expected << QStringLiteral("&%1 %2").arg(i + 2).arg(opened.at(i));
    EXPECT_EQ(recentMenu(), expected);

    // The list outlives the window; choosing an entry opens it and puts it first.
    start(QString());
    EXPECT_EQ(recentMenu(), expected);
    // Entry "&4" is opened.at(2) (p7); once opened it moves to the front, leaving p7, saved, p9,
    // p8, p6, p5, p4, p3.
    chooseRecent(3);
    EXPECT_EQ(doc().FileName, opened.at(2));
    EXPECT_EQ(recentMenu().front(), QStringLiteral("&1 ") + opened.at(2));
    EXPECT_TRUE(dialogs->shown.empty());

    // A file that is gone is dropped from the list, with a message.
    ASSERT_TRUE(QFile::remove(opened.at(0)));
    // Unsaved changes are left, yet only the error box appears, so the missing file is found
    // before any question about saving.
    editPicture();
    // Index 2 is now p9, which is opened.at(0), the file just removed.
    chooseRecent(2);
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].title, QStringLiteral("Error"));
    EXPECT_EQ(dialogs->shown[0].text,
              opened.at(0) + QStringLiteral(" no longer exists. It has been removed from the recent files."));
    EXPECT_EQ(recentMenu().size(), 7);
    EXPECT_FALSE(recentMenu().join('\n').contains(opened.at(0)));
    EXPECT_EQ(doc().FileName, opened.at(2));
}

TEST_F(Desktop, APictureNamedAtStartUpIsARecentFileOnceTheWindowIsOnTheScreen)
{
    const QString earlier = plainPicture(QStringLiteral("earlier.bmp"));
    const QString named = plainPicture(QStringLiteral("named.bmp"));
    const QString next = plainPicture(QStringLiteral("next.bmp"));
    struct Case {
        const char* name;
        QString openedBeforeThePaint;
        QStringList recent;
    };
    const Case cases[] = {
        {"the named picture alone", QString(), {named, earlier}},
        {"another opened before the first paint", next, {next, named, earlier}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first start stores earlier as a recent file; the second start opens the named
        // picture on top of it.
        start(QString());
        form1->openPicture(earlier);
        start(named);
        if (!c.openedBeforeThePaint.isEmpty()) form1->openPicture(c.openedBeforeThePaint);
        // Open Recent lists it at once; the settings have it once the window has been painted.
        EXPECT_EQ(recentMenu().front(), QStringLiteral("&1 ") + c.recent.front());
        // The stored list is only checked after the window is exposed, and then polled for up to
        // five seconds.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form1.get()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return storedRecentFiles().mid(0, c.recent.size()) == c.recent; }, 5000))
            << storedRecentFiles().join(' ').toStdString();
        // Menu and stored list must agree in length, so nothing is left out of either.
        EXPECT_EQ(recentMenu().size(), storedRecentFiles().size());
    }
}

TEST_F(Desktop, FileDialogsStartInTheLastFolderUsed)
{
    controls().Open1->trigger();
    // An empty start path stands for the working folder.
    EXPECT_EQ(dialogs->openStarts, QStringList{QString()}); // nothing used yet: the working folder

    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    const QString picture = plainPicture(QStringLiteral("sub/picture.bmp"));
    form1->openPicture(picture);
    // Restarting leaves no picture on screen, so the Open dialog falls back on the stored last
    // folder, with a trailing slash.
    start(QString());
    controls().Open1->trigger();
    EXPECT_EQ(dialogs->openStarts, QStringList{dir.filePath(QStringLiteral("sub/"))});

    // With a picture on screen its folder wins, as before.
    const QString other = plainPicture(QStringLiteral("other.bmp"));
    form1->openPicture(other);
    controls().SaveAs1->trigger();
    // The save dialog starts in the folder of the picture on screen, not the stored one.
    EXPECT_EQ(dialogs->saveStarts, QStringList{dir.path() + QLatin1Char('/')});
}

TEST_F(Desktop, TheWindowKeepsItsPlaceAndSizeBetweenRuns)
{
    const QRect placed(30, 40, 640, 500);
    form1->setGeometry(placed);
    ASSERT_EQ(form1->geometry(), placed);
    start(QString());
    // The restart restores the exact rectangle set before it.
    EXPECT_EQ(form1->geometry(), placed);
}

namespace {

// The path the tests write to and inspect directly, beside the readers under test.
QString settingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/rotavue/rotavue.conf");
}

} // namespace

TEST_F(Desktop, AStoredGeometryTheScreenCannotShowIsBroughtOntoIt)
{
    const QRect available = form1->screen()->availableGeometry();
    struct Case {
        const char* name;
        QRect stored;
    };
    const Case cases[] = {
        {"as large as a window can be", QRect(0, 0, 32767, 32767)},
        {"far off the screen", QRect(50000, -40000, 500, 400)},
        {"both", QRect(-30000, 20000, 20000, 3000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bytes a window of that place and size leaves, as a hostile settings file may hold them.
        QWidget window;
        window.setGeometry(c.stored);
        storeWindowGeometry(window.saveGeometry());
        start(QString());
        // The check uses the available area of form1's screen, taken before the restart.
        EXPECT_TRUE(available.contains(form1->geometry()))
            << form1->geometry().x() << "," << form1->geometry().y() << " " << form1->width() << "x" << form1->height();
    }
}

TEST_F(Desktop, WithoutAStoredGeometryAWindowIsCentredInTheRoomTheScreenHas)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // The main window's first size, and one that a small screen or a large scale leaves no room for.
    for (const QSize size : {QSize(573, 456), available.size() + QSize(300, 200)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        QWidget window;
        window.resize(size);
        ui::placeMainWindow(window);
        EXPECT_TRUE(available.contains(window.geometry()));
        // A leeway of two pixels allows for halving an odd difference between sizes.
        EXPECT_LE((window.geometry().center() - available.center()).manhattanLength(), 2);
    }
}

TEST_F(Desktop, OpenRecentListsEightHoweverManyTheSettingsHold)
{
    QStringList many;
    for (int i = 0; i < 5000; ++i)
        many << dir.filePath(QStringLiteral("p%1.bmp").arg(i));
    {
        // The QSettings object is closed at the end of this block, so the list is on disk before
        // start() reads it.
        QSettings stored(settingsFile(), QSettings::IniFormat);
        stored.setValue(QStringLiteral("recentFiles"), many);
    }
    start(QString());
    EXPECT_EQ(recentMenu().size(), 8);
    // Both the menu and the stored list end up holding only the first eight entries.
    EXPECT_EQ(storedRecentFiles(), many.mid(0, 8));
}

TEST_F(Desktop, ASettingsFileThatIsNotARegularFileIsLeftAlone)
{
    const QString picture = plainPicture();
    struct Case {
        const char* name;
        std::function<bool(const QString&)> make;
        bool folder;
    };
    const Case cases[] = {
        {"a FIFO", [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0644) == 0; }, false},
        {"a folder", [](const QString& p) { return QDir().mkpath(p); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The config folder is emptied each time so the previous case's FIFO or folder does not
        // remain.
        QDir(QFileInfo(settingsFile()).path()).removeRecursively();
        QDir().mkpath(QFileInfo(settingsFile()).path());
        ASSERT_TRUE(c.make(settingsFile()));
        // Neither read (a FIFO would keep the window waiting for a writer) nor replaced.
        start(QString());
        // Opening still works and would normally store a recent file; after the restart nothing is
        // listed or stored.
        form1->openPicture(picture);
        EXPECT_EQ(doc().FileName, picture);
        start(QString());
        EXPECT_TRUE(recentMenu().isEmpty());
        EXPECT_TRUE(storedLastFolder().isEmpty());
        const QFileInfo left(settingsFile());
        EXPECT_TRUE(left.exists() && !left.isFile());
        EXPECT_EQ(left.isDir(), c.folder);
    }
}

TEST_F(Desktop, ARecentFileNoLongerARegularFileIsRefusedAtOnce)
{
    const QString picture = plainPicture(QStringLiteral("recent.bmp"));
    form1->openPicture(picture);
    ASSERT_EQ(recentMenu().size(), 1);
    ASSERT_TRUE(QFile::remove(picture));
    // A FIFO in the picture's place: the open is refused with a message rather than waiting for a
    // writer.
    ASSERT_EQ(::mkfifo(QFile::encodeName(picture).constData(), 0644), 0);
    dialogs->shown.clear();
    chooseRecent(0);
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].title, QStringLiteral("Rotavue"));
    EXPECT_EQ(dialogs->shown[0].text, QStringLiteral("Not a regular file."));
    // Unlike a missing file, a file that is not regular stays in the list.
    EXPECT_EQ(recentMenu().size(), 1) << "still a recent file";
}

namespace {

// Virtual memory of this process, in bytes.
[[maybe_unused]] rlim_t addressSpaceInUse()
{
    // The first field of /proc/self/statm is the program's total size in pages; a missing or
    // unreadable file yields 0.
    long pages = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    return rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE));
}

// A settings file of size bytes whose values are a recent file and a last folder, the rest a hole.
bool makeSettingsFile(const QString& picture, qint64 size)
{
    QDir().mkpath(QFileInfo(settingsFile()).path());
    QFile file(settingsFile());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    file.write("[General]\nlastFolder=" + QFile::encodeName(QFileInfo(picture).path()) +
               "\nrecentFiles=" + QFile::encodeName(picture) + "\n");
    // resize extends the file past the written values; false if the open or the resize fails.
    return file.resize(size);
}

} // namespace

TEST_F(Desktop, ASettingsFileOverOneMegabyteIsIgnoredAndSaidToBeSo)
{
    const QString picture = plainPicture();
    // A 1000-byte file is read normally and raises no notice, the baseline for the huge case.
    ASSERT_TRUE(makeSettingsFile(picture, 1000));
    ASSERT_EQ(storedRecentFiles(), QStringList{picture});
    ASSERT_TRUE(settingsNotice().isEmpty());

    // 190 MB of settings, as ten million recent files make: neither read nor written, within 64 MB.
    const qint64 huge = qint64(190) << 20;
    ASSERT_TRUE(makeSettingsFile(picture, huge));
#if !defined(__SANITIZE_ADDRESS__)
    // The child caps its own address space at its current use plus 64 MB, so reading the whole
    // file would fail there; its exit code carries the result back.
    const pid_t child = ::fork();
    if (child == 0) {
        const rlim_t limit = addressSpaceInUse() + (rlim_t(64) << 20);
        const rlimit both{limit, limit};
        ::setrlimit(RLIMIT_AS, &both);
        storeRecentFile(picture);
        // Sixty bytes stand for a geometry; like the recent file, it must not be written into the
        // oversized file.
        storeWindowGeometry(QByteArray(60, 'g'));
        const bool ok = storedRecentFiles().isEmpty() && storedLastFolder().isEmpty() &&
                        storedWindowGeometry().isEmpty() && QFileInfo(settingsFile()).size() == huge;
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
#endif
    // Under AddressSanitizer the forked check is skipped; the restart and the notice are still
    // checked.
    start(QString());
    const QString ignored = QStringLiteral("Settings ignored: rotavue.conf is larger than 1 MB.");
    EXPECT_EQ(controls().NoticePanel->text(), ignored);
    EXPECT_TRUE(recentMenu().isEmpty());
    form1->openPicture(picture);
    // Beside the panels, where the picture's hints do not replace it.
    EXPECT_EQ(controls().NoticePanel->text(), ignored);
    EXPECT_FALSE(controls().NoticePanel->isHidden());
    EXPECT_EQ(QFileInfo(settingsFile()).size(), huge) << "not written either";
    QFile::remove(settingsFile());
}

TEST_F(Desktop, EachStoredValueIsBoundedAndALinkedSettingsFileIsNotFollowed)
{
    const QString picture = plainPicture();
    // One slash plus kMaxStoredPathLength letters is one character over the limit.
    const QString tooLong = QLatin1Char('/') + QString(kMaxStoredPathLength, QLatin1Char('p'));
    const struct {
        const char* name;
        QString key;
        QVariant value;
        std::function<bool()> taken;
    } cases[] = {
        {"a recent file too long for a path", QStringLiteral("recentFiles"), QStringList{tooLong, picture},
         [&] { return storedRecentFiles() == QStringList{picture}; }},
        {"a last folder too long for a path", QStringLiteral("lastFolder"), tooLong,
         [] { return storedLastFolder().isEmpty(); }},
        {"a geometry larger than a window's", QStringLiteral("window/geometry"), QByteArray(100'000, 'g'),
         [] { return storedWindowGeometry().isEmpty(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(settingsFile());
        // The temporary QSettings is destroyed at the end of the statement, writing the value
        // before c.taken() reads it.
        QSettings(settingsFile(), QSettings::IniFormat).setValue(c.key, c.value);
        EXPECT_TRUE(c.taken());
    }

    // A link in the settings file's place leads anywhere: neither read nor written through.
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere.conf"));
    QFile::remove(settingsFile());
    QSettings(elsewhere, QSettings::IniFormat).setValue(QStringLiteral("lastFolder"), dir.path());
    const QByteArray before = [&] {
        QFile f(elsewhere);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // The link points at a real settings file whose bytes are kept, so any write through the link
    // would show as a change.
    ASSERT_TRUE(QFile::link(elsewhere, settingsFile()));
    EXPECT_TRUE(storedLastFolder().isEmpty());
    storeRecentFile(picture);
    QFile f(elsewhere);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    // The link itself is left in place, neither replaced nor followed.
    EXPECT_TRUE(QFileInfo(settingsFile()).isSymLink());
    QFile::remove(settingsFile());
}
