#include "raster/shapes.h"
#include "support/picture_fixture.h"

#include <QLabel>
#include <QProgressBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <vector>

using namespace rv;
using namespace rv::test;

namespace {

// A spin bitmap of n colours: the left half (x < 160) is spin area in stripes of 10 columns,
// colour (x / 10) mod n; the right half ordinary pixels.
QByteArray stripedSpinBmp(int n)
{
    return makeSpinBmp(n, 200, [n](int x, int y) {
        return std::uint8_t(x < 160 ? 256 - n + (x / 10) % n : (x + y) % (256 - n));
    });
}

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
        const QString path = put(QStringLiteral("spin%1.bmp").arg(n), stripedSpinBmp(n));
        form1->openPicture(path);
        ASSERT_EQ(doc().FileName, path);
    }
    void showColoringPage() { controls().PageControl1->setCurrentIndex(1); }

    QRgb stripOnScreen(int x) { return controls().PaletteImage->grab().toImage().pixel(x, 12); }
    static QRgb rgb(ColorValue c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
    QColor labelColor(QLabel* label) { return label->palette().color(QPalette::WindowText); }
};

}  // namespace

TEST_F(ColoringWindow, StripAndGridShowTheDocumentsColours)
{
    openSpin(20);
    // Setup page: the strip 240 wide, no frames; the grid shows the picture's palette.
    EXPECT_EQ(controls().PaletteImage->size(), QSize(240, 25));
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(stripOnScreen(12 * i), rgb(doc().spinColor(i))) << i;
        EXPECT_EQ(stripOnScreen(12 * i + 11), rgb(doc().spinColor(i))) << i;
    }
    const QImage grid = controls().BMPPalette->grab().toImage();
    EXPECT_EQ(grid.pixel(5, 5), rgb(testPalette()[33]));
    EXPECT_EQ(grid.pixel(159, 39), rgb(testPalette()[255]));

    // Colouring page: Begin 0 and End 19 framed, with their swatches, numbers and letters.
    showColoringPage();
    EXPECT_EQ(stripOnScreen(0), qRgb(255, 255, 255));
    EXPECT_EQ(stripOnScreen(1), rgb(doc().spinColor(0)));
    EXPECT_EQ(stripOnScreen(12 * 19 + 11), qRgb(255, 255, 255));
    EXPECT_EQ(stripOnScreen(12 * 5), rgb(doc().spinColor(5)));
    EXPECT_EQ(controls().FGPanel->color(), doc().spinColor(0));
    EXPECT_EQ(controls().BGPanel->color(), doc().spinColor(19));
    EXPECT_EQ(controls().BIdxLabel->text(), QStringLiteral("0"));
    EXPECT_EQ(controls().EIdxLabel->text(), QStringLiteral("19"));
    EXPECT_EQ(controls().BLabel->pos(), QPoint(57, 40));
    EXPECT_EQ(controls().ELabel->pos(), QPoint(12 * 19 + 57, 40));
    EXPECT_EQ(controls().ELabel->text(), QStringLiteral("E"));

    // Back on the setup page the frames go.
    controls().PageControl1->setCurrentIndex(0);
    EXPECT_EQ(stripOnScreen(0), rgb(doc().spinColor(0)));
}

TEST_F(ColoringWindow, SwatchLabelsTurnBlackFromBrightness128)
{
    struct Case {
        ColorValue color;
        QColor label;
    };
    for (const Case c : {Case{0x808080, Qt::black}, {0x80807F, Qt::white}, {0xFFFFFF, Qt::black}, {0x000000, Qt::white}}) {
        // A picture whose spin colours 0 and 15, Begin and End, are c.color.
        BmpLayout layout;
        layout.clrImportant = 240;
        layout.palette = testPalette();
        layout.palette[240] = layout.palette[255] = c.color;
        layout.pixel = [](int x, int row) { return std::uint8_t(x < 160 ? 240 + (x / 10) % 16 : (x + row) % 240); };
        form1->openPicture(put(QStringLiteral("swatch.bmp"), makeBmp(layout)));
        showColoringPage();
        ASSERT_EQ(doc().spinColor(0), c.color);
        ASSERT_EQ(doc().spinColor(15), c.color);
        EXPECT_EQ(labelColor(controls().BIdxLabel), c.label) << std::hex << c.color;
        EXPECT_EQ(labelColor(controls().EIdxLabel), c.label) << std::hex << c.color;
    }
}

TEST_F(ColoringWindow, ReleasesOnTheStripPickBeginAndEnd)
{
    openSpin(16);
    showColoringPage();
    QWidget* strip = controls().PaletteImage;
    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(37, 12));
    EXPECT_EQ(doc().BeginIndex, 2);
    EXPECT_EQ(controls().BLabel->x(), 89);
    EXPECT_EQ(controls().FGPanel->color(), doc().spinColor(2));
    QTest::mouseClick(strip, Qt::RightButton, {}, QPoint(200, 3));
    EXPECT_EQ(doc().EndIndex, 12);
    EXPECT_EQ(controls().ELabel->x(), 16 * 12 + 57);
    EXPECT_EQ(controls().EIdxLabel->text(), QStringLiteral("12"));
    // The middle button picks nothing.
    QTest::mouseClick(strip, Qt::MiddleButton, {}, QPoint(100, 20));
    EXPECT_EQ(doc().BeginIndex, 2);
    EXPECT_EQ(doc().EndIndex, 12);
    // Only the column counts: a release below the strip picks the cell above it.
    QTest::mousePress(strip, Qt::RightButton, {}, QPoint(130, 10));
    QTest::mouseRelease(strip, Qt::RightButton, {}, QPoint(40, 60));
    EXPECT_EQ(doc().EndIndex, 2);
    EXPECT_EQ(controls().ELabel->text(), QStringLiteral("X"));
    EXPECT_EQ(controls().ELabel->x(), controls().BLabel->x());
    EXPECT_EQ(controls().BGPanel->color(), controls().FGPanel->color());
    EXPECT_EQ(stripOnScreen(32), qRgb(255, 255, 255));
    EXPECT_EQ(stripOnScreen(33), rgb(doc().spinColor(2)));
}

TEST_F(ColoringWindow, OnlyTheLeftButtonsDoubleClickOpensPaletteEdit)
{
    openSpin(16);
    showColoringPage();
    struct Case {
        Qt::MouseButton button;
        bool opens;
        int begin, end; // after the double click on colour 9, from Begin 3 and End 5
    };
    // Palette Edit, closed, leaves Begin 0 and End the last colour; the last release then picks Begin.
    const Case cases[] = {
        {Qt::LeftButton, true, 9, 15}, {Qt::RightButton, false, 3, 9}, {Qt::MiddleButton, false, 3, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        chooseBeginEnd(3, 5);
        bool opened = false;
        QTimer::singleShot(0, form2.get(), [&] {
            opened = form2->isVisible();
            if (opened) form2->reject();
        });
        const QPoint colour9(16 * 9 + 8, 12);
        QTest::mousePress(controls().PaletteImage, c.button, {}, colour9);
        QTest::mouseRelease(controls().PaletteImage, c.button, {}, colour9);
        QTest::mouseDClick(controls().PaletteImage, c.button, {}, colour9);
        QTest::mouseRelease(controls().PaletteImage, c.button, {}, colour9);
        QCoreApplication::processEvents(); // the timer runs here when no dialog ran it
        EXPECT_EQ(opened, c.opens);
        EXPECT_EQ(doc().BeginIndex, c.begin);
        EXPECT_EQ(doc().EndIndex, c.end);
    }
}

TEST_F(ColoringWindow, ReleasesBesideTheStripAreIgnored)
{
    openSpin(20);
    showColoringPage();
    QWidget* strip = controls().PaletteImage;
    for (int x : {245, 240, -1, -30}) {
        QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(100, 12));
        QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(x, 12));
        EXPECT_EQ(doc().BeginIndex, 0) << x;
        EXPECT_EQ(controls().BLabel->x(), 57) << x;
    }
}

TEST_F(ColoringWindow, WithoutADocumentTheStripDoesNothing)
{
    showColoringPage(); // the palettes are drawn afresh, and the page needs a picture
    EXPECT_EQ(controls().PageControl1->currentIndex(), 0);
    EXPECT_EQ(controls().PaletteImage->image(), nullptr);
    EXPECT_EQ(controls().PaletteImage->width(), 256);
    QTest::mouseClick(controls().PaletteImage, Qt::RightButton, {}, QPoint(10, 12));
    EXPECT_EQ(doc().EndIndex, 15);
}


namespace {

constexpr int kNone = -1, kSeveral = -2;

// The colouring page over the 16-colour striped picture, used through real mouse events.
class ColoringTools : public PictureTest {
protected:
    void SetUp() override
    {
        PictureTest::SetUp();
        form1->openPicture(put(QStringLiteral("spin16.bmp"), stripedSpinBmp(16)));
        ASSERT_TRUE(doc().loaded());
        controls().PageControl1->setCurrentIndex(1);
    }
    // Begin and End clicked on the palette strip, 16 pixels a colour.
    void chooseColors(int begin, int end)
    {
        QTest::mouseClick(controls().PaletteImage, Qt::LeftButton, {}, QPoint(16 * begin + 8, 12));
        QTest::mouseClick(controls().PaletteImage, Qt::RightButton, {}, QPoint(16 * end + 8, 12));
        ASSERT_EQ(doc().BeginIndex, begin);
        ASSERT_EQ(doc().EndIndex, end);
    }
    // Every pixel's colour as the layers hold it: k, kNone or kSeveral.
    std::vector<int> colorMap()
    {
        std::vector<int> map(kPixelCount, kNone);
        for (int k = 0; k < doc().SpinColorCount; ++k)
            for (int i = 0; i < kPixelCount; ++i)
                if (doc().SpinColorLayers[k]->isWhite(i % kPictureWidth, i / kPictureWidth))
                    map[i] = map[i] == kNone ? k : kSeveral;
        return map;
    }
    // The colours as loaded: stripes of 10 columns in the spin area, x < 160.
    static std::vector<int> stripes()
    {
        std::vector<int> map(kPixelCount, kNone);
        for (int i = 0; i < kPixelCount; ++i)
            if (i % kPictureWidth < 160) map[i] = i % kPictureWidth / 10;
        return map;
    }
    // Colour k over the pixels white in the mask, inside the spin area.
    static void paint(std::vector<int>& map, const MaskBitmap& mask, int k)
    {
        for (int i = 0; i < kPixelCount; ++i)
            if (i % kPictureWidth < 160 && mask.isWhite(i % kPictureWidth, i / kPictureWidth)) map[i] = k;
    }
    // The first pixels where two maps differ, or nothing.
    static std::string differences(const std::vector<int>& actual, const std::vector<int>& expected)
    {
        std::string out;
        int count = 0;
        for (int i = 0; i < kPixelCount; ++i)
            if (actual[i] != expected[i] && count++ < 6)
                out += "(" + std::to_string(i % kPictureWidth) + "," + std::to_string(i / kPictureWidth) + ") is " +
                       std::to_string(actual[i]) + " not " + std::to_string(expected[i]) + "; ";
        return count ? std::to_string(count) + " pixels differ: " + out : std::string();
    }
};

}  // namespace

TEST_F(ColoringTools, ALineGradateDragLaysItsBandsPixelExactWithProgress)
{
    chooseColors(0, 3);
    useTool(0);  // Line gradate, size 6
    ASSERT_EQ(std::uint32_t(doc().ToolCode), 10u);
    ASSERT_EQ(doc().ToolSize, 6);
    ShowCounter counter;
    controls().ProgressBar1->installEventFilter(&counter);
    press(QPoint(10, 50));
    drag(QPoint(60, 57));
    drag(QPoint(110, 50));
    release(QPoint(110, 50));
    EXPECT_EQ(counter.shown, 1);
    EXPECT_FALSE(controls().ProgressBar1->isVisible());

    // Colour k over columns 10 + 25k to 35 + 25k, rows 47 to 53; a shared column takes the higher.
    std::vector<int> expected = stripes();
    for (int k = 0; k < 4; ++k)
        for (int y = 47; y <= 53; ++y)
            for (int x = 10 + 25 * k; x <= 35 + 25 * k; ++x) expected[y * kPictureWidth + x] = k;
    EXPECT_EQ(differences(colorMap(), expected), "");
    EXPECT_EQ(doc().PreviewFrame->pixel(40, 50), doc().spinColor(1));
    EXPECT_TRUE(form1->viewRaster() == composed());
}

TEST_F(ColoringTools, ACircularGradateDragPutsBeginInTheMiddleAndEndOutside)
{
    chooseColors(0, 2);
    useTool(2);
    ASSERT_EQ(std::uint32_t(doc().ToolCode), 12u);
    press(QPoint(100, 50));
    drag(QPoint(140, 70));
    drag(QPoint(160, 110));
    release(QPoint(160, 110));

    // The boxes shrink by a sixth of the box on every side, from End's outside to Begin's middle.
    std::vector<int> expected = stripes();
    for (auto [inset, k] : {std::pair{0, 2}, {10, 1}, {20, 0}}) {
        MaskBitmap ellipse;
        ellipse.fill(false);
        drawFilledEllipse(ellipse, true, QPoint(100 + inset, 50 + inset), QPoint(160 - inset, 110 - inset));
        paint(expected, ellipse, k);
    }
    EXPECT_EQ(differences(colorMap(), expected), "");
    EXPECT_EQ(colorMap()[80 * kPictureWidth + 130], 0);
    EXPECT_EQ(colorMap()[80 * kPictureWidth + 115], 1);
    EXPECT_EQ(colorMap()[80 * kPictureWidth + 103], 2);
    EXPECT_TRUE(form1->viewRaster() == composed());
}

TEST_F(ColoringTools, ARightBrushStrokeAcrossTheEdgePaintsEndOnlyInsideTheSpinArea)
{
    chooseColors(9, 12);
    useTool(4);  // Brush, size 6
    ASSERT_EQ(std::uint32_t(doc().ToolCode), 14u);
    press(QPoint(150, 100), Qt::RightButton);
    drag(QPoint(180, 100));
    // While the button is held the view shows End's colour along the whole stroke.
    for (int x : {150, 159, 165, 180}) EXPECT_EQ(form1->viewRaster().pixel(x, 100), doc().spinColor(12)) << x;
    release(QPoint(180, 100), Qt::RightButton);

    MaskBitmap stroke;
    stroke.fill(false);
    drawDisc(stroke, true, QPoint(150, 100), 6);
    drawSegment(stroke, true, QPoint(150, 100), QPoint(180, 100), 6);
    std::vector<int> expected = stripes();
    paint(expected, stroke, 12);
    EXPECT_EQ(differences(colorMap(), expected), "");
    EXPECT_EQ(colorMap()[100 * kPictureWidth + 159], 12);
    EXPECT_EQ(colorMap()[100 * kPictureWidth + 165], kNone);
    EXPECT_TRUE(form1->viewRaster() == composed());
}

TEST_F(ColoringTools, APickTakesTheColourUnderThePointerAndSaysSo)
{
    useTool(5);
    ASSERT_EQ(std::uint32_t(doc().ToolCode), 15u);
    QTest::mouseMove(picture(), QPoint(55, 30));  // stripe 5
    EXPECT_TRUE(form1->showImageHint().endsWith(QStringLiteral("   Spin color number 5")));
    click(QPoint(55, 30), Qt::RightButton);
    EXPECT_EQ(doc().EndIndex, 5);
    EXPECT_EQ(form1->showImageHint(), QStringLiteral("|Color index 5 has been picked."));
    EXPECT_EQ(controls().HintPanel->text(), QStringLiteral("Color index 5 has been picked."));
    EXPECT_EQ(controls().ELabel->x(), 16 * 5 + 57);
    EXPECT_EQ(controls().BGPanel->color(), doc().spinColor(5));

    // A pixel of two colours, or of none, picks nothing and says nothing of a pick.
    doc().SpinColorLayers[7]->setPixel(55, 30, true);
    for (QPoint at : {QPoint(55, 30), QPoint(200, 30)}) {
        QTest::mouseMove(picture(), at + QPoint(0, 1));
        QTest::mouseMove(picture(), at);  // the readout replaces the last pick's message
        click(at, Qt::LeftButton);
        EXPECT_EQ(doc().BeginIndex, 0) << at.x();
        EXPECT_FALSE(form1->showImageHint().contains(QStringLiteral("picked"))) << at.x();
    }
}
