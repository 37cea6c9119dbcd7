/*
 * Drives the main window through its two pages, its tool buttons, view toggles, zoom steps, hints
 * and owner-drawn lists as a user would, then checks the document's fields, the rendered view
 * raster and the grabbed widget pixels. Each test loads one bitmap built from knownPixel, and
 * pictureAt, spinColor and inDisc derive their expectations from that same function, so every
 * expected colour follows from the file's content. Page switches go through a click on the tab bar
 * rather than setCurrentIndex, so the window may refuse them as it would refuse the user.
 * Status-bar hints are read after a real pointer move.
 */
#include "document/color_layers.h"
#include "support/ui_fixture.h"
#include "workspace/zoom.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace rv;
using namespace rv::test;

// Readable failure messages.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Sixteen spin colours in the palette's last entries: kFirstSpin is 256 - 16 = 240, so spin
// indices run from 240 to 255.
constexpr int kN = 16;
constexpr int kFirstSpin = 256 - kN;

// A spin bitmap: a disc of spin pixels round (160, 100) in colour bands (x / 8) mod 16, the rest
// ordinary pixels (x + 2y) mod 200.
std::uint8_t knownPixel(int x, int y)
{
    // Strictly inside radius 50: (160, 100) is in the disc, while (210, 100), exactly 50 away, is
    // not.
    const bool disc = (x - 160) * (x - 160) + (y - 100) * (y - 100) < 50 * 50;
    // Example: (160, 100) gives 240 + (160 / 8) % 16 = 240 + 4, band 4. Ordinary indices are taken
    // mod 200 and so stay below 200, never reaching the spin range.
    return disc ? std::uint8_t(kFirstSpin + (x / 8) % kN) : std::uint8_t((x + 2 * y) % 200);
}
// Expected colour of any pixel as stored in the file, looked up in the same test palette the
// bitmap was written with.
ColorValue pictureAt(int x, int y) { return testPalette()[knownPixel(x, y)]; }
// Colour of spin layer k, which is palette entry 240 + k.
ColorValue spinColor(int k) { return testPalette()[kFirstSpin + k]; }
// Index alone tells disc from picture, because ordinary pixels never reach 240.
bool inDisc(int x, int y) { return knownPixel(x, y) >= kFirstSpin; }

// Fixture with helpers that act through the window's own input paths rather than setting fields
// directly.
class Modes : public MainWindowTest {
protected:
    // Writes the bitmap to a file and opens it through the window. A second call reloads the same
    // file, which LoadingAfterZoomingStartsAgainAt100 relies on.
    void load()
    {
        form1->openPicture(put(QStringLiteral("spin.bmp"), makeSpinBmp(kN, 200, knownPixel)));
        ASSERT_TRUE(doc().loaded());
    }
    // Clicks the tab itself so that the window can refuse the switch: without a picture it stays
    // on page 0.
    void showPage(int page)
    {
        QTest::mouseClick(controls().PageControl1->tabBar(), Qt::LeftButton, {}, tabCentre(page));
    }
    QPoint tabCentre(int page) const { return controls().PageControl1->tabBar()->tabRect(page).center(); }
    // Moves the pointer (with no button held) to a point of w, as the user does.
    void hover(QWidget* w, QPoint at = QPoint(-1, -1))
    {
        // (-1, -1) is the default meaning the widget's centre, so that exact point can never be
        // hovered explicitly.
        QTest::mouseMove(w, at == QPoint(-1, -1) ? w->rect().center() : at);
    }
    // The status panel that receives the part of a hint after its bar.
    QString panel2() const { return controls().HintPanel->text(); }
};

}  // namespace

TEST_F(Modes, ToolButtonsSetTheModeTheSizeListAndThePictureHint)
{
    struct Case {
        int page;
        int index;
        std::uint32_t code;
        bool sized;
        // Both pages share the list's row but map it differently: row r gives 2r + 1 on the setup
        // page (row 2 gives 5) and 2r + 6 on the colouring page (row 2 gives 10).
        int size;  // with size item 2
        // Expected picture hint; the text after the leading bar is what reaches the status panel.
        QString hint;
    };
    const Case cases[] = {
        {0, 0, 0, false, 5, QStringLiteral("|Left click to write text with spin color or right click for clear color.")},
        {0, 1, 1, false, 5, QStringLiteral("|Left click to fill area with color or right click to unfill.")},
        {0, 2, 2, true, 5, QStringLiteral("|Left click to spray spin color or right click to spray clear color.")},
        {0, 3, 3, true, 5, QStringLiteral("|Left click to draw spin color line or right click to draw clear color line.")},
        {0, 4, 4, true, 5, QStringLiteral("|Left click to draw spin color line or right click to draw clear color line.")},
        {1, 0, 10, true, 10, QStringLiteral("|Draw a line of graduate color.")},
        {1, 2, 12, false, 10, QStringLiteral("|Draw a gradate color circle.")},
        {1, 4, 14, true, 10,
         QStringLiteral("|Left click to paint \"Begin color\" in the spin area or right click to paint \"End color\"")},
        {1, 5, 15, false, 10, QString()},
    };
    load();
    // Row 2 is chosen once and stays selected through every page switch and tool click below.
    controls().SizeList->setCurrentRow(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        showPage(c.page);
        // Index selects one of the page's own buttons: the setup page's for page 0, the colouring
        // page's otherwise.
        QTest::mouseClick(c.page == 0 ? controls().SB[c.index] : controls().CB[c.index], Qt::LeftButton);
        EXPECT_EQ(doc().PageMode, std::uint32_t(c.page));
        EXPECT_EQ(doc().ToolIndex, std::uint32_t(c.index));
        EXPECT_EQ(std::uint32_t(doc().ToolCode), c.code);
        EXPECT_EQ(doc().ToolSize, c.size);
        EXPECT_EQ(controls().SizeList->isVisible(), c.sized);
        EXPECT_EQ(form1->showImageHint(), c.hint);
        // One button of the page is down.
        const auto& buttons = c.page == 0 ? std::vector<ui::SpeedButton*>(controls().SB.begin(), controls().SB.end())
                                          : std::vector<ui::SpeedButton*>(controls().CB.begin(), controls().CB.end());
        // Exactly one button of the current page is checked after each click.
        EXPECT_EQ(std::count_if(buttons.begin(), buttons.end(), [](auto* b) { return b->isChecked(); }), 1);
    }
    // The sizes of both pages, item by item.
    for (int item = 0; item < 5; ++item) {
        // A click on the item's own rectangle, so the list's mouse handling sets the size. The
        // last case left the colouring page shown, hence 2 * item + 6.
        QTest::mouseClick(controls().SizeList->viewport(), Qt::LeftButton, {},
                          controls().SizeList->visualItemRect(controls().SizeList->item(item)).center());
        EXPECT_EQ(doc().ToolSize, 2 * item + 6);
    }
    showPage(0);
    // Back on the setup page, row 4 is read with that page's mapping: 2 * 4 + 1 = 9.
    EXPECT_EQ(doc().ToolSize, 9);
}

TEST_F(Modes, WithoutADocumentOnlyTheToolIndexAndTheSizeListFollow)
{
    // Hidden first so that the visibility check proves the tool click showed the list again.
    controls().SizeList->hide();
    QTest::mouseClick(controls().SB[2], Qt::LeftButton);
    EXPECT_EQ(doc().ToolIndex, 2u);
    EXPECT_TRUE(controls().SizeList->isVisible());
    // With no document the code stays 0 and the picture gets no hint.
    EXPECT_EQ(std::uint32_t(doc().ToolCode), 0u);
    EXPECT_EQ(form1->showImageHint(), QString());

    showPage(1);
    // The tab click is refused without a picture, so both the widget and the document stay on page
    // 0.
    EXPECT_EQ(controls().PageControl1->currentIndex(), 0);
    EXPECT_EQ(doc().PageMode, 0u);
}

TEST_F(Modes, ThePagesSwitchThePlayButtonAndThePaletteControls)
{
    load();
    showPage(1);
    EXPECT_TRUE(controls().PlayB->isEnabled());
    EXPECT_EQ(ui::hintOf(controls().PlayB), QStringLiteral("Start/Stop palette spinning|Click to spin palette."));
    EXPECT_TRUE(controls().FGPanel->isEnabled());
    EXPECT_EQ(ui::hintOf(controls().FGPanel), QStringLiteral("Begin color|"));
    EXPECT_EQ(ui::hintOf(controls().BGPanel), QStringLiteral("End color|"));
    EXPECT_EQ(ui::hintOf(controls().PaletteImage),
              QStringLiteral(
                  "|Left click to select begin color, right click to select end color, double click to edit palette."));
    EXPECT_TRUE(controls().PaletteImage->isEnabled());
    for (QLabel* l : {controls().BLabel, controls().ELabel, controls().BIdxLabel, controls().EIdxLabel})
        EXPECT_TRUE(l->isVisible());

    // Spinning: Play builds a frame a tick.
    MainWindowDriver::click(controls().PlayB);
    for (int i = 0; i < 4; ++i)
        MainWindowDriver::tick(controls().Timer1);
    // More than one frame proves the ticks built frames, so the reset to 1 below is observable.
    ASSERT_GT(form1->spinAnimation().SpinFrameCount, 1);
    showPage(0);
    // Leaving the colouring page drops the built frames back to one and disables Play.
    EXPECT_EQ(form1->spinAnimation().SpinFrameCount, 1);
    EXPECT_FALSE(controls().PlayB->isEnabled());
    EXPECT_EQ(ui::hintOf(controls().PlayB),
              QStringLiteral("Start/Stop palette spinning|You can spin palette only in \"Coloring spin area\" mode."));
    EXPECT_FALSE(controls().FGPanel->isEnabled());
    // Both colour panels turn silver on the setup page.
    EXPECT_EQ(controls().FGPanel->color(), 0xC0C0C0u);
    EXPECT_EQ(controls().BGPanel->color(), 0xC0C0C0u);
    EXPECT_EQ(ui::hintOf(controls().FGPanel), QString());
    EXPECT_EQ(ui::hintOf(controls().PaletteImage), QString());
    EXPECT_FALSE(controls().PaletteImage->isEnabled());
    for (QLabel* l : {controls().BLabel, controls().ELabel, controls().BIdxLabel, controls().EIdxLabel})
        EXPECT_FALSE(l->isVisible());
}

TEST_F(Modes, EnteringTheColouringPageGivesNewSpinPixelsColourZero)
{
    load();
    // Marked after the load: (20, 20) is new; (160, 100) was in the file in band (160 / 8) mod 16 = 4.
    editPicture(QPoint(20, 20));
    // The edit marked (20, 20) into the spin area, although no colour layer holds it yet.
    ASSERT_TRUE(doc().SpinAreaLayer->isWhite(20, 20));
    showPage(1);
    EXPECT_TRUE(doc().SpinColorLayers[0]->isWhite(20, 20));
    EXPECT_TRUE(doc().SpinColorLayers[4]->isWhite(160, 100));
    // (160, 100) stays only in its band's layer 4; entering the page touches only pixels that no
    // layer held.
    EXPECT_FALSE(doc().SpinColorLayers[0]->isWhite(160, 100));
    EXPECT_EQ(form1->viewRaster().pixel(20, 20), spinColor(0));
    EXPECT_EQ(form1->viewRaster().pixel(160, 100), spinColor(4));
}

TEST_F(Modes, EnteringTheColouringPageCancelsPendingText)
{
    load();
    startPendingText();
    ASSERT_TRUE(form3->isVisible());
    showPage(1);
    EXPECT_FALSE(doc().TextPending);
    EXPECT_FALSE(form3->isVisible());
}

TEST_F(Modes, PendingTextKeepsThePlacingHintWhateverTheTool)
{
    load();
    startPendingText();
    for (int i : {1, 3, 0}) {
        QTest::mouseClick(controls().SB[i], Qt::LeftButton);
        EXPECT_EQ(form1->showImageHint(), QStringLiteral("|Click on image to set text position."));
    }
}

TEST_F(Modes, TheViewShowsWhatThePageAndTheTogglesSay)
{
    load();
    // A spin pixel that no colour layer holds: white on the colouring page until the page is entered.
    editPicture(QPoint(20, 20));
    ASSERT_TRUE(doc().SpinAreaLayer->isWhite(20, 20));
    // Spin-area pixels are shown in the spin-area colour on the setup page; item 2 of that list is
    // this green, which TheListsAreOwnerDrawn also finds in the closed box.
    const ColorValue green = 0x00FF00;
    // The spin toggle over a spin pixel wins: green on the setup page, otherwise the band colour
    // inside the disc and colour 0 for the newly marked (20, 20). Anything else shows the picture,
    // or black when the picture toggle is off.
    auto expected = [&](bool setup, bool picture, bool spin, int x, int y) -> ColorValue {
        if (spin && doc().SpinAreaLayer->isWhite(x, y)) {
            if (setup) return green;
            return inDisc(x, y) ? spinColor((x / 8) % kN) : spinColor(0);
        }
        return picture ? pictureAt(x, y) : kBlack;
    };
    // The loops run all setup cases first, so the colouring page is entered once, at the first
    // case with setup false.
    bool entered = false;
    for (const bool setup : {true, false})
        for (const bool picture : {true, false})
            for (const bool spin : {true, false}) {
                SCOPED_TRACE(testing::Message() << "setup " << setup << " picture " << picture << " spin " << spin);
                if (!setup && !entered) {
                    showPage(1);
                    entered = true;
                }
                // Toggles are clicked only when their state differs, so each combination is
                // reached from the previous one.
                if (controls().ViewBMPB->isChecked() != picture) QTest::mouseClick(controls().ViewBMPB, Qt::LeftButton);
                if (controls().ViewSpinB->isChecked() != spin) QTest::mouseClick(controls().ViewSpinB, Qt::LeftButton);
                // Every pixel of the 320 by 200 raster is checked; ASSERT stops at the first
                // mismatch, so a wrong frame reports one pixel, not 64000.
                for (int y = 0; y < 200; ++y)
                    for (int x = 0; x < 320; ++x)
                        ASSERT_EQ(form1->viewRaster().pixel(x, y), expected(setup, picture, spin, x, y)) << x << "," << y;
            }
}

TEST_F(Modes, TheSpinAreaColourListSetsTheColourAndRedraws)
{
    load();
    // The list's six items in order; item 2 is the green used above.
    const ColorValue colors[6] = {0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF};
    // Items out of order, so a change is not mistaken for a step to the next item.
    for (int item : {5, 0, 3}) {
        controls().SpinAreaCombo->setCurrentIndex(item);
        EXPECT_EQ(doc().SpinAreaColor, colors[item]);
        // (160, 100) is a spin pixel from the file, so on the setup page it shows the chosen area
        // colour at once.
        EXPECT_EQ(form1->viewRaster().pixel(160, 100), colors[item]);
    }
}

TEST_F(Modes, ZoomStepsThroughTheTableBothWays)
{
    load();
    // A load sets 100 %, the table's first step, where Zoom out has nothing to do.
    EXPECT_FALSE(controls().ZoutB->isEnabled());
    // Starts at step 1 because step 0 is where the load left the zoom.
    for (std::size_t i = 1; i < kZoomSteps.size(); ++i) {
        QTest::mouseClick(controls().ZinB, Qt::LeftButton);
        EXPECT_EQ(form1->zoomPercent(), kZoomSteps[i].percent);
        EXPECT_EQ(controls().ShowImage->size(), kZoomSteps[i].size);
        EXPECT_EQ(controls().ZoomPanel->text(), QStringLiteral("%1 %").arg(kZoomSteps[i].percent));
        EXPECT_TRUE(controls().ZoutB->isEnabled());
    }
    EXPECT_EQ(controls().ShowImage->size(), QSize(905, 565));
    EXPECT_FALSE(controls().ZinB->isEnabled());
    // A click sent to the disabled Zoom in at 800 must change nothing.
    MainWindowDriver::click(controls().ZinB); // at 800 nothing at all
    EXPECT_EQ(form1->zoomPercent(), 800);

    QTest::mouseClick(controls().ZoutB, Qt::LeftButton);
    EXPECT_EQ(form1->zoomPercent(), 700);
    EXPECT_EQ(controls().ShowImage->size(), QSize(864, 529));
    EXPECT_EQ(controls().ZoomPanel->text(), QStringLiteral("700 %"));
    EXPECT_TRUE(controls().ZinB->isEnabled());
    // Six more clicks take 700 down to 100, one table step each.
    for (int i = 0; i < 6; ++i)
        QTest::mouseClick(controls().ZoutB, Qt::LeftButton);
    EXPECT_EQ(form1->zoomPercent(), 100);
    EXPECT_EQ(controls().ShowImage->size(), QSize(320, 200));
    EXPECT_FALSE(controls().ZoutB->isEnabled());

    // At 100 Zoom out changes nothing, not even the status text.
    controls().ZoomPanel->setText(QStringLiteral("unchanged"));
    // Set the text beforehand so that any rewrite of the status text would show.
    MainWindowDriver::click(controls().ZoutB);
    EXPECT_EQ(controls().ZoomPanel->text(), QStringLiteral("unchanged"));
    EXPECT_EQ(form1->zoomPercent(), 100);
}

TEST_F(Modes, LoadingAfterZoomingStartsAgainAt100)
{
    load();
    QTest::mouseClick(controls().ZinB, Qt::LeftButton);
    QTest::mouseClick(controls().ZinB, Qt::LeftButton);
    load();
    EXPECT_EQ(controls().ZoomPanel->text(), QStringLiteral("100 %"));
    EXPECT_EQ(controls().ShowImage->size(), QSize(320, 200));
    // The button stays enabled after the reload, yet the click below still leaves the zoom at 100.
    EXPECT_TRUE(controls().ZoutB->isEnabled());
    QTest::mouseClick(controls().ZoutB, Qt::LeftButton);
    EXPECT_EQ(form1->zoomPercent(), 100);
    QTest::mouseClick(controls().ZinB, Qt::LeftButton);
    EXPECT_EQ(form1->zoomPercent(), 200);
    EXPECT_EQ(controls().ZoomPanel->text(), QStringLiteral("200 %"));
}

TEST_F(Modes, ThePictureIsPaintedPixelExactAtEveryZoomAndScrolls)
{
    load();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form1.get()));
    for (std::size_t i = 0; i < kZoomSteps.size(); ++i) {
        if (i > 0) QTest::mouseClick(controls().ZinB, Qt::LeftButton);
        const QSize size = kZoomSteps[i].size;
        SCOPED_TRACE(kZoomSteps[i].percent);
        const QImage shown = controls().ShowImage->grab().toImage();
        ASSERT_EQ(shown.size(), size);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                // Each shown pixel must equal the raster pixel found by truncating integer
                // scaling; for a width of 640, x = 3 gives 3 * 320 / 640 = 1.
                const ColorValue c = form1->viewRaster().pixel(x * 320 / size.width(), y * 200 / size.height());
                ASSERT_EQ(shown.pixel(x, y), ui::toQColor(c).rgb()) << x << "," << y;
            }
    }
    // Left at the largest step, the picture overflows the scroll box both ways.
    EXPECT_GT(controls().ScrollBox1->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(controls().ScrollBox1->verticalScrollBar()->maximum(), 0);
}

TEST_F(Modes, RefreshClipsTheLayersAndRedraws)
{
    load();
    showPage(1);
    // (5, 5) lies outside the disc and was never marked, so this bit is outside the spin area.
    doc().SpinColorLayers[3]->setPixel(5, 5, true);  // outside the spin area
    doc().SpinColorLayers[3]->setPixel(140, 100, true);  // inside, over band 1: both colours now
    QTest::mouseClick(controls().RefreshB, Qt::LeftButton);
    // Refresh clears the bit outside the spin area; the view there falls back to the picture.
    EXPECT_FALSE(doc().SpinColorLayers[3]->isWhite(5, 5));
    EXPECT_EQ(form1->viewRaster().pixel(5, 5), pictureAt(5, 5));
    // (140, 100) lies in band (140 / 8) % 16 = 1, so two layers hold it and the view shows the
    // bitwise AND of colours 3 and 1.
    EXPECT_EQ(form1->viewRaster().pixel(140, 100), spinColor(3) & spinColor((140 / 8) % kN));
}

TEST_F(Modes, HintsGoToTheTooltipAndTheStatusBar)
{
    load();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form1.get()));
    // The part of a hint before the bar becomes the tooltip; the picture's hint has nothing before
    // its bar, hence no tooltip.
    EXPECT_EQ(controls().SB[1]->toolTip(), QStringLiteral("Flood"));
    EXPECT_EQ(controls().ShowImage->toolTip(), QString());
    hover(controls().SB[1]);
    EXPECT_EQ(panel2(), QStringLiteral("Fill an area within any border."));
    hover(controls().ZinB);
    EXPECT_EQ(panel2(), QStringLiteral("Zoom picture in"));
    hover(controls().Label1);
    EXPECT_EQ(panel2(), QString());
    hover(controls().PlayB); // disabled on the setup page, and says why
    EXPECT_EQ(panel2(), QStringLiteral("You can spin palette only in \"Coloring spin area\" mode."));
    hover(controls().SizeList->viewport());
    EXPECT_EQ(panel2(), QStringLiteral("Select size of tool."));

    // The picture's hint is live: it changes while the pointer rests on it.
    hover(controls().ShowImage);
    EXPECT_EQ(panel2(), QStringLiteral("Left click to draw spin color line or right click to draw clear color line."));
    startPendingText();
    // Hovering again delivers a fresh move, so the new placing hint is read while the pointer
    // rests on the picture.
    hover(controls().ShowImage);
    EXPECT_EQ(panel2(), QStringLiteral("Click on image to set text position."));

    // A menu item's hint.
    QMenuBar* bar = form1->menuBar();
    // A menu item is hovered through its rectangle in the bar.
    hover(bar, bar->actionGeometry(controls().About1).center());
    EXPECT_EQ(panel2(), QStringLiteral("About this amazing program."));
}

TEST_F(Modes, TheListsAreOwnerDrawnWithTheirItemHeights)
{
    load();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form1.get()));
    QListWidget* list = controls().SizeList;
    // Five items of 11 pixels each give 55.
    EXPECT_EQ(list->viewport()->height(), 55);  // five whole items
    form1->setFocus();
    const QImage image = list->viewport()->grab().toImage();
    for (int i = 0; i < 5; ++i) {
        const QRect r = list->visualItemRect(list->item(i));
        EXPECT_EQ(r.height(), 11);
        // Item i shows a bar i + 1 pixels thick from Left + 5 to Left + 29, black on the window colour.
        int thick = 0;
        // Counts black pixels in column left + 15 strictly between the item's top and bottom
        // edges; item i must show i + 1.
        for (int y = r.top() + 1; y < r.bottom(); ++y) thick += image.pixel(r.left() + 15, y) == qRgb(0, 0, 0);
        EXPECT_EQ(thick, i + 1) << i;
        // Left + 4 and left + 31 both lie outside the bar, so the two must match as background.
        EXPECT_EQ(image.pixel(r.left() + 4, r.top() + 5), image.pixel(r.left() + 31, r.top() + 5));
    }
    // The chosen spin-area colour fills the closed box; the list's items are 15 pixels high.
    const QImage combo = controls().SpinAreaCombo->grab().toImage();
    const QRect field = controls().SpinAreaCombo->rect();
    // Green is item 2 of the spin-area list, found 8 pixels in at the box's vertical middle.
    EXPECT_EQ(combo.pixel(field.left() + 8, field.center().y()), qRgb(0, 255, 0));
    EXPECT_EQ(controls().SpinAreaCombo->view()->sizeHintForRow(0), 15);
}
