/*
 * Tests palette spinning through the main window. A fixture opens a generated spin bitmap on the
 * colouring page, clicks PlayB and advances Timer1 one tick at a time. The tests then check the
 * pixels shown, the progress bar, PlayB's check, enabled state, hint and icon, the locked commands
 * and the live raster count. During the first cycle each tick builds one more frame and PlayB
 * stays disabled; after the tick that builds the last frame the bar hides and PlayB can stop the
 * spin. A stop by PlayB, by leaving the page, by a double click on the palette strip or by closing
 * the window must each put everything back.
 */
#include "support/ui_fixture.h"

#include <QAction>
#include <QListWidget>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

using namespace rv;
using namespace rv::test;

namespace {

// Rows 0..99 are spin pixels, pixel (x, y) in colour layer x mod n; rows 100..199 are picture.
std::uint8_t spinIndex(int n, int x, int y) { return std::uint8_t(y < 100 ? 256 - n + x % n : (x + y) % (256 - n)); }

class Spin : public MainWindowTest {
protected:
    // A spin picture with n colours, shown on the colouring page, PlayB usable.
    void openColoring(int n = 16)
    {
        // With n 16, row 0 uses indexes 240 to 255, repeating every 16 pixels. Pixel (9, 150) gets
        // (9 + 150) mod 240 = 159, an ordinary picture index.
        const QString path = put(QStringLiteral("spin.bmp"), makeSpinBmp(n, 200, [n](int x, int y) { return spinIndex(n, x, y); }));
        form1->openPicture(path);
        ASSERT_TRUE(doc().loaded());
        controls().PageControl1->setCurrentIndex(1);
        ASSERT_TRUE(controls().PlayB->isEnabled()); // the tool state enables it on this page
    }
    void clickPlay() { QTest::mouseClick(controls().PlayB, Qt::LeftButton); }
    void ticks(int count)
    {
        // Ticks are driven by hand, so a test can see the state after each one.
        for (int i = 0; i < count; ++i)
            MainWindowDriver::tick(controls().Timer1);
    }
    // The view as the compositor draws it for the current page and toggles.
    LayerBitmap normalView()
    {
        LayerBitmap v;
        // The last flag is false, matching the colouring page the tests run on.
        RedrawView(doc(), v, ViewOptions{controls().ViewBMPB->isChecked(), controls().ViewSpinB->isChecked(), false}, 0,
                   0, 320, 200);
        return v;
    }
    std::vector<QObject*> lockedControls()
    {
        // These are the commands that spinning disables and stopping enables again; the zoom
        // buttons are not among them.
        return {controls().OpenB,    controls().SaveB, controls().RefreshB, controls().ViewSpinB,
                controls().ViewBMPB, controls().Open1, controls().Save1,    controls().SaveAs1};
    }
    static bool enabled(QObject* o)
    {
        // QAction is not a QWidget, so actions and widgets are each cast to their own type to ask
        // isEnabled.
        if (auto* a = qobject_cast<QAction*>(o)) return a->isEnabled();
        return static_cast<QWidget*>(o)->isEnabled();
    }
    // Reads the window's view raster, not a grab of the screen.
    ColorValue shown(int x, int y) { return form1->viewRaster().pixel(x, y); }
};

}  // namespace

TEST_F(Spin, AFullRunFromStartToStop)
{
    openColoring(16);
    const int layers = RasterCounts::liveLayers();
    clickPlay();
    EXPECT_TRUE(form1->spinAnimation().Spinning);
    EXPECT_TRUE(controls().PlayB->isChecked());
    EXPECT_FALSE(controls().PlayB->isEnabled());
    EXPECT_EQ(ui::hintOf(controls().PlayB), QStringLiteral("Start/Stop palette spinning|Click to stop spinning."));
    EXPECT_EQ(form1->showImageHint(), QString());
    EXPECT_EQ(controls().ShowImage->cursor().shape(), Qt::WaitCursor);
    for (QObject* o : lockedControls()) EXPECT_FALSE(enabled(o)) << o->objectName().toStdString();
    EXPECT_TRUE(controls().ZinB->isEnabled());
    EXPECT_TRUE(controls().Timer1->isActive());
    EXPECT_EQ(controls().Timer1->interval(), 120);
    EXPECT_TRUE(controls().ProgressBar1->isVisible());
    EXPECT_EQ(controls().ProgressBar1->value(), 0);

    ticks(1);
    // After one tick the phase is 1. Pixel (0, 0), in layer 0, shows spin colour 1, and (15, 0),
    // in layer 15, shows colour (15 + 1) mod 16 = 0. The picture pixel (9, 150) keeps its palette
    // colour.
    EXPECT_EQ(shown(0, 0), doc().spinColor(1));
    EXPECT_EQ(shown(15, 0), doc().spinColor(0));
    EXPECT_EQ(shown(9, 150), testPalette()[spinIndex(16, 9, 150)]);
    EXPECT_EQ(controls().ProgressBar1->value(), 12);
    // After fourteen ticks, frames 0 to 14 exist and one is still to be built.
    ticks(13);
    EXPECT_EQ(controls().ProgressBar1->value(), 93);
    EXPECT_FALSE(controls().PlayB->isEnabled());
    EXPECT_TRUE(controls().ProgressBar1->isVisible());
    clickPlay();  // ignored while the frames are built
    EXPECT_TRUE(form1->spinAnimation().Spinning);
    EXPECT_TRUE(controls().PlayB->isChecked());

    ticks(1); // the 15th builds the last frame: the first cycle's building is over
    EXPECT_EQ(controls().ProgressBar1->value(), 99);
    EXPECT_FALSE(controls().ProgressBar1->isVisible());
    EXPECT_TRUE(controls().PlayB->isEnabled());
    EXPECT_TRUE(controls().PlayB->isChecked());
    // Frames 1 to 15 are new rasters; frame 0 already existed before the spin started.
    EXPECT_EQ(RasterCounts::liveLayers(), layers + 15);

    ticks(1); // the 16th: frame 0 again
    EXPECT_EQ(shown(0, 0), doc().spinColor(0));
    EXPECT_TRUE(controls().PlayB->isEnabled());
    EXPECT_FALSE(controls().ProgressBar1->isVisible());
    EXPECT_EQ(RasterCounts::liveLayers(), layers + 15);

    // Five more ticks from phase 0 reach phase 5 with no new rasters, because the built frames are
    // reused.
    ticks(5);
    EXPECT_EQ(shown(0, 0), doc().spinColor(5));
    EXPECT_EQ(RasterCounts::liveLayers(), layers + 15);

    clickPlay();
    EXPECT_FALSE(form1->spinAnimation().Spinning);
    EXPECT_FALSE(controls().PlayB->isChecked());
    EXPECT_EQ(ui::hintOf(controls().PlayB), QStringLiteral("Start/Stop palette spinning|Click to spin palette."));
    EXPECT_EQ(controls().ShowImage->cursor().shape(), Qt::CrossCursor);
    for (QObject* o : lockedControls()) EXPECT_TRUE(enabled(o)) << o->objectName().toStdString();
    EXPECT_FALSE(controls().Timer1->isActive());
    EXPECT_EQ(form1->spinAnimation().SpinPhase, 0);
    EXPECT_EQ(form1->spinAnimation().SpinFrameCount, 1);
    // Stopping frees the 15 built frames and resets the phase to 0 and the frame count to 1.
    EXPECT_EQ(RasterCounts::liveLayers(), layers);
    EXPECT_TRUE(form1->viewRaster() == normalView());
}

TEST_F(Spin, PlayButtonShowsTriangleGreyedTriangleAndSquare)
{
    openColoring(8);
    const QColor navy(0, 0, 128);
    // Icon pixel (12, 5) lies in the stop square but outside the play triangle; (5, 9) lies in both.
    auto iconPixel = [this](int x, int y) {
        const QImage button = controls().PlayB->grab().toImage();
        // The icon is 18 by 18 and centred in the button, so its pixels are offset by half the
        // spare width and height.
        const QPoint origin((button.width() - 18) / 2, (button.height() - 18) / 2);
        return QColor(button.pixel(origin + QPoint(x, y)));
    };
    EXPECT_EQ(iconPixel(5, 9), navy);
    EXPECT_NE(iconPixel(12, 5), navy);
    clickPlay();
    // While the frames are being built, the play triangle is drawn grey instead of navy.
    const QColor building = iconPixel(5, 9);
    EXPECT_EQ(building, QColor(128, 128, 128)) << building.name().toStdString();
    EXPECT_NE(iconPixel(12, 5), navy);
    // With 8 colours the 7th tick builds the last frame, so after 8 ticks the stop square shows.
    ticks(8);
    EXPECT_EQ(iconPixel(12, 5), navy);
    EXPECT_EQ(iconPixel(5, 9), navy);
    clickPlay();
    EXPECT_NE(iconPixel(12, 5), navy);
}

TEST_F(Spin, AStopDuringTheFirstCycleAndARestart)
{
    openColoring(16);
    const int layers = RasterCounts::liveLayers();
    clickPlay();
    // Three ticks give frames 0 to 3.
    ticks(3);
    EXPECT_EQ(form1->spinAnimation().SpinFrameCount, 4);
    // Play is disabled in the first cycle; leaving the page stops it, and the user comes back.
    controls().PageControl1->setCurrentIndex(0);
    controls().PageControl1->setCurrentIndex(1);
    EXPECT_FALSE(form1->spinAnimation().Spinning);
    EXPECT_EQ(form1->spinAnimation().SpinFrameCount, 1);
    EXPECT_EQ(RasterCounts::liveLayers(), layers);
    EXPECT_FALSE(controls().ProgressBar1->isVisible());
    EXPECT_FALSE(controls().PlayB->isChecked());
    EXPECT_TRUE(form1->viewRaster() == normalView());
    EXPECT_TRUE(controls().PlayB->isEnabled());

    clickPlay();
    EXPECT_TRUE(controls().ProgressBar1->isVisible());
    EXPECT_EQ(controls().ProgressBar1->value(), 0);
    ticks(1);
    // A restart begins again from one frame: one tick adds exactly one raster and reaches phase 1.
    EXPECT_EQ(form1->spinAnimation().SpinFrameCount, 2);
    EXPECT_EQ(RasterCounts::liveLayers(), layers + 1);
    EXPECT_EQ(shown(0, 0), doc().spinColor(1));
}

TEST_F(Spin, ToolAndSizeClicksLeaveTheAnimationsStateAlone)
{
    // A click on a colouring tool or a size, during the first cycle or after it: the bar still goes
    // when the last frame is built, and the Play button keeps saying how to stop.
    const QString stopHint = QStringLiteral("Start/Stop palette spinning|Click to stop spinning.");
    struct Click {
        const char* what;
        std::function<void()> run;
    };
    const Click clicks[] = {
        {"a tool", [this] { QTest::mouseClick(controls().CB[2], Qt::LeftButton); }},
        {"a size",
         [this] {
             QTest::mouseClick(controls().SizeList->viewport(), Qt::LeftButton, {},
                               controls().SizeList->visualItemRect(controls().SizeList->item(2)).center());
         }},
    };
    // openColoring runs again for each kind of click, so each kind starts from a newly opened spin
    // picture.
    for (const Click& click : clicks) {
        SCOPED_TRACE(click.what);
        openColoring(8);
        controls().CB[4]->click(); // the brush: its size list shows
        clickPlay();
        ticks(3);
        click.run();
        EXPECT_FALSE(controls().PlayB->isEnabled()) << "the frames are still being built";
        EXPECT_EQ(ui::hintOf(controls().PlayB), stopHint);
        EXPECT_TRUE(controls().ProgressBar1->isVisible());
        ticks(4); // the 7th builds the last frame
        EXPECT_FALSE(controls().ProgressBar1->isVisible());
        EXPECT_TRUE(controls().PlayB->isEnabled());
        click.run();
        EXPECT_TRUE(controls().PlayB->isEnabled());
        EXPECT_TRUE(controls().PlayB->isChecked());
        EXPECT_EQ(ui::hintOf(controls().PlayB), stopHint);
        EXPECT_TRUE(form1->spinAnimation().Spinning);
        clickPlay();
        EXPECT_FALSE(form1->spinAnimation().Spinning);
        EXPECT_EQ(ui::hintOf(controls().PlayB), QStringLiteral("Start/Stop palette spinning|Click to spin palette."));
    }
}

TEST_F(Spin, TheViewTogglesDoNotReachTheAnimation)
{
    openColoring(16);
    // With both toggles off, the normal view shows (9, 150) black. The spin frames still show the
    // picture and the spin colours, and black comes back after the stop.
    controls().ViewBMPB->click();
    controls().ViewSpinB->click();
    ASSERT_FALSE(controls().ViewBMPB->isChecked());
    ASSERT_EQ(shown(9, 150), kBlack);
    clickPlay();
    ticks(2);
    EXPECT_EQ(shown(9, 150), testPalette()[spinIndex(16, 9, 150)]);
    // Two ticks give phase 2.
    EXPECT_EQ(shown(0, 0), doc().spinColor(2));
    stopPlay();
    EXPECT_EQ(shown(9, 150), kBlack);
    EXPECT_EQ(shown(0, 0), kBlack);
    EXPECT_TRUE(form1->viewRaster() == normalView());
}

TEST_F(Spin, OtherStoppersLeaveThePlayButtonUp)
{
    openColoring(16);
    QSignalSpy clicks(controls().PlayB, &QAbstractButton::clicked);
    clickPlay();
    ticks(20);
    // doubleClickStrip opens form2 modally, and the zero-delay timer rejects it once the dialog's
    // event loop runs; the spin has stopped by the time the call returns.
    QTimer::singleShot(0, form2.get(), [this] { form2->reject(); });
    doubleClickStrip();
    EXPECT_FALSE(form1->spinAnimation().Spinning);
    EXPECT_FALSE(controls().PlayB->isChecked());
    EXPECT_FALSE(controls().Timer1->isActive());
    EXPECT_EQ(form1->spinAnimation().SpinFrameCount, 1);
    EXPECT_TRUE(controls().PlayB->isEnabled());

    clickPlay();
    ticks(2);
    form1->close();
    EXPECT_FALSE(form1->spinAnimation().Spinning);
    EXPECT_FALSE(controls().PlayB->isChecked());
    EXPECT_FALSE(controls().Timer1->isActive());
    // Neither stop emitted PlayB's clicked signal, so the spy counts only the two clickPlay calls.
    EXPECT_EQ(clicks.count(), 2) << "only the user's clicks";
}

TEST_F(Spin, PressesOnThePictureWhileSpinningChangeNothing)
{
    openColoring(16);
    controls().CB[4]->click(); // the brush
    clickPlay();
    ticks(3);
    const LayerBitmap before = form1->viewRaster();
    const MaskBitmap layer0 = *doc().SpinColorLayers[0];
    // A brush drag after three ticks changes neither the view nor layer 0, and the phase stays 3.
    QTest::mousePress(controls().ShowImage, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseMove(controls().ShowImage, QPoint(60, 20));
    QTest::mouseRelease(controls().ShowImage, Qt::LeftButton, {}, QPoint(60, 20));
    EXPECT_TRUE(form1->viewRaster() == before);
    EXPECT_TRUE(*doc().SpinColorLayers[0] == layer0);
    EXPECT_EQ(form1->spinAnimation().SpinPhase, 3);
}

TEST_F(Spin, StartAndStopWithoutReasonDoNothing)
{
    // No document.
    form1->StartSpinning();
    // With no document, starting, ticking and stopping all leave the timer and the bar off.
    MainWindowDriver::tick(controls().Timer1);
    form1->StopSpinning();
    EXPECT_FALSE(form1->spinAnimation().Spinning);
    EXPECT_FALSE(controls().Timer1->isActive());
    EXPECT_FALSE(controls().ProgressBar1->isVisible());

    // A document, no animation: no redraw, no tool state, no hint.
    openColoring(16);
    // A marker hint and an unusual cursor would reveal any write that the stray tick or stop
    // makes.
    const QString hint = QStringLiteral("marker|left alone");
    ui::setHint(controls().PlayB, hint);
    controls().ShowImage->setCursor(Qt::PointingHandCursor);
    const LayerBitmap before = form1->viewRaster();
    MainWindowDriver::tick(controls().Timer1);
    form1->StopSpinning();
    EXPECT_EQ(ui::hintOf(controls().PlayB), hint);
    EXPECT_EQ(controls().ShowImage->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(form1->viewRaster() == before);
}
