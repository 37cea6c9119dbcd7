/*
 * Drives the main window's Export animation command through the scripted dialog provider and
 * compares each written file, byte for byte, with the output of the exporters' own encoders
 * (SpinAnimationGif, SpinIlbm, SpinPlayerJson, EncodeShared) run on the same document. Most tests
 * first load a spin picture with openSpinPicture. They then queue an options answer
 * (exportScaleAnswers or exportOptionAnswers) and a file answer (exportAnswers) and trigger the
 * action; each trigger takes one answer from each queue. Results are read from the file on disk,
 * the HintPanel status text and the boxes recorded in dialogs->shown. Two tests build the options
 * and file dialogs on their own to check their sizes, filters, extensions and preview.
 */
#include "exporting/animation_gif.h"
#include "exporting/cycling_export.h"
#include "exporting/smooth_frames.h"
#include "support/ui_fixture.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <functional>

using namespace rv;
using namespace rv::test;

namespace {

// Adds to the main-window fixture a loader for a picture that has pixels in the spin palette
// entries, so an export of it has frames that differ.
class ExportAnimation : public MainWindowTest {
protected:
    // A spin picture of 8 colours: rows 0..9 are spin pixels.
    QString openSpinPicture()
    {
        // Rows with y < 10 take index 248 + x % 8, so x = 3 gives 251 and indices 248..255 repeat
        // along the row. Lower rows take (x + y) % 248, which stays in 0..247: x = 300, y = 50
        // gives 350 % 248 = 102.
        const QString path =
            put(QStringLiteral("spin.bmp"),
                makeSpinBmp(8, 200, [](int x, int y) { return std::uint8_t(y < 10 ? 248 + x % 8 : (x + y) % 248); }));
        // Loads through openPicture directly, with no Open dialog; the returned path lets callers
        // name files beside it.
        form1->openPicture(path);
        return path;
    }
};

TEST_F(ExportAnimation, IsOfferedForALoadedPictureThatIsNotSpinning)
{
    QAction* action = controls().ExportAnimationAction;
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QStringLiteral("&Export animation..."));
    EXPECT_EQ(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));
    EXPECT_TRUE(controls().FileMenu->actions().contains(action));
    EXPECT_FALSE(action->isEnabled());
    openSpinPicture();
    EXPECT_TRUE(action->isEnabled());
    // Page 1 is made current before PlayB is clicked. While Spinning is true the export is
    // disabled, and stopPlay enables it again, so the action follows the play state in both
    // directions.
    controls().PageControl1->setCurrentIndex(1);
    MainWindowDriver::click(controls().PlayB);
    ASSERT_TRUE(form1->spinAnimation().Spinning);
    EXPECT_FALSE(action->isEnabled());
    stopPlay();
    EXPECT_TRUE(action->isEnabled());
}

TEST_F(ExportAnimation, WritesTheChosenScaleToTheChosenFile)
{
    const QString picture = openSpinPicture();
    const QString target = dir.filePath(QStringLiteral("moving.gif"));
    // One scale answer and one file answer: this trigger consumes both, leaving both queues empty
    // for the steps below.
    dialogs->exportScaleAnswers = {2};
    dialogs->exportAnswers = {target};
    form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form1.get()));
    // The shortcut is sent as a real key press, which reaches the window's actions only once it is
    // active, hence the wait above.
    QTest::keyClick(form1.get(), Qt::Key_E, Qt::ControlModifier);
    // exportStarts records where each file dialog began; with no earlier export, the start is the
    // picture's name with .gif, in the picture's folder.
    EXPECT_EQ(dialogs->exportStarts.join(' ').toStdString(), dir.filePath(QStringLiteral("spin.gif")).toStdString())
        << "beside the picture";
    // The file must equal the GIF encoder's output for this document at scale 2.
    EXPECT_EQ(readFile(target), SpinAnimationGif(doc(), 2));
    // Writing an export leaves the document's changed flag as it was.
    EXPECT_FALSE(doc().PictureChanged);

    // Cancelling the options asks for no file and writes nothing; the next file dialog starts at the last GIF.
    controls().ExportAnimationAction->trigger();
    // Both queues were empty, so the options dialog was cancelled and the file dialog never
    // opened: exportStarts still holds the single entry from the first export.
    EXPECT_EQ(dialogs->exportStarts.size(), 1);
    dialogs->exportScaleAnswers = {1};
    // Now a scale is queued but no file, so the file dialog opens and is cancelled. It starts at
    // the GIF written last, and the file keeps its scale-2 bytes because nothing is written at
    // scale 1.
    controls().ExportAnimationAction->trigger();
    EXPECT_EQ(dialogs->exportStarts.last().toStdString(), target.toStdString());
    EXPECT_EQ(readFile(target), SpinAnimationGif(doc(), 2));
}

TEST_F(ExportAnimation, AFailureIsReportedAndWritesNothing)
{
    openSpinPicture();
    dialogs->exportScaleAnswers = {1};
    // The folder missing does not exist; the exporter reports the failure and does not create that
    // folder.
    dialogs->exportAnswers = {dir.filePath(QStringLiteral("missing/moving.gif"))};
    controls().ExportAnimationAction->trigger();
    ASSERT_FALSE(dialogs->shown.empty());
    EXPECT_EQ(dialogs->shown.back().title, QStringLiteral("Rotavue"));
    EXPECT_EQ(dialogs->shown.back().text, QStringLiteral("File not found."));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
}

TEST_F(ExportAnimation, DialogsOfferFourSizesAndEveryFormat)
{
    // Built with no document, the dialog still offers the size choices; its scale starts at 1.
    ui::ExportOptionsDialog options(nullptr);
    EXPECT_EQ(options.scale(), 1);
    // Checking each button in turn, ending back on 1, shows that scale() follows whichever radio
    // button is checked now.
    for (int scale : {2, 3, 4, 1}) {
        options.sizeButton(scale)->setChecked(true);
        EXPECT_EQ(options.scale(), scale);
    }
    // The label gives the output size: four times 320 x 200 is 1280 x 800.
    EXPECT_EQ(options.sizeButton(4)->text(), QStringLiteral("&4x (1280 x 800)"));

    // The file dialog must offer exactly these six filters in this order; the cases below pick
    // them by index.
    const QStringList filters{QStringLiteral("GIF animation (*.gif)"),
                              QStringLiteral("Animated WebP (*.webp)"),
                              QStringLiteral("MP4 video, H.264 (*.mp4)"),
                              QStringLiteral("WebM video, VP9 (*.webm)"),
                              QStringLiteral("ILBM picture with colour cycling (*.lbm *.iff)"),
                              QStringLiteral("Colour cycling player JSON (*.json)")};
    // A name typed without an extension takes the chosen type's; the dialog starts at the type of
    // the file it starts with.
    const struct {
        QString start;
        int filter; // chosen by the user; -1: as the dialog starts
        QString written;
    } cases[] = {
        {QString(), -1, QStringLiteral("moving.gif")},
        {QString(), 1, QStringLiteral("moving.webp")},
        {QString(), 2, QStringLiteral("moving.mp4")},
        {QString(), 3, QStringLiteral("moving.webm")},
        {QString(), 4, QStringLiteral("moving.lbm")},
        {QString(), 5, QStringLiteral("moving.json")},
        {dir.filePath(QStringLiteral("last.webm")), -1, QStringLiteral("moving.webm")},
        {dir.filePath(QStringLiteral("last.json")), -1, QStringLiteral("moving.json")},
    };
    for (const auto& c : cases) {
        ui::ExportAnimationDialog file(nullptr, c.start);
        // The directory is set so that a typed bare name resolves inside the temporary folder,
        // matching dir.filePath(written).
        file.setDirectory(dir.path());
        file.show();
        EXPECT_EQ(file.nameFilters(), filters);
        if (c.filter >= 0) {
            // The filter is selected and filterSelected is emitted, as a user's choice in the
            // filter box would do, so the dialog switches its default extension.
            file.selectNameFilter(filters[c.filter]);
            emit file.filterSelected(filters[c.filter]);
        }
        // fileNameEdit is the name edit of Qt's widget-based file dialog; typing into it stands in
        // for the user.
        auto* name = file.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QStringLiteral("moving"));
        // Return accepts the dialog, so selectedFiles shows the name after the chosen or starting
        // type's extension has been added.
        QTest::keyClick(name, Qt::Key_Return);
        EXPECT_EQ(file.selectedFiles(), QStringList{dir.filePath(c.written)}) << c.written.toStdString();
    }
}

TEST_F(ExportAnimation, WritesTheFormatOfTheChosenFileType)
{
    openSpinPicture();
    const struct {
        const char* name;
        QByteArray expected;
        QString status;
    } cases[] = {
        {"cycling.lbm", SpinIlbm(doc()), QStringLiteral("Exported the picture with its color cycling to cycling.lbm")},
        {"player.json", SpinPlayerJson(doc(), QStringLiteral("spin.bmp")),
         QStringLiteral("Exported the picture with its color cycling to player.json")},
        {"large.gif", SpinAnimationGif(doc(), 4), QStringLiteral("Exported 8 frames to large.gif")},
    };
    for (const auto& c : cases) {
        // Refilled on each pass because each trigger consumes one answer from each queue.
        dialogs->exportScaleAnswers = {4};
        dialogs->exportAnswers = {dir.filePath(QString::fromLatin1(c.name))};
        controls().ExportAnimationAction->trigger();
        EXPECT_EQ(readFile(dir.filePath(QString::fromLatin1(c.name))), c.expected) << c.name;
        // The status names the written file without its folder; the GIF's 8 frames are one per
        // spin colour.
        EXPECT_EQ(controls().HintPanel->text(), c.status);
    }
    // A type the program does not write: said, and nothing written.
    dialogs->exportScaleAnswers = {1};
    // .png is not among the writable types: an error box lists every accepted extension, and no
    // file is created.
    dialogs->exportAnswers = {dir.filePath(QStringLiteral("still.png"))};
    controls().ExportAnimationAction->trigger();
    ASSERT_FALSE(dialogs->shown.empty());
    EXPECT_EQ(dialogs->shown.back().title, QStringLiteral("Error"));
    EXPECT_EQ(
        dialogs->shown.back().text,
        QStringLiteral("The file's extension names no format: GIF (.gif), WebP (.webp), MP4 (.mp4), WebM (.webm), "
                       "ILBM (.lbm, .iff), player JSON (.json)."));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("still.png"))));
}

// The options' smooth sub-frames reach the file; a video at an odd scale is refused with the reason.
TEST_F(ExportAnimation, WritesSmoothWebpAndRefusesAVideoAtAnOddScale)
{
    openSpinPicture();
    const QString webp = dir.filePath(QStringLiteral("smooth.webp"));
    // Scale 2 and 3 smooth sub-frames, the same values passed to EncodeShared below; the last
    // field, 6, matches the seconds the options dialog defaults to.
    dialogs->exportOptionAnswers = {ui::ExportChoice{2, 3, 6}};
    dialogs->exportAnswers = {webp};
    controls().ExportAnimationAction->trigger();
    EXPECT_EQ(readFile(webp), EncodeShared(doc(), SharedFormat::Webp, 2, 3, 0));
    // 24 frames: the 8 spin colours times 3 sub-frames each.
    EXPECT_EQ(controls().HintPanel->text(), QStringLiteral("Exported 24 frames to smooth.webp"));

    for (const char* name : {"odd.mp4", "odd.webm"}) {
        // Cleared so that back() is this pass's box and not the WebP export's.
        dialogs->shown.clear();
        // Scale 3 is odd; both video types refuse it with the shared kVideoScaleMessage, and no
        // file is left behind.
        dialogs->exportOptionAnswers = {ui::ExportChoice{3, 1, 6}};
        dialogs->exportAnswers = {dir.filePath(QString::fromLatin1(name))};
        controls().ExportAnimationAction->trigger();
        ASSERT_FALSE(dialogs->shown.empty());
        EXPECT_EQ(dialogs->shown.back().title, QStringLiteral("Error"));
        EXPECT_EQ(dialogs->shown.back().text, kVideoScaleMessage);
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QString::fromLatin1(name))));
    }
}

// The options dialog previews the animation as it will be written: the chosen smooth sub-frames, the
// size fitted to the preview, each frame for its sub-frame's time.
TEST_F(ExportAnimation, OptionsPreviewTheFramesAsTheyWillBeWritten)
{
    openSpinPicture();
    // With the document given, the dialog can render frames for its preview.
    ui::ExportOptionsDialog options(nullptr, &doc());
    ASSERT_NE(options.previewLabel(), nullptr);
    EXPECT_EQ(options.choice().smooth, 1);
    EXPECT_EQ(options.choice().seconds, 6);
    // Smooth 4 at 2x: the preview starts on frame 0, and each showNextFrame steps one sub-frame,
    // as the loop checks.
    options.smoothBox()->setValue(4);
    options.sizeButton(2)->setChecked(true);
    EXPECT_EQ(options.previewFrame(), 0);
    for (int frame = 1; frame <= 3; ++frame) {
        options.showNextFrame();
        EXPECT_EQ(options.previewFrame(), frame);
        // Shown at the dialog's size: the 2x frame halved, so one pixel a picture pixel.
        const QImage shown = options.previewLabel()->pixmap().toImage().convertToFormat(QImage::Format_RGB888);
        LayerBitmap view;
        // The expected frame is composed separately from the same document, with the same
        // sub-frame index and smooth count.
        ComposeSmoothFrame(doc(), frame, 4, view);
        EXPECT_EQ(shown.size(), QSize(640, 400));
        // Two of the points lie in the spin rows (y below 10), so their colours change from frame
        // to frame.
        for (const QPoint at : {QPoint(0, 0), QPoint(5, 3), QPoint(100, 9)}) {
            const ColorValue c = view.pixel(at.x(), at.y());
            // ColorValue holds red in the low byte, then green, then blue: 0x00FF8040 unpacks to
            // red 0x40, green 0x80, blue 0xFF.
            const QRgb want = qRgb(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF));
            // The preview pixel at twice the picture coordinate is compared with alpha masked off.
            EXPECT_EQ(shown.pixel(at * 2) & 0xFFFFFF, want & 0xFFFFFF) << "frame " << frame;
        }
    }
    // choice() reads the controls as changed above.
    EXPECT_EQ(options.choice().scale, 2);
    EXPECT_EQ(options.choice().smooth, 4);
}

TEST_F(ExportAnimation, NeverProposesNorWritesThePicturesOwnFiles)
{
    // A GIF imported: its name as a GIF is the source itself.
    openSpinPicture();
    // The spin picture's own GIF bytes become the imported file, so the import reads a real GIF.
    const QByteArray gif = SpinAnimationGif(doc(), 1);
    const QString source = put(QStringLiteral("anim.gif"), gif);
    const QString link = dir.filePath(QStringLiteral("link.gif"));
    // A symbolic link to the source is tried as a second name for the same file.
    ASSERT_TRUE(QFile::link(source, link));
    dialogs->importAnswers = {source};
    dialogs->importOptionAnswers = {ImportOptions{}};
    controls().ImportAction->trigger();
    ASSERT_EQ(doc().ImportedFrom, source);

    for (const QString& chosen : {source, link}) {
        SCOPED_TRACE(chosen.toStdString());
        dialogs->shown.clear();
        dialogs->exportScaleAnswers = {1};
        dialogs->exportAnswers = {chosen};
        controls().ExportAnimationAction->trigger();
        // The proposed name adds -spin to the import's base name, so the dialog never starts on
        // the source itself.
        EXPECT_EQ(dialogs->exportStarts.last(), dir.filePath(QStringLiteral("anim-spin.gif")));
        ASSERT_FALSE(dialogs->shown.empty());
        EXPECT_EQ(dialogs->shown.back().title, QStringLiteral("Error"));
        EXPECT_EQ(dialogs->shown.back().text, QStringLiteral("Output is the input file"));
        // The refusal leaves the source's bytes untouched each time.
        EXPECT_EQ(readFile(source), gif);
    }

    // Saved, the picture's own file is refused too, under any name.
    const QString saved = dir.filePath(QStringLiteral("anim.bmp"));
    dialogs->saveAnswers = {saved};
    controls().SaveAs1->trigger();
    // Save As writes in the timer's tick, so the test waits until FileName has switched to the
    // saved name.
    ASSERT_TRUE(QTest::qWaitFor([&] { return doc().FileName == saved; }, 5000));
    const QByteArray savedBytes = readFile(saved);
    dialogs->shown.clear();
    dialogs->exportScaleAnswers = {1};
    // The path spells the saved file through "/./", and it is still refused, so the refusal cannot
    // rest on a plain string match.
    dialogs->exportAnswers = {dir.path() + QStringLiteral("/./anim.bmp")};
    controls().ExportAnimationAction->trigger();
    ASSERT_FALSE(dialogs->shown.empty());
    EXPECT_EQ(dialogs->shown.back().text, QStringLiteral("Output is the input file"));
    EXPECT_EQ(readFile(saved), savedBytes);
}

TEST_F(ExportAnimation, TheStatusBarSaysWhenNothingMoves)
{
    struct Case {
        const char* name;
        std::function<void()> open;
        bool still;
    };
    const Case cases[] = {
        {"an ordinary picture", [this] { form1->openPicture(plainPicture()); }, true},
        {"spin colours and no spin area",
         [this] {
             // Indices (x + y) % 248 stay below 248, so no pixel uses the spin entries although
             // the palette has them.
             form1->openPicture(put(QStringLiteral("bare.bmp"),
                                    makeSpinBmp(8, 200, [](int x, int y) { return std::uint8_t((x + y) % 248); })));
         },
         true},
        {"a spin area", [this] { openSpinPicture(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        dialogs->exportScaleAnswers = {1};
        dialogs->exportAnswers = {dir.filePath(QStringLiteral("out.gif"))};
        controls().ExportAnimationAction->trigger();
        const QString status = controls().HintPanel->text();
        // Every case still exports; only the still ones end with the nothing-moves suffix.
        EXPECT_TRUE(status.startsWith(QStringLiteral("Exported "))) << status.toStdString();
        EXPECT_EQ(status.endsWith(QStringLiteral("; nothing moves: the picture has no spin area")), c.still)
            << status.toStdString();
    }
}

} // namespace
