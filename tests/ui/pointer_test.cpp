/*
 * Drives the picture control with pointer events and checks what they turn into: picture
 * coordinates in the pointer panel, strokes, lines and floods on the spin-area mask, and temporary
 * marks on the view. Every test goes through the fixture's press, drag, release and click helpers
 * after choosing a tool with useTool(tool, sizeRow). It then compares doc().SpinAreaLayer with an
 * expected mask and form1->viewRaster() with composed(). Equality with composed() is how a test
 * shows that no rubber band or other temporary mark is left on the view. Cases that count pixels
 * call setSpinArea first, so each starts from a mask that is all one value.
 */
#include "support/picture_fixture.h"
#include "support/picture_state.h"
#include "tools/rubber_band.h"

#include <QLabel>
#include <functional>

using namespace rv;
using namespace rv::test;

using Pointer = PictureTest;

TEST_F(Pointer, MapsControlPixelsToPicturePixelsAtEveryZoom)
{
    struct Case {
        // Control sizes stand for the zoom steps, so resizing the control alone is enough to set
        // the scale for each case.
        QSize control;  // 100, 200 and 400 %
        QPoint at, expected;
    };
    // The expected pixels agree with rounding at * picture size / control size down, for example
    // 226 * 320 / 452 = 160 and 451 * 320 / 452 = 319.3, giving 319.
    const Case cases[] = {
        {{320, 200}, {319, 199}, {319, 199}}, {{320, 200}, {1, 0}, {1, 0}},      {{452, 282}, {451, 281}, {319, 199}},
        {{452, 282}, {226, 141}, {160, 100}}, {{452, 282}, {2, 2}, {1, 1}},      {{640, 400}, {639, 399}, {319, 199}},
        {{640, 400}, {1, 1}, {0, 0}},         {{640, 400}, {321, 201}, {160, 100}},
    };
    useTool(4);  // Free hand at size 1: a click sets the one pixel it maps to
    for (const Case& c : cases) {
        picture()->resize(c.control);
        // Clearing the mask before each click lets countWhite() == 1 show that the click set
        // exactly one pixel, the one it maps to.
        setSpinArea(false);
        click(c.at);
        EXPECT_EQ(QPoint(doc().PointerX, doc().PointerY), c.expected);
        EXPECT_EQ(doc().SpinAreaLayer->countWhite(), 1);
        EXPECT_TRUE(doc().SpinAreaLayer->isWhite(c.expected.x(), c.expected.y()));
    }
}

TEST_F(Pointer, AMoveWithoutAButtonShowsThePositionAndChangesNothing)
{
    doc().SpinAreaLayer->fillRect(QRect(0, 0, 10, 10), true);
    form1->RedrawView(0, 0, 320, 200);
    // Mask and view are copied here so the end of the test can show that neither changed after
    // every tool was moved over the picture.
    const MaskBitmap area = *doc().SpinAreaLayer;
    const LayerBitmap view = form1->viewRaster();
    for (int tool : {1, 2, 3, 4}) {
        useTool(tool);
        QTest::mouseMove(picture(), QPoint(5, 7 + tool));
        EXPECT_EQ(controls().PointerPanel->text(), QStringLiteral("X=5 Y=%1").arg(7 + tool));
        drag(QPoint(40, 30));
        EXPECT_EQ(controls().PointerPanel->text(), QStringLiteral("X=40 Y=30"));
        // A point far outside the picture is still reported as it is, negative values included,
        // without being clamped to the edge.
        drag(QPoint(-3, -700));
        EXPECT_EQ(controls().PointerPanel->text(), QStringLiteral("X=-3 Y=-700"));
    }
    EXPECT_FALSE(doc().PictureChanged);
    EXPECT_TRUE(*doc().SpinAreaLayer == area);
    EXPECT_TRUE(form1->viewRaster() == view);
}

TEST_F(Pointer, ShiftKeepsLinesHorizontalVerticalOrDiagonal)
{
    struct Case {
        QPoint pointer, end;
        int pixels;  // of the one-pixel line from (100, 100) to end
    };
    // In the first two cases one offset is much larger than the other, so the line snaps to
    // horizontal or vertical: 51 pixels from 100 to 150. In the third, (40, 20) snaps to the
    // diagonal using the shorter offset, so the end is (120, 120) with 21 pixels.
    const Case cases[] = {{{150, 110}, {150, 100}, 51}, {{103, 150}, {100, 150}, 51}, {{140, 120}, {120, 120}, 21}};
    useTool(3);
    for (const Case& c : cases) {
        setSpinArea(false);
        press(QPoint(100, 100));
        drag(c.pointer, Qt::ShiftModifier);
        // While the button is held, the end is already snapped, but the mask is still untouched.
        // The line reaches the mask only at the release.
        EXPECT_EQ(form1->editSession().tools().drag().end, c.end);
        EXPECT_EQ(doc().SpinAreaLayer->countWhite(), 0);  // only the band, on the view
        release(c.pointer, Qt::LeftButton, Qt::ShiftModifier);
        EXPECT_EQ(doc().SpinAreaLayer->countWhite(), c.pixels);
        EXPECT_TRUE(doc().SpinAreaLayer->isWhite(100, 100));
        EXPECT_TRUE(doc().SpinAreaLayer->isWhite(c.end.x(), c.end.y()));
        // The pointer point itself stays black, which shows that the line was drawn to the snapped
        // end and not to the pointer.
        EXPECT_FALSE(doc().SpinAreaLayer->isWhite(c.pointer.x(), c.pointer.y()));
    }
    // A right-button line cuts a band of the tool's width, exactly horizontal through the anchor.
    useTool(3, 2);
    // Row 2 is size 5. On an all-white mask, the right button clears rows 78 to 82 around the
    // anchor's y = 80, even though the pointer ended at y = 95.
    setSpinArea(true);
    press(QPoint(50, 80), Qt::RightButton);
    drag(QPoint(250, 95), Qt::ShiftModifier);
    release(QPoint(250, 95), Qt::RightButton, Qt::ShiftModifier);
    for (int x = 50; x <= 249; ++x)
        for (int y = 70; y <= 90; ++y)
            EXPECT_EQ(doc().SpinAreaLayer->isWhite(x, y), y < 78 || y > 82) << x << "," << y;
}

TEST_F(Pointer, TheRubberBandFollowsThePointerAndLeavesNoTrace)
{
    // The mask rectangle gives the band something to invert against, and plain is the composed
    // view before any band is shown.
    useTool(3, 4);  // size 9
    doc().SpinAreaLayer->fillRect(QRect(80, 40, 100, 60), true);
    form1->RedrawView(0, 0, 320, 200);
    const MaskBitmap area = *doc().SpinAreaLayer;
    const LayerBitmap plain = composed();
    press(QPoint(60, 50));
    drag(QPoint(200, 150));
    // Every view pixel that differs from plain must be its bitwise inverse within kWhite and must
    // lie inside the band rectangle. least is a lower bound of roughly the band's width times its
    // length.
    auto checkBand = [&](QRect band, int least) {
        int inverted = 0;
        for (int y = 0; y < kPictureHeight; ++y)
            for (int x = 0; x < kPictureWidth; ++x) {
                const ColorValue v = form1->viewRaster().pixel(x, y);
                if (v == plain.pixel(x, y)) continue;
                ASSERT_EQ(v, ~plain.pixel(x, y) & kWhite) << x << "," << y;
                ASSERT_TRUE(band.contains(x, y)) << x << "," << y;
                ++inverted;
            }
        EXPECT_GT(inverted, least);
    };
    // From (60, 50) to (200, 150) the line is about 172 pixels long, so more than 9 * 150 inverted
    // pixels are expected. The second band, to (100, 60), is about 41 long, hence 9 * 35.
    checkBand(bandRect(form1->editSession().tools().drag(), doc().ToolSize), 9 * 150);
    drag(QPoint(100, 60));  // the first band is repaired, only the new one shows
    checkBand(bandRect(form1->editSession().tools().drag(), doc().ToolSize), 9 * 35);
    EXPECT_TRUE(*doc().SpinAreaLayer == area);
    release(QPoint(100, 60));
    EXPECT_FALSE(form1->editSession().strokeButtons() & Qt::LeftButton);
    // Only at the release is the line written to the mask, starting from the anchor (62, 50 is
    // inside its width).
    EXPECT_TRUE(doc().SpinAreaLayer->isWhite(62, 50));
    EXPECT_TRUE(form1->viewRaster() == composed());
}

TEST_F(Pointer, ALaterButtonTakesOverAndTheFirstReleaseEndsTheStroke)
{
    useTool(4);
    press(QPoint(10, 10), Qt::RightButton);
    drag(QPoint(12, 10));
    // The right button on a mask that is already black leaves 0 white pixels, so any white found
    // later comes from the left button.
    EXPECT_EQ(doc().SpinAreaLayer->countWhite(), 0);
    press(QPoint(20, 10), Qt::LeftButton);
    drag(QPoint(30, 10));
    EXPECT_EQ(form1->editSession().strokeButtons(), Qt::LeftButton | Qt::RightButton);
    // Once the left button is down it decides the colour, so the segment from 20 to 30 sets 30 -
    // 20 + 1 = 11 pixels.
    EXPECT_EQ(doc().SpinAreaLayer->countWhite(), 11);  // 20..30 in the spin colour: left wins
    release(QPoint(30, 10), Qt::RightButton);
    // Releasing either button ends the stroke, even with the other button still held. This is why
    // the later drag and left release leave the count at 11.
    EXPECT_FALSE(form1->editSession().stroking());
    EXPECT_TRUE(form1->viewRaster() == composed());
    drag(QPoint(40, 10));  // the left button is still down
    release(QPoint(40, 10), Qt::LeftButton);
    EXPECT_EQ(doc().SpinAreaLayer->countWhite(), 11);
    EXPECT_TRUE(form1->viewRaster() == composed());
}

TEST_F(Pointer, StrokesThatRunOffThePictureChangeOnlyItsInside)
{
    setSpinArea(true);
    useTool(4, 4);
    // All-white mask, size 9, right button. The stroke runs right off the picture and then up
    // along x = 420, which lies wholly outside, so only the first part can clear anything.
    press(QPoint(300, 100), Qt::RightButton);
    drag(QPoint(420, 100));
    drag(QPoint(420, -50));
    release(QPoint(420, -50), Qt::RightButton);
    // The move and drag after the release land in the area the loop below requires to stay white,
    // so they must paint nothing.
    QTest::mouseMove(picture(), QPoint(100, 100));
    drag(QPoint(150, 120));
    // Cleared: a band 9 high from the press point to the edge, with a round start.
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x) {
            const bool white = doc().SpinAreaLayer->isWhite(x, y);
            // The strip from x = 295 to 304, where the rounded start lies, is checked neither way.
            // Only the full-height band and the far surroundings are fixed.
            if (x >= 305 && y >= 96 && y <= 104) {
                ASSERT_FALSE(white) << x << "," << y;
            } else if (x < 295 || y < 95 || y > 105) {
                ASSERT_TRUE(white) << x << "," << y;
            }
        }
    EXPECT_TRUE(form1->viewRaster() == composed());

    // Spray and Line into the corner.
    setSpinArea(false);
    useTool(2, 4);
    press(QPoint(319, 199));
    drag(QPoint(330, 210));
    release(QPoint(330, 210));
    useTool(3, 4);
    press(QPoint(0, 150));
    drag(QPoint(-80, 150));
    release(QPoint(-80, 150));
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            if (doc().SpinAreaLayer->isWhite(x, y)) {
                // The spray's dots fall within 4 pixels of (319, 199), and the line is cut at the
                // left edge. What stays inside the picture is at most 4 to the right of x = 0 and
                // 5 above or below y = 150.
                EXPECT_TRUE((x >= 315 && y >= 195) || (x <= 4 && y >= 145 && y <= 155)) << x << "," << y;
            }
    EXPECT_TRUE(doc().SpinAreaLayer->isWhite(0, 150));
}

TEST_F(Pointer, AClosedFreeHandOutlineHoldsAFlood)
{
    useTool(4, 1);  // size 3
    press(QPoint(100, 50));
    // The last point returns to the press point, so the size 3 outline is closed and can hold a
    // flood.
    for (QPoint p : {QPoint(200, 60), QPoint(180, 150), QPoint(90, 140), QPoint(100, 50)}) drag(p);
    release(QPoint(100, 50));
    const MaskBitmap outline = *doc().SpinAreaLayer;
    useTool(1);
    // Outside first: everything around the outline, the inside stays.
    click(QPoint(10, 10));
    EXPECT_FALSE(doc().SpinAreaLayer->isWhite(150, 100));
    // Pixels left black after flooding from outside: the inside plus nothing else. More than 80 *
    // 70 shows the inside was not flooded through a gap.
    const int inside = kPixelCount - doc().SpinAreaLayer->countWhite();
    EXPECT_GT(inside, 80 * 70);
    // Then the inside: now all is white.
    click(QPoint(150, 100));
    EXPECT_EQ(doc().SpinAreaLayer->countWhite(), kPixelCount);
    EXPECT_TRUE(form1->viewRaster() == composed());

    // The inside alone, from the outline: the two floods undone.
    controls().UndoAction->trigger();
    // Two undos remove the two floods but not the outline stroke. The ASSERT checks that the undo
    // steps matched the floods one to one.
    controls().UndoAction->trigger();
    ASSERT_TRUE(*doc().SpinAreaLayer == outline);
    click(QPoint(150, 100));
    // Flooding from inside adds exactly the inside counted before and leaves the outside black.
    EXPECT_EQ(doc().SpinAreaLayer->countWhite(), outline.countWhite() + inside);
    EXPECT_FALSE(doc().SpinAreaLayer->isWhite(10, 10));
}

TEST_F(Pointer, ARightFloodEmptiesOnlyTheSpinRegionUnderThePointer)
{
    doc().SpinAreaLayer->fill(false);
    doc().SpinAreaLayer->fillRect(QRect(10, 10, 50, 50), true);
    // Squares span x 10 to 59 and 61 to 110, and the pixel at (60, 60) meets (59, 59) only at a
    // corner. This makes 2500 + 2500 + 1 = 5001 white pixels.
    doc().SpinAreaLayer->fillRect(QRect(61, 10, 50, 50), true);  // one black column apart
    doc().SpinAreaLayer->fillRect(QRect(60, 60, 1, 1), true);    // touches only diagonally
    useTool(1);
    click(QPoint(30, 30), Qt::RightButton);
    // 5001 - 2500 = 2501: only the square under the pointer was emptied. The flood does not cross
    // the black column or reach the pixel that touches only diagonally.
    EXPECT_EQ(doc().SpinAreaLayer->countWhite(), 2501);
    EXPECT_TRUE(doc().SpinAreaLayer->isWhite(61, 10) && doc().SpinAreaLayer->isWhite(60, 60));
    click(QPoint(30, 30), Qt::RightButton);  // a black seed empties nothing
    EXPECT_EQ(doc().SpinAreaLayer->countWhite(), 2501);
    EXPECT_TRUE(form1->viewRaster() == composed());
}

TEST_F(Pointer, SprayMarksTheLayerAndTheViewAtOnce)
{
    struct Case {
        Qt::MouseButton button;
        int sizeRow, maxDots;
    };
    for (const Case& c : {Case{Qt::LeftButton, 4, 17}, Case{Qt::RightButton, 4, 17}, Case{Qt::LeftButton, 0, 1}}) {
        const bool left = c.button == Qt::LeftButton;
        // The left button sets white on a black mask and the right clears on a white one, so a
        // changed pixel is always the one that differs from the starting value.
        setSpinArea(!left);
        const LayerBitmap before = form1->viewRaster();
        useTool(2, c.sizeRow);
        press(QPoint(100, 100), c.button);
        int changed = 0;
        for (int y = 0; y < kPictureHeight; ++y)
            for (int x = 0; x < kPictureWidth; ++x) {
                if (doc().SpinAreaLayer->isWhite(x, y) == !left) continue;
                ++changed;
                EXPECT_LE(std::abs(x - 100), 4);
                EXPECT_LE(std::abs(y - 100), 4);
                // The view shows each dot while the button is still down: the spin colour for a
                // left spray and black for a right one.
                EXPECT_EQ(form1->viewRaster().pixel(x, y), left ? doc().SpinAreaColor : kBlack);
            }
        EXPECT_GE(changed, 1);
        EXPECT_LE(changed, c.maxDots);
        // At row 0, spray places a single dot exactly at the pointer. Each of the two drag points
        // then adds one more, giving 3.
        if (c.maxDots == 1) {
            EXPECT_EQ(doc().SpinAreaLayer->isWhite(100, 100), left);
            drag(QPoint(101, 100));
            drag(QPoint(101, 102));
            EXPECT_EQ(doc().SpinAreaLayer->countWhite(), 3);
        }
        release(QPoint(100, 100), c.button);
        EXPECT_TRUE(form1->viewRaster() == composed());
        // After the release the view matches the new composition and no longer matches the old
        // view, so the dots were kept and not just shown while the button was held.
        EXPECT_FALSE(form1->viewRaster() == before);
    }
}

TEST_F(Pointer, AFreeHandClickAtSize5SetsTheInscribedDisc)
{
    useTool(4, 2);
    click(QPoint(50, 40));
    // A 5 by 5 square without its four corners: 3 + 5 + 5 + 5 + 3 = 21 pixels.
    EXPECT_EQ(maskRows(*doc().SpinAreaLayer, QRect(47, 37, 7, 7)),
              (std::vector<std::string>{".......", "..###..", ".#####.", ".#####.", ".#####.", "..###..", "......."}));
    EXPECT_EQ(doc().SpinAreaLayer->countWhite(), 21);
}

TEST_F(Pointer, TheSecondPressOfADoubleClickDrawsToo)
{
    useTool(4);
    click(QPoint(10, 10));
    // A double-click press still starts a stroke at its own position, and the release that follows
    // ends it.
    QTest::mouseDClick(picture(), Qt::LeftButton, {}, QPoint(30, 20));
    QTest::mouseRelease(picture(), Qt::LeftButton, {}, QPoint(30, 20));
    EXPECT_TRUE(doc().SpinAreaLayer->isWhite(30, 20));
    EXPECT_FALSE(form1->editSession().strokeButtons() & Qt::LeftButton);
}

TEST_F(Pointer, WhileSpinningAPressChangesNothing)
{
    // A spin picture on the colouring page, its left half spin area in 16 colours.
    form1->openPicture(put(QStringLiteral("spin.bmp"), makeSpinBmp(16, 200, [](int x, int y) {
                               // Below x = 160, the indices 240 to 255 are the 16 spin colours.
                               // The right half uses ordinary indices 0 to 239.
                               return std::uint8_t(x < 160 ? 240 + (x + y) % 16 : (x + y) % 240);
                           })));
    controls().PageControl1->setCurrentIndex(1);
    const PictureState before(doc());
    const LayerBitmap view = form1->viewRaster();
    for (int tool : {0, 2, 4}) {
        useTool(tool, 4);
        // Each tool is tried while the spin is running, and stopPlay ends the spin before the next
        // tool.
        MainWindowDriver::click(controls().PlayB);
        ASSERT_TRUE(form1->spinAnimation().Spinning);
        press(QPoint(50, 50));
        drag(QPoint(90, 90));
        release(QPoint(90, 90));
        stopPlay();
    }
    EXPECT_FALSE(form1->spinAnimation().Spinning);
    EXPECT_FALSE(doc().PictureChanged);
    EXPECT_FALSE(form1->editSession().strokeButtons() & Qt::LeftButton);
    EXPECT_TRUE(PictureState(doc()) == before);
    EXPECT_TRUE(form1->viewRaster() == view);
}

TEST_F(Pointer, AMiddlePressDrawsNothingAndItsReleaseDoesNothing)
{
    useTool(4, 4);
    press(QPoint(50, 50), Qt::MiddleButton);
    drag(QPoint(60, 60));
    release(QPoint(60, 60), Qt::MiddleButton);
    EXPECT_FALSE(doc().PictureChanged);
    // A middle press only updates the pointer position; the mask stays at 0 white pixels.
    EXPECT_EQ(QPoint(doc().PointerX, doc().PointerY), QPoint(60, 60));
    EXPECT_EQ(doc().SpinAreaLayer->countWhite(), 0);
}

TEST_F(Pointer, TheColouringDragToolsTakeTheirEndAtTheRelease)
{
    controls().PageControl1->setCurrentIndex(1);
    struct Case {
        int button;
        QPoint anchor, pointer, end;
    };
    // The drag goes to pointer + (3, 3) but the release comes at the pointer with Shift held, and
    // the end is taken from that release. From (10, 100) to (40, 60) the offsets are (30, -40), so
    // the diagonal snap uses 30 and ends at (40, 70).
    const Case cases[] = {{0, {100, 100}, {150, 110}, {150, 100}}, {2, {10, 100}, {40, 60}, {40, 70}}, {2, {10, 100}, {40, 100}, {40, 100}}};
    for (const Case& c : cases) {
        useTool(c.button);
        press(c.anchor);
        drag(c.pointer + QPoint(3, 3));
        release(c.pointer, Qt::LeftButton, Qt::ShiftModifier);
        EXPECT_EQ(form1->editSession().tools().drag().end, c.end);
        EXPECT_EQ(form1->editSession().tools().drag().anchor, c.anchor);
        EXPECT_TRUE(form1->viewRaster() == composed());
    }
}

TEST_F(Pointer, TheColorPickerReadsOutThePixelAndItsSpinColour)
{
    controls().PageControl1->setCurrentIndex(1);
    useTool(5);
    // ToolCode is checked so the test knows tool 5 really is the picker before reading its hints.
    ASSERT_EQ(std::uint32_t(doc().ToolCode), 15u);
    for (auto& layer : doc().SpinColorLayers)
        if (layer) layer->fill(false);
    // Pixel (10, 10) is set in two spin colour layers, which gives the conflict message. (11, 10)
    // is set in layer 0 only, which gives its number.
    doc().SpinColorLayers[2]->setPixel(10, 10, true);
    doc().SpinColorLayers[5]->setPixel(10, 10, true);
    doc().SpinColorLayers[0]->setPixel(11, 10, true);
    auto rgb = [&](int x, int y) {
        const ColorValue c = form1->viewRaster().pixel(x, y);
        // The low byte is read as red, the next as green and the third as blue.
        return QStringLiteral("|R=%1  G=%2  B=%3").arg(c & 255).arg((c >> 8) & 255).arg((c >> 16) & 255);
    };
    QTest::mouseMove(picture(), QPoint(10, 10));
    EXPECT_EQ(form1->showImageHint(), rgb(10, 10) + QStringLiteral("   :Layers conflict please refresh image."));
    drag(QPoint(11, 10));
    EXPECT_EQ(form1->showImageHint(), rgb(11, 10) + QStringLiteral("   Spin color number 0"));
    press(QPoint(11, 10));
    drag(QPoint(12, 10));
    EXPECT_EQ(form1->showImageHint(), rgb(12, 10));
    drag(QPoint(-5, 10));
    // A point outside the picture is read as all 255 and gets no spin-colour text.
    EXPECT_EQ(form1->showImageHint(), QStringLiteral("|R=255  G=255  B=255"));
    release(QPoint(-5, 10));
}

TEST_F(Pointer, APositionBetweenDevicePixelsMapsToThePixelItIsOn)
{
    // With two device pixels to a control pixel the pointer reports halves: -0.5 is the device pixel
    // just left of the picture, outside it, and never picture pixel 0.
    struct Case {
        QPointF at;
        QPoint expected;
    };
    // Each position is rounded down, not toward zero: -0.5 becomes -1, -1.5 becomes -2 and -0.25
    // becomes -1. The value 320.5 gives 320, one past the last column.
    const Case cases[] = {
        {{0.5, 0.5}, {0, 0}},     {{319.5, 199.5}, {319, 199}}, {{-0.5, 10.5}, {-1, 10}},
        {{10.5, -0.5}, {10, -1}}, {{320.5, 4}, {320, 4}},       {{-1.5, -0.25}, {-2, -1}},
    };
    useTool(3);
    for (const Case& c : cases) {
        QMouseEvent move(QEvent::MouseMove, c.at, picture()->mapToGlobal(c.at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(picture(), &move);
        EXPECT_EQ(controls().PointerPanel->text(), QStringLiteral("X=%1 Y=%2").arg(c.expected.x()).arg(c.expected.y()))
            << c.at.x() << ", " << c.at.y();
    }
    // A click there with Free hand paints nothing; half a device pixel further right it paints x = 0.
    useTool(4);
    for (const qreal x : {-0.5, 0.5}) {
        setSpinArea(false);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const QPointF at(x, 10.5);
            QMouseEvent e(type, at, picture()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(picture(), &e);
        }
        // The press and release at -0.5 map to x = -1, outside the picture, so nothing is set. At
        // 0.5 they map to x = 0 and set exactly one pixel.
        EXPECT_EQ(doc().SpinAreaLayer->countWhite(), x < 0 ? 0 : 1) << x;
    }
}

TEST_F(Pointer, AStrokeEndsWhateverTakesThePointerAway)
{
    const QString mine = plainPicture();
    const QString other = plainPicture(QStringLiteral("other.bmp"));
    const auto keys = [this](QKeyCombination combination) {
        QTest::keyClick(form1.get(), combination.key(), combination.keyboardModifiers());
    };
    QWidget elsewhere;
    struct Case {
        const char* what;
        std::function<void()> interrupt;
        // For Ctrl+Q and Ctrl+O the first dialog shown must be the "Confirm" question. For a focus
        // change or a buttonless move, no such question comes first.
        bool asked;    // the "Confirm" question came, knowing of the stroke
        bool replaced; // another picture is the document now
    };
    const Case cases[] = {
        {"Ctrl+Q", [&] { keys(Qt::ControlModifier | Qt::Key_Q); }, true, false},
        {"Ctrl+O",
         [&] {
             dialogs->openAnswers = {other};
             // Answering No lets the open go ahead without saving, so the other picture replaces
             // this one and its undo history starts empty.
             dialogs->confirmAnswers = {QMessageBox::No};
             keys(Qt::ControlModifier | Qt::Key_O);
         },
         true, true},
        {"another window takes the focus",
         [&] {
             elsewhere.show();
             elsewhere.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
         },
         false, false},
        {"a move that holds no button",
         [&] {
             // A move that reports no button while the fixture still holds the left one shows that
             // the button was lost without a release.
             QMouseEvent e(QEvent::MouseMove, QPointF(70, 40), picture()->mapToGlobal(QPointF(70, 40)), Qt::NoButton,
                           Qt::NoButton, Qt::NoModifier, QPointingDevice::primaryPointingDevice());
             QApplication::sendEvent(picture(), &e);
         },
         false, false},
    };
    useTool(4, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reopening the picture and refocusing the main window gives every case the same starting
        // picture and focus.
        form1->openPicture(mine);
        elsewhere.hide();
        form1->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form1.get()));
        dialogs->shown.clear();

        press(QPoint(20, 20));
        drag(QPoint(60, 40));
        c.interrupt();
        EXPECT_FALSE(form1->editSession().strokeButtons() & Qt::LeftButton);
        EXPECT_EQ(!dialogs->shown.empty() && dialogs->shown.front().title == QStringLiteral("Confirm"), c.asked);
        EXPECT_TRUE(form1->isVisible());
        EXPECT_EQ(doc().FileName, c.replaced ? other : mine);
        if (c.replaced) {
            EXPECT_FALSE(form1->undoHistory().canUndo());
        } else {
            // The stroke is one step, up to where it was taken away, and unsaved.
            ASSERT_TRUE(form1->undoHistory().canUndo());
            // In the cases where the picture stays, the stroke up to (60, 40) is a single undo
            // step named after the tool, and the picture is marked unsaved.
            EXPECT_EQ(form1->undoHistory().undoName(), QStringLiteral("Free hand"));
            EXPECT_TRUE(doc().SpinAreaLayer->isWhite(60, 40));
            EXPECT_TRUE(form1->editSession().dirty());
        }
        // The button let go later draws nothing more, into whichever picture is there.
        const MaskBitmap area = *doc().SpinAreaLayer;
        // The release that comes afterwards must not resume the ended stroke. The mask is compared
        // against the copy taken just before.
        drag(QPoint(100, 80));
        release(QPoint(100, 80));
        EXPECT_TRUE(*doc().SpinAreaLayer == area);
        EXPECT_TRUE(form1->viewRaster() == composed());
    }
}
