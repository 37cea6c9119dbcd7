/*
 * Tests the picture import path through the main window. A scripted `dialogs` object is given the
 * file names, import options, confirm answers and save names in advance and records the boxes it
 * shows. The tests fire Ctrl+I, ImportAction, Save or Open and check the document, the window
 * title, the folder's contents and those boxes. The Import fixture writes a 640x480 gradient PNG
 * into the test folder before each test. Some tests build TImportForm directly and compare its
 * preview with ImportResult for the same options. Cycling ILBM pictures from cyclingPicture check
 * how their palette ranges become spin colours.
 */
#include "importing/cycle_import.h"
#include "support/iff_fixture.h"
#include "support/ui_fixture.h"
#include "support/unwritable.h"
#include "windows/rotavue_import.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTest>
#include <sys/stat.h>

using namespace rv;
using namespace rv::test;

namespace {

// Red rises with x, green with y and blue stays at 90, so neighbouring pixels differ and
// quantising has work to do; at width 640, x=320 gives red 320*255/640 = 127 after integer
// division.
QImage gradientPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 90));
    return image;
}

// Encodes in memory so tests can write the bytes with put or cut them short, as the truncated-PNG
// case does with the first third.
QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class Import : public MainWindowTest {
protected:
    // Some tests reassign it to another file before calling answerImport, which reads it at that
    // moment.
    QString source; // a picture in the test's folder

    void SetUp() override
    {
        MainWindowTest::SetUp();
        source = put(QStringLiteral("sunset.png"), png(gradientPicture(640, 480)));
    }

    // True once Timer2 is idle, within 5000 ms; it is also true at once when no save started, so
    // the Cancel cases can still pass this assert.
    bool saveRan()
    {
        return QTest::qWaitFor([this] { return !controls().Timer2->isActive(); }, 5000);
    }

    // Chooses source in the import dialogs and accepts options.
    void answerImport(const ImportOptions& options = ImportOptions{})
    {
        // One answer for the file chooser and one for the options dialog; an empty option list
        // makes the options dialog count as cancelled.
        dialogs->importAnswers = {source};
        dialogs->importOptionAnswers = {options};
    }
    // Only files, sorted by name, so created folders such as "locked" never appear in the
    // comparisons.
    QStringList folder() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }
};

} // namespace

TEST_F(Import, CtrlIMakesThePictureADocumentWithoutAFile)
{
    form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form1.get()));
    ImportOptions options;
    options.fit = ImportFit::Fill;
    options.colors = 64;
    answerImport(options);
    QTest::keyClick(form1.get(), Qt::Key_I, Qt::ControlModifier);

    ASSERT_TRUE(doc().loaded());
    EXPECT_FALSE(doc().hasFile());
    EXPECT_EQ(doc().ImportedFrom, source);
    EXPECT_TRUE(doc().PictureChanged);
    EXPECT_EQ(form1->windowTitle(), QStringLiteral("Rotavue (sunset.png, not saved)"));
    // 16 is what the dialog is offered when no picture with spin colours of its own is open; a
    // 21-colour spin picture raises it to 21.
    EXPECT_EQ(dialogs->importSpinCount, 16);
    EXPECT_TRUE(controls().Save1->isEnabled());
    EXPECT_TRUE(controls().ShowImage->isVisible());
    // What the window shows is the imported picture.
    const QuantizedPicture expected = ImportResult(ReadImportSource(source), options);
    // Indexes are row-major with kPictureWidth per row, so (100,50) is entry 50*kPictureWidth+100,
    // looked up in the quantised palette.
    EXPECT_EQ(form1->viewRaster().pixel(100, 50), expected.palette[expected.indexes[50 * kPictureWidth + 100]]);
    EXPECT_TRUE(dialogs->shown.empty());
    // Importing writes nothing to disk, not even beside the source.
    EXPECT_EQ(folder(), QStringList{QStringLiteral("sunset.png")});
}

TEST_F(Import, SaveAsksForANameAndNeverWritesBesideTheSource)
{
    const QByteArray sourceBytes = readFile(source);
    answerImport();
    controls().ImportAction->trigger();

    // Cancelled: nothing is written and the picture stays unsaved.
    controls().Save1->trigger();
    EXPECT_FALSE(controls().Timer2->isActive());
    EXPECT_TRUE(doc().PictureChanged);

    const QString target = dir.filePath(QStringLiteral("spin.bmp"));
    dialogs->saveAnswers = {target};
    controls().Save1->trigger();
    ASSERT_TRUE(saveRan());
    // The same size as every other save of an imported picture in these tests; the unedited
    // plainPicture file is 65078 bytes.
    EXPECT_EQ(QFileInfo(target).size(), 129078);
    EXPECT_EQ(doc().FileName, target);
    // Once saved, the document forgets its source and the title loses "not saved".
    EXPECT_TRUE(doc().ImportedFrom.isEmpty());
    EXPECT_FALSE(doc().PictureChanged);
    EXPECT_EQ(form1->windowTitle(), QStringLiteral("Rotavue (spin.bmp)"));
    EXPECT_EQ(readFile(source), sourceBytes);
    EXPECT_EQ(folder(), (QStringList{QStringLiteral("spin.bmp"), QStringLiteral("sunset.png")}));

    // From now on Save writes to that file without asking.
    editPicture();
    controls().Save1->trigger();
    ASSERT_TRUE(saveRan());
    EXPECT_FALSE(doc().PictureChanged);
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(Import, ExportOfAnUnsavedImportStartsBesideItsSource)
{
    answerImport();
    controls().ImportAction->trigger();
    ASSERT_FALSE(doc().hasFile());
    // Export needs a scale answer before the start folder is recorded.
    dialogs->exportScaleAnswers = {1};
    controls().ExportAnimationAction->trigger();
    ASSERT_EQ(dialogs->exportStarts.size(), 1);
    // The proposed name is the source's base name with .gif, in the source's folder.
    EXPECT_EQ(dialogs->exportStarts.front(), dir.filePath(QStringLiteral("sunset.gif")));
}

TEST_F(Import, SaveAsProposesTheSourcesNameAsABitmapWhereItCanBeWritten)
{
    form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form1.get()));
    // A name remembered from another picture's save is not what an import proposes.
    form1->openPicture(plainPicture(QStringLiteral("earlier.bmp")));
    dialogs->saveAnswers = {dir.filePath(QStringLiteral("earlier-copy.bmp"))};
    QTest::keyClick(form1.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(saveRan());

    // The same picture in a folder that cannot be written, not even by root.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("locked")));
    const QString lockedFolder = dir.filePath(QStringLiteral("locked"));
    const QString locked = lockedFolder + QStringLiteral("/sunset.png");
    ASSERT_TRUE(QFile::copy(source, locked));
    // Skips where the platform offers no read-only folder.
    if (!makeReadOnly(lockedFolder)) GTEST_SKIP() << "no read-only folders here";
    // A non-root user is also kept out by the owner permission bits alone.
    if (::geteuid() != 0) QFile::setPermissions(lockedFolder, QFile::ReadOwner | QFile::ExeOwner);
    struct Case {
        const char* folder;
        QString source, proposed;
    };
    const Case cases[] = {
        {"a folder it can write to", source, dir.filePath(QStringLiteral("sunset.bmp"))},
        {"a folder it cannot write to", locked,
         QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) + QStringLiteral("/sunset.bmp")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        dialogs->importAnswers = {c.source};
        dialogs->importOptionAnswers = {ImportOptions{}};
        dialogs->confirmAnswers = {QMessageBox::No};
        QTest::keyClick(form1.get(), Qt::Key_I, Qt::ControlModifier);
        ASSERT_EQ(doc().ImportedFrom, c.source);
        // Cleared so only this Save As's proposal is compared.
        dialogs->saveStarts.clear();
        QTest::keyClick(form1.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        // The proposal stays beside the source when that folder can be written, and otherwise
        // falls back to the user's Pictures location.
        EXPECT_EQ(dialogs->saveStarts, QStringList{c.proposed});
    }
    // Restores write access so the test folder can be removed afterwards.
    makeReadOnly(lockedFolder, false);
    QFile::setPermissions(lockedFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(Import, UnsavedChangesAskTheQuestionOfOpenFirst)
{
    const QString picture = plainPicture(QStringLiteral("Picture.bmp"));
    struct Case {
        QMessageBox::StandardButton answer;
        bool imported;
        bool saved;
    };
    // Cancel keeps the edited picture unsaved and imports nothing, No imports without saving, and
    // Yes saves the edit first and then imports.
    for (const Case& c : {Case{QMessageBox::Cancel, false, false}, Case{QMessageBox::No, true, false},
                          Case{QMessageBox::Yes, true, true}}) {
        SCOPED_TRACE(int(c.answer));
        // Rewritten each round so a save made by the Yes case does not leak into the next round's
        // size check.
        plainPicture(QStringLiteral("Picture.bmp"));
        form1->openPicture(picture);
        editPicture();
        dialogs->shown.clear();
        dialogs->confirmAnswers = {c.answer};
        answerImport();
        controls().ImportAction->trigger();
        ASSERT_TRUE(saveRan());
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_EQ(dialogs->shown[0].title, QStringLiteral("Confirm"));
        EXPECT_EQ(doc().ImportedFrom, c.imported ? source : QString());
        // 129078 means the edited picture was saved over Picture.bmp; 65078 is the untouched
        // plainPicture file.
        EXPECT_EQ(QFileInfo(picture).size(), c.saved ? 129078 : 65078);
    }
}

TEST_F(Import, OpenOverAnUnsavedImportAsksWhereToSaveIt)
{
    answerImport();
    controls().ImportAction->trigger();
    const QString other = plainPicture(QStringLiteral("Other.bmp"));

    // The name is not given: nothing is saved or opened.
    dialogs->openAnswers = {other};
    // Yes to "save first?" with no save name queued: the save dialog is cancelled, so Open stops
    // too.
    dialogs->confirmAnswers = {QMessageBox::Yes};
    controls().Open1->trigger();
    EXPECT_FALSE(controls().Timer2->isActive());
    EXPECT_EQ(doc().ImportedFrom, source);

    const QString target = dir.filePath(QStringLiteral("kept.bmp"));
    dialogs->openAnswers = {other};
    dialogs->confirmAnswers = {QMessageBox::Yes};
    dialogs->saveAnswers = {target};
    controls().Open1->trigger();
    // The unsaved import is saved to the name given, and then the other picture opens.
    ASSERT_TRUE(saveRan());
    EXPECT_EQ(QFileInfo(target).size(), 129078);
    EXPECT_EQ(doc().FileName, other);
}

TEST_F(Import, BadPicturesAreReportedAndChangeNothing)
{
    const QString picture = plainPicture(QStringLiteral("Picture.bmp"));
    form1->openPicture(picture);
    // A copy of the open picture's pixels, compared after each refused import.
    const std::vector<std::uint8_t> pixels = *doc().PixelBuffer;
    const QString caption = form1->windowTitle();
    const QByteArray whole = png(gradientPicture(640, 480));
    const QString fifo = dir.filePath(QStringLiteral("fifo.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString folder = dir.filePath(QStringLiteral("folder.png"));
    ASSERT_TRUE(QDir().mkdir(folder));
    struct Case {
        QString path;
        QString title;
    };
    // Unreadable contents are reported under the title "Error"; a missing path, a FIFO and a
    // folder are reported under "Rotavue".
    const Case cases[] = {
        {put(QStringLiteral("empty.png"), QByteArray()), QStringLiteral("Error")},
        {put(QStringLiteral("cut.png"), whole.left(whole.size() / 3)), QStringLiteral("Error")},
        {dir.filePath(QStringLiteral("gone.png")), QStringLiteral("Rotavue")},
        // Refused at once, never waited on.
        {fifo, QStringLiteral("Rotavue")},
        {folder, QStringLiteral("Rotavue")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        dialogs->shown.clear();
        dialogs->importAnswers = {c.path};
        dialogs->importOptionAnswers = {ImportOptions{}};
        controls().ImportAction->trigger();
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_EQ(dialogs->shown[0].title, c.title);
        EXPECT_EQ(doc().FileName, picture);
        EXPECT_TRUE(doc().ImportedFrom.isEmpty());
        EXPECT_EQ(*doc().PixelBuffer, pixels);
        EXPECT_EQ(form1->windowTitle(), caption);
    }
    // The dialog cancelled: nothing changes either.
    dialogs->shown.clear();
    dialogs->importAnswers = {source};
    // No options answer: the options dialog counts as cancelled, so nothing is imported and no box
    // is shown.
    dialogs->importOptionAnswers.clear();
    controls().ImportAction->trigger();
    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_EQ(doc().FileName, picture);
}

TEST_F(Import, DialogPreviewsExactlyWhatOkMakes)
{
    const ImportSource picture = ReadImportSource(source);
    TImportForm dialog(form1.get(), picture, 20);
    // The same ImportResult that OK produces, turned into an image for comparison with the
    // dialog's preview.
    auto previewed = [&] { return QuantizedImage(ImportResult(picture, dialog.options())); };

    const ImportOptions defaults = dialog.options();
    EXPECT_EQ(defaults.fit, ImportFit::Inside);
    // 224 leaves 32 of 256 entries for spin colours.
    EXPECT_EQ(defaults.colors, 224);
    EXPECT_TRUE(defaults.dither);
    EXPECT_EQ(dialog.previewImage(), previewed());
    EXPECT_EQ(dialog.Preview->pixmap().size(), QSize(320, 200));

    // Every change of an option shows at once.
    const std::function<void()> changes[] = {
        [&] { dialog.FillRadio->click(); },         [&] { dialog.StretchRadio->click(); },
        [&] { dialog.ColorsSpin->setValue(8); },    [&] { dialog.DitherCheck->click(); },
        [&] { dialog.CurrentSpinButton->click(); },
    };
    QImage before = dialog.previewImage();
    for (const auto& change : changes) {
        change();
        // Each change must alter the preview, and the altered preview must still equal what OK
        // would make.
        EXPECT_NE(dialog.previewImage(), before);
        EXPECT_EQ(dialog.previewImage(), previewed());
        before = dialog.previewImage();
    }
    // 236 is 256 minus the 20 spin colours the dialog was built with; AllSpinButton goes back to
    // 224, which leaves room for 32.
    EXPECT_EQ(dialog.options().colors, 236);
    dialog.AllSpinButton->click();
    EXPECT_EQ(dialog.options().colors, 224);
    EXPECT_FALSE(dialog.BorderButton->isEnabled());

    dialog.ZoomCheck->click();
    // Zoom shows each preview pixel as a 2x2 block, so zoomed (201,99) is source (201/2, 99/2) =
    // (100,49).
    EXPECT_EQ(dialog.Preview->pixmap().size(), QSize(640, 400));
    EXPECT_EQ(dialog.Preview->pixmap().toImage().pixel(201, 99), dialog.previewImage().pixel(100, 49));
}

namespace {

// A 640x480 ILBM whose palette cycles: a range of 32 (the longest), one of 4, one too long to spin.
QByteArray cyclingPicture()
{
    // Each pixel uses entry (x/8 + y/4) % 128, so entries 0 to 127 all appear and every range has
    // pixels in it. The last two numbers of each chunk are the first and last entries, as the
    // combo shows.
    return makeIff(cyclingLayout(
        640, 480, [](int x, int y) { return std::uint8_t((x / 8 + y / 4) % 128); },
        crngChunk(4000, 3, 60, 63) + crngChunk(2276, 1, 16, 47) + crngChunk(2276, 1, 0, 99)));
}

} // namespace

TEST_F(Import, CyclingPictureOffersItsRangesAndKeepsItsPalette)
{
    const ImportSource picture = ReadImportSource(put(QStringLiteral("falls.lbm"), cyclingPicture()));
    TImportForm dialog(form1.get(), picture, 16);
    ASSERT_TRUE(dialog.RangeCombo->isVisibleTo(&dialog));
    QStringList items;
    for (int i = 0; i < dialog.RangeCombo->count(); ++i)
        items << dialog.RangeCombo->itemText(i);
    // Items follow the chunks' order, and "None" is always appended last.
    EXPECT_EQ(items, (QStringList{QStringLiteral("1: entries 60-63 (4), reverse, 14.6 steps a second"),
                                  QStringLiteral("2: entries 16-47 (32), forward, 8.3 steps a second"),
                                  QStringLiteral("3: entries 0-99 (100), forward, 8.3 steps a second, not spinnable"),
                                  QStringLiteral("None: a new palette")}));
    const auto* model = qobject_cast<QStandardItemModel*>(dialog.RangeCombo->model());
    // The 100-entry range is listed but cannot be chosen.
    EXPECT_FALSE(model->item(2)->isEnabled());
    // The longest range by default; its own palette, so nothing to reduce or dither.
    EXPECT_EQ(dialog.options().cycleRange, 1);
    EXPECT_FALSE(dialog.ColorsSpin->isEnabled());
    EXPECT_FALSE(dialog.DitherCheck->isEnabled());
    EXPECT_TRUE(dialog.InfoLabel->text().endsWith(QStringLiteral("\n2 other cycle ranges dropped.")))
        << dialog.InfoLabel->text().toStdString();
    auto previewed = [&] { return QuantizedImage(ImportResult(picture, dialog.options())); };
    EXPECT_EQ(dialog.previewImage(), previewed());

    const QImage longest = dialog.previewImage();
    // Index 3 is the appended "None" entry.
    dialog.RangeCombo->setCurrentIndex(3); // none: a new palette, as any picture
    EXPECT_EQ(dialog.options().cycleRange, kNoCycleRange);
    EXPECT_TRUE(dialog.ColorsSpin->isEnabled());
    EXPECT_EQ(dialog.previewImage(), previewed());
    EXPECT_NE(dialog.previewImage(), longest);
    EXPECT_TRUE(dialog.InfoLabel->text().endsWith(QStringLiteral("\nCycle ranges dropped.")));
}

TEST_F(Import, CyclingPictureBecomesASpinPictureAndSaysWhatWasDropped)
{
    source = put(QStringLiteral("falls.lbm"), cyclingPicture());
    ImportOptions options;
    // Index 0 picks the 4-entry range, so the document ends up with 4 spin colours.
    options.cycleRange = 0;
    answerImport(options);
    controls().ImportAction->trigger();
    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_EQ(doc().ImportedFrom, source);
    EXPECT_EQ(doc().spinCount(), 4);
    EXPECT_TRUE(doc().HasSpinInfo);
    EXPECT_EQ(controls().HintPanel->text(), QStringLiteral("2 other cycle ranges dropped."));

    // A damaged one is refused and changes nothing (the unsaved import given up first).
    const std::vector<std::uint8_t> pixels = *doc().PixelBuffer;
    // Only the first 5000 bytes of the ILBM. The queued No discards the unsaved import without
    // saving before the error appears.
    source = put(QStringLiteral("cut.lbm"), cyclingPicture().left(5000));
    answerImport();
    dialogs->confirmAnswers = {QMessageBox::No};
    controls().ImportAction->trigger();
    ASSERT_FALSE(dialogs->shown.empty());
    EXPECT_EQ(dialogs->shown.back().title, QStringLiteral("Error"));
    EXPECT_EQ(dialogs->shown.back().text, QStringLiteral("Picture data are damaged or incomplete"));
    EXPECT_EQ(*doc().PixelBuffer, pixels);
    // The refused picture leaves the earlier import's pixels and spin count in place.
    EXPECT_EQ(doc().spinCount(), 4);
}

TEST_F(Import, ThePictureKeepsTheCurrentSpinColoursWhereTheUserLeftRoomForThem)
{
    // A picture with 21 spin colours of its own, none of them the default ramp's.
    const QString spin = put(QStringLiteral("spin21.bmp"),
                             makeSpinBmp(21, 200, [](int x, int y) { return std::uint8_t(y < 10 ? 235 + x % 21 : x % 200); }));
    std::array<ColorValue, 16> defaults;
    for (int k = 0; k < 16; ++k)
        defaults[std::size_t(k)] = defaultSpinColor(k);
    struct Case {
        const char* name;
        bool pictureOpen;
        int colors;
        int spinCount;  // after the import
        bool kept;      // the spin colours are the open picture's
    };
    // 235 colours leave 256-235=21 entries, enough for the current 21; 224 leaves 32; 240 leaves
    // only 16, so the 16 default colours are used; with no picture open the defaults are used too.
    const Case cases[] = {
        {"room for the current 21", true, 235, 21, true},
        {"room for all 32", true, 224, 21, true},
        {"room for fewer", true, 240, 16, false},
        {"a first picture", false, 224, 16, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restarts with no picture, so each case begins from the same state.
        start(QString());
        // Stays all zero when no picture is open, and is read only when kept is true.
        std::array<ColorValue, kPaletteTableSize> before{};
        if (c.pictureOpen) {
            form1->openPicture(spin);
            ASSERT_EQ(doc().SpinColorCount, 21);
            before = doc().PaletteTable;
        }
        ImportOptions options;
        options.colors = c.colors;
        answerImport(options);
        MainWindowDriver::activate(*form1);
        MainWindowDriver(*form1).key(QKeySequence(QStringLiteral("Ctrl+I")));
        ASSERT_EQ(doc().ImportedFrom, source);
        // The dialog is offered the open picture's 21 spin colours, or 16 when none is open.
        EXPECT_EQ(dialogs->importSpinCount, c.pictureOpen ? 21 : 16) << "what the dialog offers room for";
        EXPECT_EQ(doc().SpinColorCount, c.spinCount);
        for (int k = 0; k < c.spinCount; ++k)
            EXPECT_EQ(doc().spinColor(k), c.kept ? before[std::size_t(k)] : defaults[std::size_t(k)]) << k;
        // The picture itself uses none of the spin colours' entries, and a save writes them.
        EXPECT_EQ(doc().SpinAreaLayer->countWhite(), 0);
        dialogs->saveAnswers = {dir.filePath(QStringLiteral("imported.bmp"))};
        controls().SaveAs1->trigger();
        ASSERT_TRUE(saveRan());
        // Reopening the saved file checks that the spin colours were written to it.
        form1->openPicture(dir.filePath(QStringLiteral("imported.bmp")));
        EXPECT_EQ(doc().SpinColorCount, c.spinCount);
        if (c.kept) {
            for (int k = 0; k < c.spinCount; ++k)
                EXPECT_EQ(doc().spinColor(k), before[std::size_t(k)]) << k;
        }
    }
}

TEST_F(Import, APictureNamedAtStartThatIsNoBitmapIsImportedAsADropIs)
{
    const QString root = dir.filePath(QStringLiteral("recovery"));
    start(QString());
    dialogs->importOptionAnswers = {ImportOptions{}};
    // The start path is a PNG, not a bitmap, so it goes through the Import options dialog;
    // importSpinCount becoming 16 shows the dialog was reached.
    form1->StartJournal(source, root);
    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_EQ(dialogs->importSpinCount, 16) << "the Import dialog was shown";
    ASSERT_TRUE(doc().loaded());
    EXPECT_EQ(doc().ImportedFrom, source);
    EXPECT_FALSE(doc().hasFile());

    // A file that is no picture, and a bitmap the editor refuses: the box names the file.
    const struct {
        QString path;
        QString title;
        QString text;
    } refused[] = {
        {put(QStringLiteral("notes.txt"), QByteArray("not a picture")), QStringLiteral("Error"),
         QStringLiteral("Input is not a picture in a format Rotavue reads")},
        {put(QStringLiteral("empty.bmp"), QByteArray()), QStringLiteral("Rotavue"),
         QStringLiteral("Bitmap image is not valid.")},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.path.toStdString());
        start(QString());
        form1->StartJournal(r.path, root);
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_EQ(dialogs->shown[0].title, r.title);
        // The shown text is the path, a colon and a space, then the reason.
        EXPECT_EQ(dialogs->shown[0].text, r.path + QStringLiteral(": ") + r.text);
        // After a refused start no document is loaded.
        EXPECT_FALSE(doc().loaded());
    }
}
