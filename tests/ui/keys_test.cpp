// The keys and the wheel beside the buttons, and what the window says when a command does nothing.
#include "support/picture_state.h"
#include "support/ui_fixture.h"
#include "workspace/zoom.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>

using namespace rv;
using namespace rv::test;

namespace {

const QString kStopFirst = QStringLiteral("Stop spinning first.");
const QString kNothingSpins =
    QStringLiteral("Nothing spins yet: mark a spin area on the setup page and give it colours.");

class Keys : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        form1->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form1.get()));
    }

    // A spin bitmap of 16 colours whose top half is spin area, or an ordinary picture.
    void open(bool spinArea = true)
    {
        const QString path =
            spinArea
                ? put(QStringLiteral("spin.bmp"),
                      makeSpinBmp(16, 200,
                                  [](int x, int y) { return std::uint8_t(y < 100 ? 240 + x % 16 : (x + y) % 240); }))
                : plainPicture();
        form1->openPicture(path);
        ASSERT_TRUE(doc().loaded());
    }
    void press(QKeyCombination key) { QTest::keyClick(form1.get(), key.key(), key.keyboardModifiers()); }
    void zoomTo(int percent)
    {
        while (form1->zoomPercent() < percent)
            MainWindowDriver::click(controls().ZinB);
        ASSERT_EQ(form1->zoomPercent(), percent);
    }
    // A turn of the wheel over the middle of the picture, where the scroll box gets it: the picture
    // itself takes no wheel events, and the application passes them on to the box only when they
    // come from the window system, which a test cannot send.
    void wheel(int delta, Qt::KeyboardModifiers modifiers)
    {
        QWidget* box = controls().ScrollBox1->viewport();
        const QPointF at = controls().ShowImage->mapTo(
            box, QPointF(controls().ShowImage->width() / 2.0, controls().ShowImage->height() / 2.0));
        ASSERT_TRUE(box->rect().contains(at.toPoint()));
        QWheelEvent event(at, box->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &event);
    }
    void expectZoom(int percent)
    {
        EXPECT_EQ(form1->zoomPercent(), percent);
        const auto step =
            std::find_if(kZoomSteps.begin(), kZoomSteps.end(), [&](const ZoomStep& s) { return s.percent == percent; });
        ASSERT_NE(step, kZoomSteps.end());
        EXPECT_EQ(controls().ShowImage->size(), step->size);
        EXPECT_EQ(controls().ZoomPanel->text(), zoomText(percent));
    }
};

} // namespace

TEST_F(Keys, SpacePlaysAndStopsThePaletteWhereverTheFocusIs)
{
    open();
    press(Qt::Key_Space);
    EXPECT_FALSE(form1->spinAnimation().Spinning) << "Play is disabled on the setup page, and so is Space";
    controls().PageControl1->setCurrentIndex(1);
    controls().SizeList->setFocus();
    press(Qt::Key_Space);
    ASSERT_TRUE(form1->spinAnimation().Spinning);
    EXPECT_TRUE(controls().PlayB->isChecked());
    // While the first cycle builds its frames Play is disabled: Space does not stop it either.
    press(Qt::Key_Space);
    EXPECT_TRUE(form1->spinAnimation().Spinning);
    for (int tick = 0; tick < 16; ++tick)
        MainWindowDriver::tick(controls().Timer1);
    ASSERT_TRUE(controls().PlayB->isEnabled());
    controls().PageControl1->setFocus();
    press(Qt::Key_Space);
    EXPECT_FALSE(form1->spinAnimation().Spinning);
    EXPECT_FALSE(controls().PlayB->isChecked());
}

TEST_F(Keys, SpaceInABrushStrokeEndsItSoThatCtrlZTakesItBack)
{
    // On the colouring page with the Brush: press on the picture and hold, Space (it spins),
    // release, Space again (it stops), Ctrl+Z without moving the mouse.
    open();
    controls().PageControl1->setCurrentIndex(1);
    QTest::mouseClick(controls().CB[4], Qt::LeftButton);
    ASSERT_EQ(doc().ToolCode, ToolCode::Brush);
    const PictureState before(doc());
    driver().press(QPoint(40, 20));
    press(Qt::Key_Space);
    ASSERT_TRUE(form1->spinAnimation().Spinning);
    EXPECT_FALSE(form1->editSession().stroking()) << "Play ends the stroke as its release would";
    driver().release(QPoint(40, 20));
    for (int tick = 0; tick < 16; ++tick)
        MainWindowDriver::tick(controls().Timer1);
    press(Qt::Key_Space);
    ASSERT_FALSE(form1->spinAnimation().Spinning);
    ASSERT_EQ(form1->undoHistory().undoName(), QStringLiteral("Brush"));
    EXPECT_TRUE(controls().UndoAction->isEnabled());
    press(QKeyCombination(Qt::CTRL, Qt::Key_Z));
    EXPECT_EQ(PictureState(doc()), before);
    EXPECT_EQ(form1->undoHistory().redoCount(), 1u);
    // A new press starts a stroke of its own.
    driver().press(QPoint(60, 20));
    driver().release(QPoint(60, 20));
    EXPECT_EQ(form1->undoHistory().undoCount(), 1u);
    EXPECT_EQ(form1->undoHistory().redoCount(), 0u);
}

TEST_F(Keys, SpaceStillTypesASpaceInTheTextInputWindow)
{
    open();
    controls().SB[0]->click(); // the Text tool
    QTest::mouseClick(controls().ShowImage, Qt::LeftButton, {}, QPoint(30, 30));
    ASSERT_TRUE(doc().TextPending);
    form3->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form3.get()));
    QTest::keyClicks(form3->Edit1, QStringLiteral("A B"));
    EXPECT_EQ(form3->Edit1->text(), QStringLiteral("A B"));
}

TEST_F(Keys, ZoomKeysStepThroughTheZoomTableAsTheButtonsDo)
{
    // Before a picture the zoom buttons are disabled, and so are their keys.
    press(Qt::CTRL | Qt::Key_Equal);
    EXPECT_EQ(form1->zoomPercent(), 0);
    EXPECT_TRUE(controls().ZoomPanel->text().isEmpty());

    struct Case {
        const char* keys;
        QKeyCombination key;
        int from, to;
    };
    const Case cases[] = {
        {"Ctrl+=", Qt::CTRL | Qt::Key_Equal, 100, 200}, {"Ctrl++", Qt::CTRL | Qt::Key_Plus, 300, 400},
        {"Ctrl+=", Qt::CTRL | Qt::Key_Equal, 800, 800}, {"Ctrl+-", Qt::CTRL | Qt::Key_Minus, 800, 700},
        {"Ctrl+-", Qt::CTRL | Qt::Key_Minus, 200, 100}, {"Ctrl+-", Qt::CTRL | Qt::Key_Minus, 100, 100},
        {"= alone", Qt::Key_Equal, 100, 100},           {"- alone", Qt::Key_Minus, 200, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keys << " from " << c.from);
        open(); // a load sets 100 %
        zoomTo(c.from);
        press(c.key);
        expectZoom(c.to);
    }
}

TEST_F(Keys, TheWheelWithCtrlZoomsThePictureAndWithoutItScrolls)
{
    open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form1.get()));
    zoomTo(400);
    wheel(120, Qt::ControlModifier);
    expectZoom(500);
    wheel(-240, Qt::ControlModifier);
    expectZoom(300);
    // A fine wheel zooms once its turns add up to a notch.
    wheel(60, Qt::ControlModifier);
    expectZoom(300);
    wheel(60, Qt::ControlModifier);
    expectZoom(400);
    QScrollBar* bar = controls().ScrollBox1->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    const int top = bar->value();
    wheel(-120, Qt::NoModifier);
    expectZoom(400);
    EXPECT_GT(bar->value(), top);
}

TEST_F(Keys, CommandsLockedWhileThePaletteSpinsSayWhyTheyDoNothing)
{
    open();
    controls().PageControl1->setCurrentIndex(1);
    controls().PlayB->click();
    ASSERT_TRUE(form1->spinAnimation().Spinning);
    dialogs->importAnswers = {plainPicture(QStringLiteral("other.bmp"))};
    for (const QKeyCombination key : {Qt::CTRL | Qt::Key_I, Qt::CTRL | Qt::Key_E}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        controls().HintPanel->clear();
        press(key);
        EXPECT_EQ(controls().HintPanel->text(), kStopFirst);
    }
    EXPECT_EQ(dialogs->importAnswers.size(), 1u) << "no import was asked for";
    EXPECT_TRUE(dialogs->shown.empty()) << "no export was asked for";

    // Stopped, the keys are the commands' own again.
    for (int tick = 0; tick < 16; ++tick)
        MainWindowDriver::tick(controls().Timer1);
    controls().PlayB->click();
    ASSERT_FALSE(form1->spinAnimation().Spinning);
    controls().HintPanel->clear();
    press(Qt::CTRL | Qt::Key_E);
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown.front().title, QStringLiteral("Export animation"));
    EXPECT_NE(controls().HintPanel->text(), kStopFirst);
}

TEST_F(Keys, PlaySaysWhenNothingSpins)
{
    struct Case {
        const char* picture;
        bool spinArea;
        bool says;
    };
    for (const Case& c : {Case{"with a spin area", true, false}, Case{"without a spin area", false, true}}) {
        SCOPED_TRACE(c.picture);
        open(c.spinArea);
        controls().PageControl1->setCurrentIndex(1);
        controls().HintPanel->clear();
        press(Qt::Key_Space);
        EXPECT_TRUE(form1->spinAnimation().Spinning) << "it spins all the same";
        EXPECT_EQ(controls().HintPanel->text() == kNothingSpins, c.says)
            << controls().HintPanel->text().toStdString();
        controls().PageControl1->setCurrentIndex(0); // which stops the spinning
    }
}
