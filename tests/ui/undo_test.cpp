/*
 * Undo and redo tests. A stroke, a flood, a gradient, a committed text or a Palette Edit each
 * becomes one step, named in the Edit menu. Undo restores the whole `PictureState` and the view;
 * redo reapplies the step; any new step drops the redo steps. `PictureChanged` follows whether the
 * state matches the one saved last. Spinning locks the menu, and loading starts a new history. The
 * `Undo` fixture sends shortcuts to the active window, compares states and menu items, saves
 * through the deferred `Timer2`, and loads spin bitmaps.
 */
#include "support/picture_fixture.h"
#include "support/picture_state.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

using namespace rv;
using namespace rv::test;

namespace {

class Undo : public PictureTest {
protected:
    void keys(QKeyCombination combination)
    {
        // Shortcuts reach the window only when it is active; the wait makes sure it is before the
        // key is sent.
        MainWindowDriver::activate(*form1);
        ASSERT_TRUE(QTest::qWaitForWindowActive(form1.get()));
        QTest::keyClick(form1.get(), combination.key(), combination.keyboardModifiers());
    }
    void undo() { keys(Qt::ControlModifier | Qt::Key_Z); }
    void redo() { keys(Qt::ControlModifier | Qt::Key_Y); }

    // The document holds state and the window shows it.
    void expectShows(const PictureState& state)
    {
        EXPECT_TRUE(PictureState(doc()) == state);
        EXPECT_TRUE(form1->viewRaster() == composed());
    }
    void expectMenu(const QString& undoText, const QString& redoText)
    {
        EXPECT_EQ(controls().UndoAction->text(), undoText);
        // An item is enabled exactly when its text names a step beyond the bare "&Undo" or
        // "&Redo".
        EXPECT_EQ(controls().UndoAction->isEnabled(), undoText != QStringLiteral("&Undo"));
        EXPECT_EQ(controls().RedoAction->text(), redoText);
        EXPECT_EQ(controls().RedoAction->isEnabled(), redoText != QStringLiteral("&Redo"));
    }
    void stroke(std::initializer_list<QPoint> points, Qt::MouseButton button = Qt::LeftButton)
    {
        // The press is at the first point; each point, the first included, is dragged through; the
        // release is at the last.
        press(*points.begin(), button);
        for (QPoint p : points)
            drag(p);
        release(*(points.end() - 1), button);
    }
    QByteArray saveAs(const QString& name)
    {
        const QString path = dir.filePath(name);
        dialogs->saveAnswers = {path};
        controls().SaveAs1->trigger();
        MainWindowDriver::tick(controls().Timer2); // the deferred save
        const QByteArray written = readFile(path);
        // Every save the tests make must have this same size.
        EXPECT_EQ(written.size(), 129078) << "Save As wrote " << name.toStdString();
        return written;
    }
    // A spin bitmap of n colours, shown on the colouring page: rows 0..99 are spin pixels.
    void loadSpinBitmap(int n)
    {
        // n spin colours at indices 256 - n to 255 fill rows 0 to 99, and the other rows stay
        // below 256 - n. For example, with n = 16 the spin pixels are 240 to 255.
        form1->openPicture(put(QStringLiteral("spin.bmp"), makeSpinBmp(n, 200, [n](int x, int y) {
                                   return std::uint8_t(y < 100 ? 256 - n + x % n : (x + y) % (256 - n));
                               })));
        ASSERT_EQ(doc().SpinColorCount, n);
        controls().PageControl1->setCurrentIndex(1);
    }
};

} // namespace

TEST_F(Undo, AStrokeIsOneStepThatEveryShortcutUndoesAndRedoes)
{
    const PictureState start(doc());
    expectMenu(QStringLiteral("&Undo"), QStringLiteral("&Redo"));
    useTool(4, 1);
    press(QPoint(50, 50));
    drag(QPoint(80, 60));
    undo(); // ignored in the middle of a stroke
    drag(QPoint(120, 40));
    release(QPoint(120, 40));
    const PictureState after(doc());
    // Without a visible change, the undo checks below could not tell undone from redone.
    ASSERT_FALSE(after == start);
    EXPECT_TRUE(doc().SpinAreaLayer->isWhite(80, 60));
    EXPECT_TRUE(doc().PictureChanged);
    expectMenu(QStringLiteral("&Undo Free hand"), QStringLiteral("&Redo"));

    const QKeyCombination redoKeys[] = {Qt::ControlModifier | Qt::Key_Y,
                                        Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Z};
    // Each redo shortcut is tried after its own undo: Ctrl+Y, then Ctrl+Shift+Z.
    for (QKeyCombination redoKey : redoKeys) {
        undo();
        expectShows(start);
        // Undoing back to the state as loaded clears `PictureChanged`.
        EXPECT_FALSE(doc().PictureChanged);
        expectMenu(QStringLiteral("&Undo"), QStringLiteral("&Redo Free hand"));
        keys(redoKey);
        expectShows(after);
        EXPECT_TRUE(doc().PictureChanged);
        expectMenu(QStringLiteral("&Undo Free hand"), QStringLiteral("&Redo"));
    }
    // The menu's own items do the same.
    controls().UndoAction->trigger();
    expectShows(start);
    controls().RedoAction->trigger();
    expectShows(after);
}

TEST_F(Undo, APressThatChangesNothingAddsNoStepAndKeepsThePictureUnchanged)
{
    useTool(1);
    click(QPoint(10, 10), Qt::RightButton); // no spin area to unfill
    useTool(4);
    click(QPoint(20, 20), Qt::RightButton); // nothing to rub out
    EXPECT_FALSE(doc().PictureChanged);
    expectMenu(QStringLiteral("&Undo"), QStringLiteral("&Redo"));

    // Nor does it take away what could be redone.
    stroke({{5, 5}, {30, 8}});
    undo();
    // A press that changes nothing keeps the redo step.
    click(QPoint(20, 20), Qt::RightButton);
    expectMenu(QStringLiteral("&Undo"), QStringLiteral("&Redo Free hand"));
}

TEST_F(Undo, ANewStepAfterUndoDropsTheRedoSteps)
{
    const PictureState start(doc());
    useTool(3);
    stroke({{10, 10}, {200, 150}});
    undo();
    useTool(1);
    click(QPoint(100, 100)); // floods the empty picture
    // The new flood replaced the undone line's redo step.
    expectMenu(QStringLiteral("&Undo Flood"), QStringLiteral("&Redo"));
    undo();
    expectShows(start);
    expectMenu(QStringLiteral("&Undo"), QStringLiteral("&Redo Flood"));
}

TEST_F(Undo, AGradientIsOneStepAndSaveAfterUndoWritesWhatItWroteBefore)
{
    loadSpinBitmap(16);
    const QByteArray savedBefore = saveAs(QStringLiteral("before.bmp"));
    const PictureState before(doc());
    chooseBeginEnd(2, 9);
    useTool(0); // Line gradate
    stroke({{10, 10}, {150, 60}, {300, 90}});
    expectMenu(QStringLiteral("&Undo Line gradate"), QStringLiteral("&Redo"));
    const QByteArray savedAfter = saveAs(QStringLiteral("after.bmp"));
    ASSERT_NE(savedAfter, savedBefore);
    const PictureState after(doc());
    // Saving makes the current state the saved one.
    EXPECT_FALSE(doc().PictureChanged);

    // Back past the save: the picture differs from its file again.
    undo();
    expectShows(before);
    EXPECT_TRUE(doc().PictureChanged);
    redo();
    expectShows(after);
    EXPECT_FALSE(doc().PictureChanged) << "the state saved last";
    undo();
    // The undone state writes exactly the bytes saved before the gradient.
    EXPECT_EQ(saveAs(QStringLiteral("undone.bmp")), savedBefore);
    redo();
    EXPECT_EQ(saveAs(QStringLiteral("redone.bmp")), savedAfter);
}

TEST_F(Undo, ACommittedTextIsOneStepAndUndoCancelsAPendingText)
{
    const PictureState start(doc());
    useTool(0);
    click(QPoint(30, 30));
    expectMenu(QStringLiteral("&Undo"), QStringLiteral("&Redo")); // a pending text is no step yet
    QTest::keyClicks(form3->Edit1, QStringLiteral("Hi"));
    QTest::keyClick(form3->Edit1, Qt::Key_Return);
    const PictureState text(doc());
    ASSERT_FALSE(text == start);
    expectMenu(QStringLiteral("&Undo Text"), QStringLiteral("&Redo"));

    click(QPoint(60, 60));
    QTest::keyClicks(form3->Edit1, QStringLiteral("More"));
    ASSERT_TRUE(doc().TextPending);
    // One undo both cancels the pending "More" and undoes the committed "Hi".
    undo();
    EXPECT_FALSE(doc().TextPending);
    EXPECT_FALSE(form3->isVisible());
    expectShows(start);
    redo();
    expectShows(text);
}

TEST_F(Undo, PaletteEditCountChangeIsUndoneWithItsLayers)
{
    loadSpinBitmap(16);
    const QByteArray savedBefore = saveAs(QStringLiteral("before.bmp"));
    const PictureState before(doc());
    const int stripWidth = controls().PaletteImage->width();
    // Queued before the double click, so it runs inside the modal dialog's event loop: it sets the
    // count to 8 and presses OK.
    QTimer::singleShot(0, form2.get(), [this] {
        form2->SpinEdit1->setValue(8);
        QTest::mouseClick(form2->Button1, Qt::LeftButton);
    });
    doubleClickStrip();
    ASSERT_EQ(doc().SpinColorCount, 8);
    const PictureState after(doc());
    expectMenu(QStringLiteral("&Undo Palette Edit"), QStringLiteral("&Redo"));

    // From the menu: the main window is not active again yet once the modal dialog has gone here.
    controls().UndoAction->trigger();
    expectShows(before);
    // The layers of colours 8 to 15 exist again after the undo.
    for (int k = 8; k < 16; ++k)
        EXPECT_TRUE(doc().SpinColorLayers[k]) << k;
    EXPECT_EQ(doc().PreviewFrame->pixel(8, 0), doc().spinColor(8)) << "the preview shows the colours back";
    EXPECT_EQ(controls().PaletteImage->width(), stripWidth);
    EXPECT_EQ(doc().BeginIndex, 0);
    EXPECT_EQ(doc().EndIndex, 15);
    EXPECT_FALSE(doc().PictureChanged);
    EXPECT_EQ(saveAs(QStringLiteral("undone.bmp")), savedBefore);
    int shownCount = 0;
    // A second dialog reads the count it opens with and rejects, so nothing changes; it must show
    // the restored 16.
    QTimer::singleShot(0, form2.get(), [this, &shownCount] {
        shownCount = form2->SpinEdit1->value();
        form2->reject();
    });
    doubleClickStrip();
    EXPECT_EQ(shownCount, 16);

    controls().RedoAction->trigger();
    expectShows(after);
    // With the count back to 8, the end index follows it to 7.
    EXPECT_EQ(doc().EndIndex, 7);
}

TEST_F(Undo, APaletteEditOfSlotsBeyondTheCountIsAStepOfItsOwn)
{
    useTool(1); // Flood
    click(QPoint(30, 30));
    expectMenu(QStringLiteral("&Undo Flood"), QStringLiteral("&Redo"));
    controls().Save1->trigger();
    MainWindowDriver::tick(controls().Timer2);
    ASSERT_FALSE(doc().PictureChanged);
    const PictureState flooded(doc());

    // Palette Edit's OK with a colour changed only beyond the count: it comes back with a larger count.
    std::uint8_t count = 0;
    std::array<ColorValue, 32> colors{};
    // The call Palette Edit's OK makes: its dialog gets there in more steps (the count raised, a
    // colour changed, the count lowered again) than this test of the Edit menu is about.
    form1->GetSpinColors(count, colors);
    // One colour slot three places past the count is changed, so only a slot beyond the count
    // differs.
    colors[count + 3] ^= 0x404040;
    form1->SetSpinColors(count, colors);
    EXPECT_TRUE(doc().PictureChanged);
    expectMenu(QStringLiteral("&Undo Palette Edit"), QStringLiteral("&Redo"));
    controls().UndoAction->trigger();
    expectShows(flooded);
    // The flood was saved, so undoing back to it clears `PictureChanged`.
    EXPECT_FALSE(doc().PictureChanged);
    expectMenu(QStringLiteral("&Undo Flood"), QStringLiteral("&Redo Palette Edit"));
}

TEST_F(Undo, EditMenuSitsBetweenFileAndAboutAndIsLockedWhileSpinning)
{
    QStringList titles;
    for (QAction* a : form1->menuBar()->actions())
        titles << a->text();
    // The menu bar order must be File, Edit, About.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("&File"), QStringLiteral("&Edit"), QStringLiteral("&About")}));
    controls().UndoAction->hover();
    EXPECT_EQ(controls().HintPanel->text(), QStringLiteral("Undo the last change to the picture."));
    controls().RedoAction->hover();
    EXPECT_EQ(controls().HintPanel->text(), QStringLiteral("Redo the last change undone."));

    loadSpinBitmap(8);
    useTool(4); // Brush
    stroke({{10, 10}, {40, 40}});
    ASSERT_TRUE(controls().UndoAction->isEnabled());
    QTest::mouseClick(controls().PlayB, Qt::LeftButton);
    ASSERT_TRUE(form1->spinAnimation().Spinning);
    // While spinning, the Undo item is disabled, and the shortcut changes nothing either.
    EXPECT_FALSE(controls().UndoAction->isEnabled());
    const PictureState spinning(doc());
    undo();
    EXPECT_TRUE(PictureState(doc()) == spinning);
    stopPlay();
    EXPECT_TRUE(controls().UndoAction->isEnabled());

    // A picture loaded starts a new history.
    form1->openPicture(plainPicture());
    expectMenu(QStringLiteral("&Undo"), QStringLiteral("&Redo"));
}
