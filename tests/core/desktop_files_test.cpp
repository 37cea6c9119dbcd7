/*
 * Tests the desktop file helpers with tables of cases. They cover the recent-files list, the
 * fitting of a stored window rectangle, with or without its frame, inside a screen, and the bitmap
 * name chosen for Save As and when to ask first. They also cover which single dropped file is
 * taken and whether it is opened or imported. Only the drop test writes temporary files.
 */
#include "desktop/desktop_files.h"
#include "support/fixtures.h"
#include "support/iff_fixture.h"
#include "support/temp_files.h"

#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

using namespace rv;
using namespace rv::test;

TEST(RecentFiles, NewestFirstOncePerFileAtMostEight)
{
    // A full list, newest first.
    const QStringList eight = {"/8", "/7", "/6", "/5", "/4", "/3", "/2", "/1"};
    struct Case {
        QStringList before;
        QString added;
        QStringList after;
    };
    // A path already listed moves to the front without a second copy. A ninth path drops the
    // oldest, /1, while re-adding /1 to the full list only moves it up.
    const Case cases[] = {
        {{}, "/a", {"/a"}},
        {{"/a", "/b", "/c"}, "/c", {"/c", "/a", "/b"}},
        {{"/a", "/b"}, "/a", {"/a", "/b"}},
        // Paths keep their case: /A is another file.
        {{"/a"}, "/A", {"/A", "/a"}},
        {eight, "/9", {"/9", "/8", "/7", "/6", "/5", "/4", "/3", "/2"}},
        {eight, "/1", {"/1", "/8", "/7", "/6", "/5", "/4", "/3", "/2"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withRecentFile(c.before, c.added), c.after) << c.added.toStdString();
}

TEST(WindowGeometry, AStoredPlaceAndSizeAreBroughtInsideTheScreen)
{
    const QRect screen(0, 24, 1280, 1000); // below a panel
    struct Case {
        QRect stored, fitted;
    };
    // Off the screen, x becomes 1280 - 500 = 780 and y the top, 24. In both, the width 20000
    // shrinks to 1280 and y becomes 1024 - 300 = 724. Partly off gives 1280 - 600 = 680 and 1024 -
    // 400 = 624.
    const Case cases[] = {
        {QRect(30, 40, 640, 500), QRect(30, 40, 640, 500)},         // fits: kept
        {QRect(0, 0, 32767, 32767), QRect(0, 24, 1280, 1000)},      // too large: the whole screen
        {QRect(50000, -40000, 500, 400), QRect(780, 24, 500, 400)}, // off the screen: to its nearest edge
        {QRect(-30000, 900, 20000, 300), QRect(0, 724, 1280, 300)}, // both
        {QRect(1000, 800, 600, 400), QRect(680, 624, 600, 400)},    // partly off
    };
    for (const Case& c : cases)
        EXPECT_EQ(fittedToScreen(c.stored, screen), c.fitted)
            << c.stored.x() << "," << c.stored.y() << " " << c.stored.width() << "x" << c.stored.height();
}

TEST(WindowGeometry, TheWholeFrameTitleBarIncludedIsBroughtInsideTheScreen)
{
    // 1280x900 at a scale of 2, below a panel, and a title bar of 10 with borders of 1 and 3.
    const QRect screen(0, 12, 640, 438);
    // Left 1, top 10, right 1 and bottom 3.
    const QMargins frame(1, 10, 1, 3);
    struct Case {
        const char* name;
        QRect window, fitted;
    };
    // The top must be 12 + 10 = 22, so the room is 438 - 13 = 425 rows by 640 - 2 = 638 columns.
    // The bottom case gives 450 - 3 - 100 = 347, and the right case 640 - 1 - 200 = 439.
    const Case cases[] = {
        {"inside, frame and all", QRect(20, 40, 300, 200), QRect(20, 40, 300, 200)},
        {"the title bar above the screen", QRect(0, 12, 300, 200), QRect(1, 22, 300, 200)},
        {"taller than the room", QRect(0, 0, 573, 456), QRect(1, 22, 573, 425)},
        {"wider than the room, the bottom border below", QRect(-50, 400, 700, 100), QRect(1, 347, 638, 100)},
        {"off to the right", QRect(600, 100, 200, 100), QRect(439, 100, 200, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect fitted = fittedToScreen(c.window, frame, screen);
        EXPECT_EQ(fitted, c.fitted);
        // For every case, the window with its frame added lies within the screen.
        EXPECT_TRUE(screen.contains(fitted.marginsAdded(frame)));
    }
    // Without a frame it is the window's own fitting.
    EXPECT_EQ(fittedToScreen(QRect(0, 0, 573, 456), QMargins(), screen), fittedToScreen(QRect(0, 0, 573, 456), screen));
}

TEST(SaveAsName, AlwaysABitmapNameAskingFirstWhereTheUserTypedAnotherExtension)
{
    struct Case {
        QString chosen, written;
        bool askFirst;
    };
    // A .bmp extension in any case is kept, and a name without one, or ending in a dot, gets bmp
    // added. Any other extension, including a name that starts with a dot, is kept and followed by
    // .bmp, and the user is asked first.
    const Case cases[] = {
        {"/p/waterfall.bmp", "/p/waterfall.bmp", false},
        {"/p/WATERFALL.BMP", "/p/WATERFALL.BMP", false},
        {"/p/my waterfall", "/p/my waterfall.bmp", false},
        {"/p/ends in a dot.", "/p/ends in a dot.bmp", false},
        {"/p.d/plain", "/p.d/plain.bmp", false}, // a dot in a folder's name is no extension
        {"/p/pic.png", "/p/pic.png.bmp", true},
        {"/p/my.waterfall", "/p/my.waterfall.bmp", true},
        {"/p/.bmprc", "/p/.bmprc.bmp", true},
    };
    for (const Case& c : cases) {
        const BitmapSaveName name = bitmapSaveName(c.chosen);
        EXPECT_EQ(name.path, c.written) << c.chosen.toStdString();
        EXPECT_EQ(name.askFirst, c.askFirst) << c.chosen.toStdString();
    }
    // The question quotes only the file's name, not its folder.
    EXPECT_EQ(bitmapSaveQuestion(QStringLiteral("/p/pic.png.bmp")),
              QStringLiteral("Rotavue saves BMP pictures. Save as \"pic.png.bmp\"?"));
}

using DroppedFiles = TempFilesTest;

TEST_F(DroppedFiles, OnlyOneLocalFileIsTakenAndOnlyABitmapOpenTakesOpens)
{
    // The bytes are no bitmap: taking a dropped file looks only at the path, and sorting its use
    // checks only the extension.
    const QString bitmap = put(QStringLiteral("Picture.BMP"), QByteArray("any bytes: opening checks them"));
    const QString photo = put(QStringLiteral("photo.png"), QByteArray("png"));
    const auto carrying = [](const QList<QUrl>& urls) {
        auto data = std::make_unique<QMimeData>();
        data->setUrls(urls);
        return data;
    };
    // A single local file is returned whatever its type.
    EXPECT_EQ(droppedFile(*carrying({QUrl::fromLocalFile(bitmap)})), bitmap);
    EXPECT_EQ(droppedFile(*carrying({QUrl::fromLocalFile(photo)})), photo);

    // Bitmaps Open takes, and .bmp files no reader takes, open (Open's checks say what is wrong);
    // every other file is imported.
    BmpLayout tall, wide, deep;
    tall.height = 400;
    wide.width = 640;
    deep.bitCount = 24;
    const std::pair<QString, DroppedFileUse> uses[] = {
        {put(QStringLiteral("plain.bmp"), makeBmp(BmpLayout{})), DroppedFileUse::Open},
        {put(QStringLiteral("tall.bmp"), makeBmp(tall)), DroppedFileUse::Open},
        {put(QStringLiteral("Packed.BMP"), makeRle8Bmp(BmpLayout{})), DroppedFileUse::Open},
        {bitmap, DroppedFileUse::Open},
        {put(QStringLiteral("wide.bmp"), makeBmp(wide)), DroppedFileUse::Import},
        {put(QStringLiteral("deep.bmp"), makeBmp(deep)), DroppedFileUse::Import},
        {photo, DroppedFileUse::Import},
        {put(QStringLiteral("notes.bmp.txt"), makeBmp(BmpLayout{})), DroppedFileUse::Import},
        {put(QStringLiteral("cycling.lbm"), makeIff(IffLayout{})), DroppedFileUse::Import},
    };
    for (const auto& [path, use] : uses)
        EXPECT_EQ(droppedFileUse(path), use) << path.toStdString();

    // None of these yields a path: two files, a folder, a file that does not exist, a remote
    // address, or an empty list.
    const std::pair<const char*, QList<QUrl>> nothing[] = {
        {"two files", {QUrl::fromLocalFile(bitmap), QUrl::fromLocalFile(photo)}},
        {"a folder", {QUrl::fromLocalFile(dir.path())}},
        {"a missing file", {QUrl::fromLocalFile(dir.filePath(QStringLiteral("gone.bmp")))}},
        {"a remote file", {QUrl(QStringLiteral("https://example.org/picture.bmp"))}},
        {"no file", {}},
    };
    for (const auto& [what, urls] : nothing)
        EXPECT_TRUE(droppedFile(*carrying(urls)).isEmpty()) << what;
    // Plain text holding a path is not taken as a file.
    QMimeData text;
    text.setText(bitmap);
    EXPECT_TRUE(droppedFile(text).isEmpty());
}
