/*
 * Exercises the palette edit dialog over a coloring-page picture: its strip of colour cells, its
 * two groups of bars and number boxes, its count box, and what OK or Cancel hand back to the
 * document. The dialog edits a working copy reached through work() (count, colours and the
 * selected first and last index); the document changes only on OK. showDialog merely shows the
 * dialog so the test can act on it step by step, while later tests open it modally by a double
 * click or the menu. Those tests queue their actions with a zero timer first, because the opening
 * call returns only once the dialog has closed.
 */
#include "support/ui_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

using namespace rv;
using namespace rv::test;

namespace {

// Rows 0..99 are spin pixels, pixel (x, y) in colour layer x mod n.
std::uint8_t spinIndex(int n, int x, int y) { return std::uint8_t(y < 100 ? 256 - n + x % n : (x + y) % (256 - n)); }

class PaletteDialog : public MainWindowTest {
protected:
    // Short access to the dialog under test.
    TForm2& f() { return *form2; }

    void openColoring(int n)
    {
        // The file name carries n, so pictures of different counts never share a file.
        const QString path = put(QStringLiteral("spin%1.bmp").arg(n), makeSpinBmp(n, 200, [n](int x, int y) { return spinIndex(n, x, y); }));
        form1->openPicture(path);
        ASSERT_EQ(doc().SpinColorCount, n);
        // The strip and the dialog belong to the colouring page.
        controls().PageControl1->setCurrentIndex(1);
    }
    // The dialog opened without its modal loop: its controls and handlers as the user meets them.
    void showDialog(int n)
    {
        openColoring(n);
        // Shown without a modal loop, so the test keeps control while the dialog is open.
        form2->show();
    }
    // Cell width is the strip's integer width divided by the count, then 2 pixels into the cell;
    // with 20 colours on 240 pixels, cell 5 gives 5 * 12 + 2 = 62.
    int cellCentre(int cell) { return cell * (f().Image1->width() / f().work().WorkCount) + 2; }
    void drag(int fromX, int toX)
    {
        // Press, move and release at the same height, so only x decides the cells.
        QTest::mousePress(f().Image1, Qt::LeftButton, {}, QPoint(fromX, 10));
        QTest::mouseMove(f().Image1, QPoint(toX, 10));
        QTest::mouseRelease(f().Image1, Qt::LeftButton, {}, QPoint(toX, 10));
    }
    void typeInto(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        // Selecting all first makes typed text replace the old value; for empty text a Backspace
        // deletes the selection.
        box->selectAll();
        if (text.isEmpty()) QTest::keyClick(box, Qt::Key_Backspace);
        else QTest::keyClicks(box, text);
    }
    std::vector<int> channel(Channel ch, int from, int to)
    {
        std::vector<int> v;
        // Inclusive range, one channel of each working colour from first to last.
        for (int i = from; i <= to; ++i) v.push_back(channelOf(f().work().WorkColors[i], ch));
        return v;
    }
    // Colour 1's red, green and blue bars, then colour 2's; boxes() uses the same order, so index
    // k pairs a box with bar k.
    std::array<QScrollBar*, 6> bars() { return {f().RScroll1, f().GScroll1, f().BScroll1, f().RScroll2, f().GScroll2, f().BScroll2}; }
    std::array<QLineEdit*, 6> boxes() { return {f().Edit1, f().Edit2, f().Edit3, f().Edit4, f().Edit5, f().Edit6}; }
    // Colour 2 is shown inactive: disabled, grey title, silver swatch, bars at 0, empty silver boxes.
    void expectColorTwoInactive()
    {
        EXPECT_FALSE(f().GroupBox2->isEnabled());
        EXPECT_EQ(f().GroupBox2->palette().color(QPalette::WindowText), QColor(128, 128, 128));
        EXPECT_EQ(f().Panel2->color(), 0xC0C0C0u);
        for (int k = 3; k < 6; ++k) {
            EXPECT_EQ(bars()[k]->value(), 0) << k;
            EXPECT_EQ(boxes()[k]->text(), QString()) << k;
            // Inactive boxes are painted silver, unlike the red base that the active group's boxes
            // show.
            EXPECT_EQ(boxes()[k]->palette().color(QPalette::Base), QColor(192, 192, 192)) << k;
        }
    }
    void expectShowsColor(int first, int last)
    {
        const ColorValue c = f().work().WorkColors[first];
        EXPECT_EQ(f().GroupBox1->title(), QStringLiteral("Color %1").arg(first));
        EXPECT_EQ(f().GroupBox2->title(), QStringLiteral("Color %1").arg(last));
        EXPECT_EQ(f().Panel1->color(), c);
        for (int k = 0; k < 3; ++k) {
            // Channel k comes from bits 8k upward, red in the low byte; 0x00FF8040 gives red 64,
            // green 128, blue 255. Only colour 1's bars and boxes are checked.
            const int v = int((c >> (8 * k)) & 0xFF);
            EXPECT_EQ(bars()[k]->value(), v) << k;
            EXPECT_EQ(boxes()[k]->text(), QString::number(v)) << k;
        }
    }
};

}  // namespace

TEST_F(PaletteDialog, OpensOnTheDocumentsColoursWithColourZeroAlone)
{
    showDialog(20);
    EXPECT_EQ(f().windowTitle(), QStringLiteral("Palette Edit"));
    // The dialog opens at a fixed size.
    EXPECT_EQ(f().size(), QSize(425, 245));
    EXPECT_EQ(f().SpinEdit1->value(), 20);
    EXPECT_EQ(f().work().WorkCount, 20);
    EXPECT_EQ(f().Image1->width(), 240);
    // The working copy holds every entry up to kMaxSpinColors, not only the document's 20.
    for (int k = 0; k < kMaxSpinColors; ++k) EXPECT_EQ(f().work().WorkColors[k], doc().PaletteTable[k]) << k;
    expectShowsColor(0, 0);
    expectColorTwoInactive();
    // The strip: cell 5 in its colour, cell 0 framed in white.
    const QImage strip = f().Image1->grab().toImage();
    // 240 pixels over 20 cells is 12 a cell, so x = 66 is the middle of cell 5.
    EXPECT_EQ(QColor(strip.pixel(5 * 12 + 6, 12)), ui::toQColor(doc().spinColor(5)));
    // Cell 0's frame shows at its left edge and at its last column, x = 11, lower down.
    EXPECT_EQ(QColor(strip.pixel(0, 12)), QColor(Qt::white));
    EXPECT_EQ(QColor(strip.pixel(11, 24)), QColor(Qt::white));
    // The first column of cell 1 already shows its colour: the frame surrounds cell 0 only.
    EXPECT_EQ(QColor(strip.pixel(12, 0)), ui::toQColor(doc().spinColor(1)));
    // Closed before reopening on another picture.
    f().reject();

    // Fewer than 8 colours: the box cannot show them, yet the strip keeps the document's count.
    showDialog(5);
    // The count box shows at least 8 while the working count stays 5, with cells 51 pixels wide.
    EXPECT_EQ(f().SpinEdit1->value(), 8);
    EXPECT_EQ(f().work().WorkCount, 5);
    EXPECT_EQ(f().Image1->width(), 5 * 51);
    f().reject();
}

TEST_F(PaletteDialog, DraggingSelectsARunWhicheverWayAndStaysOnTheStrip)
{
    showDialog(16);
    const SpinColorSet colors = f().work().WorkColors;
    QTest::mousePress(f().Image1, Qt::LeftButton, {}, QPoint(cellCentre(6), 10));
    // Dragging back from cell 6 to cell 2: the titles follow the pointer at once and put the
    // smaller index first.
    QTest::mouseMove(f().Image1, QPoint(cellCentre(2), 10));
    EXPECT_EQ(f().GroupBox1->title(), QStringLiteral("Color 2"));
    EXPECT_EQ(f().GroupBox2->title(), QStringLiteral("Color 6"));
    // Colour 2's group stays inactive until the button is released.
    EXPECT_FALSE(f().GroupBox2->isEnabled()) << "the groups follow at the release";
    QTest::mouseRelease(f().Image1, Qt::LeftButton, {}, QPoint(cellCentre(2), 10));
    EXPECT_EQ(f().work().FirstIndex, 2);
    EXPECT_EQ(f().work().LastIndex, 6);
    expectShowsColor(2, 6);
    EXPECT_TRUE(f().GroupBox2->isEnabled());
    EXPECT_EQ(f().Panel2->color(), colors[6]);
    EXPECT_EQ(f().Edit4->text(), QString::number(colors[6] & 0xFF));
    EXPECT_EQ(f().Edit4->palette().color(QPalette::Base), QColor(Qt::red));

    // A drag past the strip's left end clamps to cell 0; past its right end, below, to cell 15.
    drag(cellCentre(6), -40);
    EXPECT_EQ(f().work().FirstIndex, 0);
    EXPECT_EQ(f().work().LastIndex, 6);
    drag(cellCentre(6), 400);
    EXPECT_EQ(f().work().FirstIndex, 6);
    EXPECT_EQ(f().work().LastIndex, 15);
    expectShowsColor(6, 15);
    // Selection alone leaves the whole working copy unchanged.
    EXPECT_EQ(f().work().WorkColors, colors) << "selecting never changes a colour";
}

TEST_F(PaletteDialog, ASingleClickSelectsOneColour)
{
    showDialog(16);
    drag(cellCentre(1), cellCentre(5));
    ASSERT_TRUE(f().GroupBox2->isEnabled());
    // A click with no move selects one cell and turns colour 2 inactive again.
    QTest::mouseClick(f().Image1, Qt::LeftButton, {}, QPoint(cellCentre(3), 10));
    expectShowsColor(3, 3);
    expectColorTwoInactive();
}

TEST_F(PaletteDialog, With24ColoursTheLastPixelIsTheLastCell)
{
    showDialog(24);
    EXPECT_EQ(f().Image1->width(), 240);
    // 240 pixels over 24 cells is 10 a cell, so x = 239 falls in cell 239 / 10 = 23.
    QTest::mouseClick(f().Image1, Qt::LeftButton, {}, QPoint(239, 10));
    EXPECT_EQ(f().work().FirstIndex, 23);
    EXPECT_EQ(f().GroupBox1->title(), QStringLiteral("Color 23"));
}

TEST_F(PaletteDialog, ChangingTheCountResetsTheSelection)
{
    showDialog(16);
    const SpinColorSet colors = f().work().WorkColors;
    drag(cellCentre(2), cellCentre(6));
    // 16 becomes 17, with cells 255 / 17 = 15 pixels wide, and the run dragged before is dropped.
    f().SpinEdit1->stepUp();
    EXPECT_EQ(f().work().WorkCount, 17);
    EXPECT_EQ(f().Image1->width(), 17 * 15);
    expectShowsColor(0, 0);
    expectColorTwoInactive();
    // Two Down keys take 17 to 15.
    QTest::keyClick(f().SpinEdit1, Qt::Key_Down);
    QTest::keyClick(f().SpinEdit1, Qt::Key_Down);
    EXPECT_EQ(f().work().WorkCount, 15);
    QTest::keyClicks(f().SpinEdit1, QStringLiteral("2"));
    EXPECT_EQ(f().SpinEdit1->value(), 15) << "the count is not typed";
    // Changing the count keeps the colours themselves.
    EXPECT_EQ(f().work().WorkColors, colors);
}

TEST_F(PaletteDialog, MovingABarGradesTheRunBothWays)
{
    showDialog(16);
    drag(cellCentre(0), cellCentre(4));
    const SpinColorSet before = f().work().WorkColors;
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    // One spy per bar, in bars() order, to show that grading moves no other bar.
    for (QScrollBar* b : bars()) spies.push_back(std::make_unique<QSignalSpy>(b, &QScrollBar::valueChanged));

    f().RScroll1->setValue(0);
    f().RScroll2->setValue(255);
    // The values match begin + (end - begin) * i / 4 truncated toward zero: 255 * 1 / 4 gives 63
    // going up, and 255 - 63 gives 192 going down.
    EXPECT_EQ(channel(Channel::Red, 0, 4), (std::vector<int>{0, 63, 127, 191, 255}));
    EXPECT_EQ(f().Edit1->text(), QStringLiteral("0"));
    EXPECT_EQ(f().Edit4->text(), QStringLiteral("255"));
    // Only the two bars set here reported a change.
    for (int k = 0; k < 6; ++k) EXPECT_EQ(spies[k]->count(), k == 0 || k == 3 ? 1 : 0) << "bar " << k;

    f().RScroll1->setValue(255);
    f().RScroll2->setValue(0);
    EXPECT_EQ(channel(Channel::Red, 0, 4), (std::vector<int>{255, 192, 128, 64, 0}));
    for (int i = 0; i < kMaxSpinColors; ++i) {
        // The mask keeps green and blue: only red changed, and colours past the run are untouched.
        EXPECT_EQ(f().work().WorkColors[i] & 0xFFFF00u, before[i] & 0xFFFF00u) << i;
        if (i > 4) {
            EXPECT_EQ(f().work().WorkColors[i], before[i]) << i;
        }
    }
    EXPECT_EQ(f().Panel1->color(), f().work().WorkColors[0]);
    EXPECT_EQ(f().Panel2->color(), f().work().WorkColors[4]);

    // A box edited by the user acts as its bar.
    typeInto(f().Edit5, QStringLiteral("40"));
    // The typed value moves colour 2's green bar and grades colour 4, the run's last.
    EXPECT_EQ(f().GScroll2->value(), 40);
    EXPECT_EQ(channel(Channel::Green, 4, 4), std::vector<int>{40});
}

TEST_F(PaletteDialog, ArrowAndTroughStepOneColour)
{
    showDialog(16);
    QScrollBar* bar = f().GScroll1;
    bar->setValue(100);
    ASSERT_EQ(channelOf(f().work().WorkColors[0], Channel::Green), 100);
    // A click 4 pixels from the bar's right end steps one up.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 4, bar->height() / 2));
    EXPECT_EQ(bar->value(), 101);
    EXPECT_EQ(f().Edit2->text(), QStringLiteral("101"));
    EXPECT_EQ(channelOf(f().work().WorkColors[0], Channel::Green), 101);
    // A click in the trough left of the slider moves a page down: 101 becomes 37, a page of 64.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(20, bar->height() / 2));
    EXPECT_EQ(bar->value(), 37);
    EXPECT_EQ(f().Edit2->text(), QStringLiteral("37"));
    EXPECT_EQ(channelOf(f().work().WorkColors[0], Channel::Green), 37);

    // Colour 2's bars change nothing while one colour is selected.
    const SpinColorSet before = f().work().WorkColors;
    // With one colour selected, colour 2's bars are inactive and move no colour.
    f().BScroll2->setValue(77);
    EXPECT_EQ(f().work().WorkColors, before);
}

TEST_F(PaletteDialog, NumberBoxesTakeDigitsUpTo255)
{
    showDialog(16);
    typeInto(f().Edit1, QStringLiteral("300"));
    // Typing 300 ends as 255 in the box, the bar and the colour.
    EXPECT_EQ(f().Edit1->text(), QStringLiteral("255"));
    EXPECT_EQ(f().RScroll1->value(), 255);
    EXPECT_EQ(channelOf(f().work().WorkColors[0], Channel::Red), 255);

    typeInto(f().Edit1, QString());
    // An emptied box reads 0 and sets the channel to 0.
    EXPECT_EQ(f().Edit1->text(), QStringLiteral("0"));
    EXPECT_EQ(f().RScroll1->value(), 0);
    EXPECT_EQ(channelOf(f().work().WorkColors[0], Channel::Red), 0);

    typeInto(f().Edit3, QStringLiteral("a-0 07x"));
    // Only digits get in, and the value is shown without leading zeros.
    EXPECT_EQ(f().Edit3->text(), QStringLiteral("7"));
    EXPECT_EQ(channelOf(f().work().WorkColors[0], Channel::Blue), 7);
    EXPECT_EQ(f().Edit3->maxLength(), 3);

    const SpinColorSet before = f().work().WorkColors;
    QApplication::clipboard()->setText(QStringLiteral("1x"));
    f().Edit2->selectAll();
    f().Edit2->paste();
    // A pasted text that is not a number is rejected whole, leaving box and colour as they were.
    EXPECT_EQ(f().work().WorkColors, before) << "text that is no number does not get in";
    EXPECT_EQ(f().Edit2->text(), QString::number(channelOf(before[0], Channel::Green)));
}

TEST_F(PaletteDialog, OkHandsBackFewerColours)
{
    openColoring(16);
    chooseBeginEnd(4, 15);
    // Queued before the modal opening, so it runs inside the dialog's loop and ends it by a click
    // on OK.
    QTimer::singleShot(0, form2.get(), [this] {
        f().SpinEdit1->setValue(8);
        f().RScroll1->setValue(7);
        QTest::mouseClick(f().Button1, Qt::LeftButton);
    });
    doubleClickStrip(4);
    EXPECT_EQ(doc().SpinColorCount, 8);
    for (int k = 0; k < kMaxSpinColors; ++k) EXPECT_EQ(bool(doc().SpinColorLayers[k]), k < 8) << k;
    // The red bar of colour 0 set the low byte to 7.
    EXPECT_EQ(doc().PaletteTable[0] & 0xFF, 7u);
    // Pixels of the dropped colours 8..15 belong to colour 0 now; the others keep theirs.
    EXPECT_TRUE(doc().SpinColorLayers[0]->isWhite(8, 0));
    EXPECT_TRUE(doc().SpinColorLayers[0]->isWhite(31, 50));
    EXPECT_TRUE(doc().SpinColorLayers[3]->isWhite(3, 0));
    EXPECT_FALSE(doc().SpinColorLayers[0]->isWhite(3, 0));
    EXPECT_EQ(doc().PreviewFrame->pixel(8, 0), doc().spinColor(0)) << "the preview is rebuilt";
    EXPECT_EQ(form1->viewRaster().pixel(8, 0), doc().spinColor(0));
    // After OK, Begin and End span the new count, 0 to 7.
    EXPECT_EQ(doc().BeginIndex, 0);
    EXPECT_EQ(doc().EndIndex, 7);
    EXPECT_TRUE(doc().PictureChanged);
}

TEST_F(PaletteDialog, OkHandsBackMoreColours)
{
    openColoring(16);
    const auto table = doc().PaletteTable;
    QTimer::singleShot(0, form2.get(), [this] {
        f().SpinEdit1->setValue(20);
        // Return accepts the dialog as OK does.
        QTest::keyClick(&f(), Qt::Key_Return);
    });
    doubleClickStrip();
    EXPECT_EQ(doc().SpinColorCount, 20);
    for (int k = 16; k < 20; ++k) {
        ASSERT_TRUE(doc().SpinColorLayers[k]) << k;
        // New layers start empty and their palette entries keep the table's existing values.
        EXPECT_EQ(doc().SpinColorLayers[k]->countWhite(), 0) << k;
        EXPECT_EQ(doc().PaletteTable[k], table[k]) << k;
    }
    EXPECT_FALSE(doc().SpinColorLayers[20]);
    // Columns with x % 16 = 15 are 320 / 16 = 20, over rows 0 to 99, so layer 15 holds 2000
    // pixels.
    EXPECT_EQ(doc().SpinColorLayers[15]->countWhite(), 20 * 100);
    EXPECT_EQ(doc().EndIndex, 19);
}

TEST_F(PaletteDialog, CancelKeepsTheColoursButResetsBeginAndEnd)
{
    openColoring(16);
    chooseBeginEnd(3, 5);
    const auto table = doc().PaletteTable;
    const MaskBitmap layer9 = *doc().SpinColorLayers[9];
    // The cancelled dialog may create no colour layer that outlives it.
    const int masks = RasterCounts::liveMasks();
    QTimer::singleShot(0, form2.get(), [this] {
        f().SpinEdit1->setValue(30);
        f().BScroll1->setValue(3);
        QTest::keyClick(&f(), Qt::Key_Escape);
    });
    doubleClickStrip(3);
    EXPECT_FALSE(form2->isVisible());
    EXPECT_EQ(doc().SpinColorCount, 16);
    EXPECT_EQ(doc().PaletteTable, table);
    EXPECT_EQ(RasterCounts::liveMasks(), masks);
    EXPECT_TRUE(*doc().SpinColorLayers[9] == layer9);
    // Cancel still resets Begin and End, from 3 and 5 to the whole strip.
    EXPECT_EQ(doc().BeginIndex, 0);
    EXPECT_EQ(doc().EndIndex, 15);

    // The next opening starts from the document again.
    bool reopened = false;
    QTimer::singleShot(0, form2.get(), [&] {
        // The blue bar must again show the document's colour 0, not the 3 set before the cancel.
        reopened = f().SpinEdit1->value() == 16 && f().work().WorkCount == 16 && f().BScroll1->value() == int(table[0] >> 16);
        f().reject();
    });
    doubleClickStrip();
    EXPECT_TRUE(reopened);
}

TEST_F(PaletteDialog, AChangeHandedBackIsAnUnsavedChange)
{
    // Open asks before it loads another picture exactly when OK changed the count or a colour.
    struct Case {
        const char* what;
        std::function<void(TForm2&)> edit;
        bool ok;
        bool changed;
    };
    const Case cases[] = {
        {"OK after changing the count", [](TForm2& d) { d.SpinEdit1->setValue(12); }, true, true},
        {"OK after changing a colour", [](TForm2& d) { d.GScroll1->setValue(d.GScroll1->value() ^ 1); }, true, true},
        {"OK after changing nothing", [](TForm2&) {}, true, false},
        {"OK after changing the count and back",
         [](TForm2& d) { d.SpinEdit1->setValue(12), d.SpinEdit1->setValue(16); }, true, false},
        {"Cancel after changes", [](TForm2& d) { d.SpinEdit1->setValue(12), d.RScroll1->setValue(3); }, false, false},
    };
    const QString other = plainPicture(QStringLiteral("other.bmp"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openColoring(16);
        // The lambda takes the case by reference; it runs within this iteration, while c is alive.
        QTimer::singleShot(0, form2.get(), [&] {
            c.edit(f());
            if (c.ok)
                QTest::mouseClick(f().Button1, Qt::LeftButton);
            else
                f().reject();
        });
        doubleClickStrip();
        EXPECT_EQ(doc().PictureChanged, c.changed);

        const std::size_t boxes = dialogs->shown.size();
        dialogs->openAnswers = {other};
        dialogs->confirmAnswers = {QMessageBox::Cancel};
        // With a change, Open asks first and the Cancel answer keeps spin16.bmp; without one,
        // other.bmp loads with no box shown.
        controls().Open1->trigger();
        EXPECT_EQ(dialogs->shown.size(), boxes + (c.changed ? 1 : 0));
        EXPECT_EQ(fileNamePart(doc().FileName), c.changed ? QStringLiteral("spin16.bmp") : QStringLiteral("other.bmp"));
    }
}

TEST_F(PaletteDialog, NoDocumentNoDialog)
{
    bool opened = false;
    QTimer::singleShot(0, form2.get(), [&] {
        opened = form2->isVisible();
        if (opened) form2->reject();
    });
    doubleClickStrip();
    // Lets the queued timer run even though no dialog loop was started.
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);
}

TEST_F(PaletteDialog, EditMenuOpensItOnTheBeginColourWhereTheStripIs)
{
    QAction* menu = controls().PaletteEditAction;
    EXPECT_FALSE(menu->isEnabled()) << "no picture";
    EXPECT_TRUE(controls().EditMenu->actions().contains(menu));
    EXPECT_EQ(menu->text(), QStringLiteral("&Palette Edit..."));
    openColoring(20);
    EXPECT_TRUE(menu->isEnabled());
    controls().PageControl1->setCurrentIndex(0);
    EXPECT_FALSE(menu->isEnabled()) << "the setup page has no strip";
    controls().PageControl1->setCurrentIndex(1);
    ASSERT_TRUE(menu->isEnabled());

    // Begin on colour 7 by a click on the strip, End on 12 by a right click.
    const int cell = controls().PaletteImage->width() / 20;
    QTest::mouseClick(controls().PaletteImage, Qt::LeftButton, {}, QPoint(7 * cell + 2, 10));
    QTest::mouseClick(controls().PaletteImage, Qt::RightButton, {}, QPoint(12 * cell + 2, 10));
    ASSERT_EQ(doc().BeginIndex, 7);
    ASSERT_EQ(doc().EndIndex, 12);
    int first = -1, last = -1;
    QString title;
    QTimer::singleShot(0, form2.get(), [&] {
        first = f().work().FirstIndex;
        last = f().work().LastIndex;
        title = f().GroupBox1->title();
        f().reject();
    });
    menu->trigger();
    // The menu selects Begin alone, not the run from Begin to End.
    EXPECT_EQ(first, 7);
    EXPECT_EQ(last, 7);
    EXPECT_EQ(title, QStringLiteral("Color 7"));
    // Begin and End stay where the user put them.
    EXPECT_EQ(doc().BeginIndex, 7);
    EXPECT_EQ(doc().EndIndex, 12);

    // OK with fewer colours than End: Begin and End stay on the strip.
    QTimer::singleShot(0, form2.get(), [&] {
        f().SpinEdit1->setValue(10);
        f().Button1->click();
    });
    menu->trigger();
    EXPECT_EQ(doc().SpinColorCount, 10);
    EXPECT_EQ(doc().BeginIndex, 7);
    // With 10 colours End falls back from 12 to 9, the last cell, and Begin keeps 7.
    EXPECT_EQ(doc().EndIndex, 9);

    // The double click keeps its own way: colour 0, and Begin and End over the whole strip.
    QTimer::singleShot(0, form2.get(), [&] {
        first = f().work().FirstIndex;
        f().reject();
    });
    doubleClickStrip();
    EXPECT_EQ(first, 0);
    // The double click selects colour 0 and spreads Begin and End over the whole strip of 10.
    EXPECT_EQ(doc().BeginIndex, 0);
    EXPECT_EQ(doc().EndIndex, 9);
}
