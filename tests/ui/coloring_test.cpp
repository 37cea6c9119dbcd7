#include "support/ui_fixture.h"

#include <QLabel>
#include <QProgressBar>
#include <QTabWidget>
#include <QTest>

using namespace rv;
using namespace rv::test;

// Reaches the colouring tools' entry points, which the pointer handling calls.
class ColoringWindowAccess {
public:
    static void press(TForm1& form) { form.ColoringPress(); }
    static void move(TForm1& form) { form.ColoringMove(); }
    static void release(TForm1& form) { form.ColoringRelease(); }
};

namespace {

// Counts the times a widget is shown.
class ShowCounter : public QObject {
public:
    int shown = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show) ++shown;
        return false;
    }
};

class ColoringWindow : public MainWindowTest {
protected:
    // A spin bitmap of n colours: the left half (x < 160) is spin area in stripes of 10 columns,
    // colour (x / 10) mod n; the right half ordinary pixels.
    void openSpin(int n)
    {
        const QString path = put(QStringLiteral("spin%1.bmp").arg(n), makeSpinBmp(n, 200, [n](int x, int y) {
                                     return std::uint8_t(x < 160 ? 256 - n + (x / 10) % n : (x + y) % (256 - n));
                                 }));
        form1->LoadPicture(path);
        ASSERT_EQ(doc().FileName, path);
    }
    void showColoringPage() { form1->PageControl1->setCurrentIndex(1); }

    QRgb stripOnScreen(int x) { return form1->PaletteImage->grab().toImage().pixel(x, 12); }
    static QRgb rgb(ColorValue c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
    QColor labelColor(QLabel* label) { return label->palette().color(QPalette::WindowText); }
};

}  // namespace

TEST_F(ColoringWindow, StripAndGridShowTheDocumentsColours)
{
    openSpin(20);
    // Setup page: the strip 240 wide, no frames; the grid shows the picture's palette.
    EXPECT_EQ(form1->PaletteImage->size(), QSize(240, 25));
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(stripOnScreen(12 * i), rgb(doc().spinColor(i))) << i;
        EXPECT_EQ(stripOnScreen(12 * i + 11), rgb(doc().spinColor(i))) << i;
    }
    const QImage grid = form1->BMPPalette->grab().toImage();
    EXPECT_EQ(grid.pixel(5, 5), rgb(testPalette()[33]));
    EXPECT_EQ(grid.pixel(159, 39), rgb(testPalette()[255]));

    // Colouring page: Begin 0 and End 19 framed, with their swatches, numbers and letters.
    showColoringPage();
    EXPECT_EQ(stripOnScreen(0), qRgb(255, 255, 255));
    EXPECT_EQ(stripOnScreen(1), rgb(doc().spinColor(0)));
    EXPECT_EQ(stripOnScreen(12 * 19 + 11), qRgb(255, 255, 255));
    EXPECT_EQ(stripOnScreen(12 * 5), rgb(doc().spinColor(5)));
    EXPECT_EQ(form1->FGPanel->color(), doc().spinColor(0));
    EXPECT_EQ(form1->BGPanel->color(), doc().spinColor(19));
    EXPECT_EQ(form1->BIdxLabel->text(), QStringLiteral("0"));
    EXPECT_EQ(form1->EIdxLabel->text(), QStringLiteral("19"));
    EXPECT_EQ(form1->BLabel->pos(), QPoint(57, 40));
    EXPECT_EQ(form1->ELabel->pos(), QPoint(12 * 19 + 57, 40));
    EXPECT_EQ(form1->ELabel->text(), QStringLiteral("E"));

    // Back on the setup page the frames go.
    form1->PageControl1->setCurrentIndex(0);
    EXPECT_EQ(stripOnScreen(0), rgb(doc().spinColor(0)));
}

TEST_F(ColoringWindow, SwatchLabelsTurnBlackFromBrightness128)
{
    openSpin(16);
    showColoringPage();
    struct Case {
        ColorValue color;
        QColor label;
    };
    for (const Case c : {Case{0x808080, Qt::black}, {0x80807F, Qt::white}, {0xFFFFFF, Qt::black}, {0x000000, Qt::white}}) {
        doc().PaletteTable[0] = doc().PaletteTable[15] = c.color;
        form1->DrawPalettes();
        EXPECT_EQ(labelColor(form1->BIdxLabel), c.label) << std::hex << c.color;
        EXPECT_EQ(labelColor(form1->EIdxLabel), c.label) << std::hex << c.color;
    }
}

TEST_F(ColoringWindow, ReleasesOnTheStripPickBeginAndEnd)
{
    openSpin(16);
    showColoringPage();
    QWidget* strip = form1->PaletteImage;
    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(37, 12));
    EXPECT_EQ(doc().BeginIndex, 2);
    EXPECT_EQ(form1->BLabel->x(), 89);
    EXPECT_EQ(form1->FGPanel->color(), doc().spinColor(2));
    QTest::mouseClick(strip, Qt::RightButton, {}, QPoint(200, 3));
    EXPECT_EQ(doc().EndIndex, 12);
    EXPECT_EQ(form1->ELabel->x(), 16 * 12 + 57);
    EXPECT_EQ(form1->EIdxLabel->text(), QStringLiteral("12"));
    // The middle button picks nothing.
    QTest::mouseClick(strip, Qt::MiddleButton, {}, QPoint(100, 20));
    EXPECT_EQ(doc().BeginIndex, 2);
    EXPECT_EQ(doc().EndIndex, 12);
    // Only the column counts: a release below the strip picks the cell above it.
    QTest::mousePress(strip, Qt::RightButton, {}, QPoint(130, 10));
    QTest::mouseRelease(strip, Qt::RightButton, {}, QPoint(40, 60));
    EXPECT_EQ(doc().EndIndex, 2);
    EXPECT_EQ(form1->ELabel->text(), QStringLiteral("X"));
    EXPECT_EQ(form1->ELabel->x(), form1->BLabel->x());
    EXPECT_EQ(form1->BGPanel->color(), form1->FGPanel->color());
    EXPECT_EQ(stripOnScreen(32), qRgb(255, 255, 255));
    EXPECT_EQ(stripOnScreen(33), rgb(doc().spinColor(2)));
}

TEST_F(ColoringWindow, ReleasesBesideTheStripAreIgnored)
{
    openSpin(20);
    showColoringPage();
    QWidget* strip = form1->PaletteImage;
    for (int x : {245, 240, -1, -30}) {
        QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(100, 12));
        QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(x, 12));
        EXPECT_EQ(doc().BeginIndex, 0) << x;
        EXPECT_EQ(form1->BLabel->x(), 57) << x;
    }
}

TEST_F(ColoringWindow, WithoutADocumentTheStripDoesNothing)
{
    form1->DrawPalettes();
    EXPECT_EQ(form1->PaletteImage->image(), nullptr);
    EXPECT_EQ(form1->PaletteImage->width(), 256);
    QTest::mouseClick(form1->PaletteImage, Qt::RightButton, {}, QPoint(10, 12));
    EXPECT_EQ(doc().EndIndex, 15);
}

TEST_F(ColoringWindow, ColourPickerTakesTheColourNamesItAndShowsIt)
{
    openSpin(16);
    showColoringPage();
    form1->CB[5]->click();
    ASSERT_EQ(doc().ToolCode, 15u);
    doc().PointerX = 55;  // stripe 5
    doc().PointerY = 30;
    doc().RightButtonDown = true;
    ColoringWindowAccess::release(*form1);
    EXPECT_EQ(doc().EndIndex, 5);
    EXPECT_EQ(form1->showImageHint(), QStringLiteral("|Color index 5 has been picked."));
    EXPECT_EQ(form1->ELabel->x(), 16 * 5 + 57);
    EXPECT_EQ(form1->BGPanel->color(), doc().spinColor(5));

    // A conflict, or no colour at all, changes nothing and says nothing.
    form1->setShowImageHint(QString());
    doc().SpinColorLayers[7]->setPixel(55, 30, true);
    doc().RightButtonDown = false;
    doc().LeftButtonDown = true;
    ColoringWindowAccess::release(*form1);
    doc().PointerX = 200;
    ColoringWindowAccess::release(*form1);
    EXPECT_EQ(doc().BeginIndex, 0);
    EXPECT_EQ(form1->showImageHint(), QString());
}

TEST_F(ColoringWindow, LineGradateShowsProgressWhilePainting)
{
    openSpin(16);
    showColoringPage();
    ASSERT_EQ(doc().ToolCode, 10u);
    ShowCounter counter;
    form1->ProgressBar1->installEventFilter(&counter);
    doc().BeginIndex = 0;
    doc().EndIndex = 3;
    doc().AnchorX = 10;
    doc().AnchorY = 50;
    doc().DragEndX = 110;
    doc().DragEndY = 50;
    doc().LeftButtonDown = true;
    ColoringWindowAccess::release(*form1);
    EXPECT_EQ(counter.shown, 1);
    EXPECT_FALSE(form1->ProgressBar1->isVisible());
    // Painted up to the spin area's edge at 159; beyond it nothing.
    for (auto [x, color] : {std::pair{20, 0}, {40, 1}, {70, 2}, {100, 3}}) {
        EXPECT_TRUE(doc().SpinColorLayers[color]->isWhite(x, 50)) << x;
        EXPECT_EQ(doc().SpinFrames[0]->pixel(x, 50), doc().spinColor(color)) << x;
    }
    EXPECT_TRUE(doc().SpinColorLayers[4]->isWhite(40, 60));
}

TEST_F(ColoringWindow, BrushPaintsTheViewWhileHeldAndTheLayerAtRelease)
{
    openSpin(16);
    showColoringPage();
    form1->CB[4]->click();
    ASSERT_EQ(doc().ToolCode, 14u);
    ASSERT_EQ(doc().ToolSize, 6);
    doc().BeginIndex = 9;
    doc().LeftButtonDown = true;
    doc().PointerX = 150;
    doc().PointerY = 100;
    ColoringWindowAccess::press(*form1);
    doc().PointerX = 180;
    ColoringWindowAccess::move(*form1);
    for (int x : {150, 159, 165, 180}) EXPECT_EQ(form1->viewRaster().pixel(x, 100), doc().spinColor(9)) << x;
    ColoringWindowAccess::release(*form1);
    EXPECT_TRUE(doc().SpinColorLayers[9]->isWhite(150, 100));
    EXPECT_FALSE(doc().SpinColorLayers[15]->isWhite(150, 100));
    EXPECT_FALSE(doc().SpinColorLayers[9]->isWhite(165, 100));
}
