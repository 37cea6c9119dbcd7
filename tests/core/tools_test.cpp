/*
 * Tests the raster helpers behind the picture tools, mostly against hand-worked expectations: the
 * mapping from control to picture coordinates, the snapping of a drag's end point, flood fill, the
 * spin-area tools (ink choice, spray, free-hand dots and segments, flood), the inverting rubber
 * band and the colour readout. Each test builds a fresh document with toolsDocument or a bare
 * MaskBitmap or LayerBitmap, calls one function, and checks pixels, white counts or the returned
 * rectangle. The randomised tests seed std::mt19937 with fixed values, so a failing round repeats.
 * FloodFill is checked against referenceFill, a queue-based fill that steps only to edge
 * neighbours.
 */
#include "document/blank_document.h"
#include "raster/flood_fill.h"
#include "raster/shapes.h"
#include "support/mask_text.h"
#include "tools/color_readout.h"
#include "tools/picture_mapping.h"
#include "tools/rubber_band.h"
#include "tools/spin_area_tools.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <deque>
#include <random>

using namespace rv;
using rv::test::maskRows;
using rv::test::paintRows;

namespace {

// A loaded document with an empty spin area and n empty colour layers.
Document toolsDocument(int n = 16)
{
    Document doc = blankDocument(n);
    // The view tests show that RedrawView draws nothing once FileName is cleared, so a non-empty
    // name is what makes this document count as loaded.
    doc.FileName = QStringLiteral("test.bmp");
    return doc;
}

// Straightforward 4-connected fill, pixel by pixel.
void referenceFill(MaskBitmap& mask, int x, int y, bool white)
{
    // Nothing is filled when the seed lies off the picture (pixel returns kInvalidColor) or
    // already holds the fill value, so FloodFill must also return an empty result in exactly those
    // cases.
    if (mask.pixel(x, y) == kInvalidColor || mask.isWhite(x, y) == white) return;
    std::deque<QPoint> todo{QPoint(x, y)};
    // The seed is set before it is queued, and each neighbour is set as it is queued, so no pixel
    // enters the queue twice and the loop ends after at most kPixelCount pushes.
    mask.setPixel(x, y, white);
    while (!todo.empty()) {
        const QPoint p = todo.front();
        todo.pop_front();
        // Only the four edge neighbours are followed, never diagonals, which is why the diamond of
        // diagonal steps in ADiagonalOutlineHoldsTheFill stops the fill.
        for (QPoint n : {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)}) {
            if (mask.pixel(n.x(), n.y()) == kInvalidColor || mask.isWhite(n.x(), n.y()) == white) continue;
            mask.setPixel(n.x(), n.y(), white);
            todo.push_back(n);
        }
    }
}

}  // namespace

TEST(PictureMapping, TruncatesTowardZeroAtEveryControlSize)
{
    struct Case {
        int pos, control, picture, expected;
    };
    // Each expected value is pos * picture / control truncated toward zero: 639 of 640 at 320
    // gives 319.5, so 319; -1 gives -0.5, so 0 and not -1; 700 gives 350 with no clamping to the
    // picture; a control size of 0 gives 0 and does not divide.
    const Case cases[] = {
        {319, 320, 320, 319}, {639, 640, 320, 319}, {399, 400, 200, 199}, {1, 640, 320, 0},
        {451, 452, 320, 319}, {281, 282, 200, 199}, {226, 452, 320, 160}, {141, 282, 200, 100},
        {-1, 640, 320, 0},    {-2, 640, 320, -1},   {700, 640, 320, 350}, {5, 0, 320, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mapToPicture(c.pos, c.control, c.picture), c.expected) << c.pos << " of " << c.control;
}

TEST(ConstrainEnd, LinesSnapToHorizontalVerticalAndDiagonal)
{
    struct Case {
        DragShape shape;
        QPoint anchor, pointer, expected;
    };
    // A diagonal end moves one coordinate by the other's distance from the anchor, and the
    // comparison of the pointer's own x and y decides which one is kept: (170,140) from (200,100)
    // keeps row 140 and moves x to 200-40 = 160. An ellipse is always squared in this way, with
    // the moved coordinate taking the sign of its own difference. A difference of 0 therefore
    // leaves that coordinate at the anchor: (40,100) from (10,100) stays (40,100).
    const Case cases[] = {
        {DragShape::Line, {100, 100}, {150, 110}, {150, 100}},  // slope 0.2
        {DragShape::Line, {100, 100}, {103, 150}, {100, 150}},  // slope 16.7
        {DragShape::Line, {100, 100}, {140, 120}, {120, 120}},  // slope 0.5, pointer x >= y
        {DragShape::Line, {100, 100}, {100, 40}, {100, 40}},    // dx = 0
        {DragShape::Line, {200, 100}, {170, 140}, {160, 140}},  // pointer x >= y: row kept
        {DragShape::Line, {10, 100}, {40, 140}, {40, 130}},     // pointer x < y: column kept
        {DragShape::Line, {50, 50}, {50, 50}, {50, 50}},
        {DragShape::Ellipse, {100, 100}, {140, 120}, {120, 120}},
        {DragShape::Ellipse, {10, 100}, {40, 60}, {40, 70}},
        // A zero difference gives a box of zero height or width.
        {DragShape::Ellipse, {10, 100}, {40, 100}, {40, 100}},
        {DragShape::Ellipse, {100, 10}, {100, 40}, {100, 40}},
    };
    for (const Case& c : cases) {
        const QPoint end = ConstrainEnd(c.shape, c.anchor, c.pointer);
        EXPECT_EQ(end, c.expected) << c.pointer.x() << "," << c.pointer.y() << " -> " << end.x() << "," << end.y();
    }
}

TEST(FloodFill, MatchesAPixelByPixelFillOnRandomMasks)
{
    std::mt19937 random(7);
    for (int round = 0; round < 30; ++round) {
        MaskBitmap mask;
        // Sparse to dense noise, with long runs so that spans cross the 64-bit word edges.
        std::bernoulli_distribution white(0.1 + 0.02 * round);
        // Over the 30 rounds the chance of white rises from 0.1 to 0.68, and x steps by 1, 2 or 3.
        // Skipped columns keep the value of a new MaskBitmap, which is white (as the readout
        // test's extra layer shows), so later rounds get whole white columns and long runs.
        for (int y = 0; y < kPictureHeight; ++y)
            for (int x = 0; x < kPictureWidth; x += 1 + round % 3) mask.setPixel(x, y, white(random));
        // The seed can land anywhere, including on a pixel that already has the fill value, so the
        // fill-nothing case is also compared.
        const int sx = std::uniform_int_distribution<int>(0, 319)(random);
        const int sy = std::uniform_int_distribution<int>(0, 199)(random);
        // Alternating the fill value checks both filling black regions with white and clearing
        // white regions.
        const bool fillWhite = round % 2 == 0;
        MaskBitmap expected = mask;
        referenceFill(expected, sx, sy, fillWhite);
        FloodFill(mask, sx, sy, fillWhite);
        ASSERT_TRUE(mask == expected) << "round " << round;
    }
}

TEST(FloodFill, ADiagonalOutlineHoldsTheFill)
{
    MaskBitmap mask;
    mask.fill(false);
    paintRows(mask, 10, 10,
              {"...#...",
               "..#.#..",
               ".#...#.",
               "#.....#",
               ".#...#.",
               "..#.#..",
               "...#..."});
    const MaskBitmap outline = mask;
    // The inside of the diamond is 1+3+5+3+1 = 13 pixels spanning x and y 11..15, so the returned
    // rectangle is the bounds of the changed pixels, QRect(11, 11, 5, 5). The 12 outline pixels
    // plus those 13 make the 25 white pixels below.
    const QRect filled = FloodFill(mask, 13, 13, true);
    EXPECT_EQ(filled, QRect(11, 11, 5, 5));
    EXPECT_EQ(maskRows(mask, QRect(10, 10, 7, 7)),
              (std::vector<std::string>{"...#...", "..###..", ".#####.", "#######", ".#####.", "..###..", "...#..."}));
    EXPECT_EQ(mask.countWhite(), 25);

    // Outside: everything not white outside the diamond, the inside untouched.
    mask = outline;
    // From the corner, every black pixel outside the diamond turns white. The outline is already
    // white, and the 13 black inside pixels cannot be reached, so they are the only ones left.
    FloodFill(mask, 0, 0, true);
    EXPECT_EQ(mask.countWhite(), kPixelCount - 13);
    EXPECT_FALSE(mask.isWhite(13, 13));
}

TEST(FloodFill, FillsNothingFromASeedThatHasTheValueOrLiesOutside)
{
    MaskBitmap mask;
    mask.fill(false);
    mask.setPixel(5, 5, true);
    const MaskBitmap before = mask;
    // The seed (5,5) is already white, and (6,5) is already black, so neither fill changes
    // anything.
    EXPECT_TRUE(FloodFill(mask, 5, 5, true).isEmpty());
    EXPECT_TRUE(FloodFill(mask, 6, 5, false).isEmpty());
    // One point just past each of the four edges; both fill values must return empty and leave the
    // mask as it was.
    for (QPoint p : {QPoint(-1, 5), QPoint(320, 5), QPoint(5, -1), QPoint(5, 200)}) {
        EXPECT_TRUE(FloodFill(mask, p.x(), p.y(), true).isEmpty());
        EXPECT_TRUE(FloodFill(mask, p.x(), p.y(), false).isEmpty());
    }
    EXPECT_TRUE(mask == before);
    // The single white pixel at (5,5) is walked around by edge neighbours, so every other pixel
    // changes and the bounds are the whole picture even though (5,5) itself is untouched.
    EXPECT_EQ(FloodFill(mask, 319, 199, true), QRect(0, 0, 320, 200));
    EXPECT_EQ(mask.countWhite(), kPixelCount);
}

TEST(SpinAreaTools, TheLeftButtonSetsAndWinsTheRightClears)
{
    Document doc = toolsDocument();
    doc.SpinAreaColor = 0xFF00FF;
    EXPECT_FALSE(spinInk(doc, Qt::RightButton).white);
    EXPECT_EQ(spinInk(doc, Qt::RightButton).feedback, kBlack);
    // With both buttons held the left wins: the ink is white, and the feedback drawn in the view
    // is the document's SpinAreaColor rather than black.
    EXPECT_TRUE(spinInk(doc, Qt::LeftButton | Qt::RightButton).white);
    EXPECT_EQ(spinInk(doc, Qt::LeftButton | Qt::RightButton).feedback, 0xFF00FFu);
}

TEST(SpinAreaTools, SprayStaysInItsSquareWithAtMostItsDotCount)
{
    struct Case {
        int size, dots;
        QPoint at;
    };
    // The sizes 1 to 9 pair with their largest dot counts. The last three cases put the square at
    // the top-left corner, at the bottom-right corner and fully off the picture at (-4,300).
    const Case cases[] = {{1, 1, {50, 60}}, {3, 2, {50, 60}}, {5, 6, {50, 60}}, {7, 10, {50, 60}}, {9, 17, {50, 60}},
                          {9, 17, {0, 0}},  {9, 17, {319, 199}}, {9, 17, {-4, 300}}};
    std::mt19937 random(3);
    for (const Case& c : cases) {
        for (int round = 0; round < 20; ++round) {
            Document doc = toolsDocument();
            doc.ToolSize = c.size;
            LayerBitmap view;
            view.fill(kBlack);
            const QRect square = SprayDots(doc, view, c.at, Qt::LeftButton, random);
            // The square is centred on the pointer with h = size / 2: size 9 at (50,60) gives
            // QRect(46, 56, 9, 9).
            const int h = c.size / 2;
            EXPECT_EQ(square, QRect(c.at.x() - h, c.at.y() - h, c.size, c.size));
            const int count = doc.SpinAreaLayer->countWhite();
            // The count is at most the dot count because dots can land on the same pixel or off
            // the picture.
            EXPECT_LE(count, c.dots);
            // Only a square that lies wholly inside the picture is sure to get a dot; at a corner
            // every dot may fall outside.
            if (QRect(0, 0, 320, 200).contains(square)) {
                EXPECT_GE(count, 1);
            }
            for (int y = 0; y < kPictureHeight; ++y)
                for (int x = 0; x < kPictureWidth; ++x) {
                    const bool white = doc.SpinAreaLayer->isWhite(x, y);
                    if (white) {
                        EXPECT_TRUE(square.contains(x, y)) << x << "," << y;
                    }
                    // The view started black, so it must show SpinAreaColor exactly where the
                    // layer turned white and nowhere else.
                    EXPECT_EQ(view.pixel(x, y), white ? doc.SpinAreaColor : kBlack);
                }
        }
    }
}

TEST(SpinAreaTools, SprayCoversItsWholeSquare)
{
    Document doc = toolsDocument();
    doc.ToolSize = 9;
    LayerBitmap view;
    std::mt19937 random(11);
    for (int i = 0; i < 200; ++i)
        SprayDots(doc, view, QPoint(100, 100), Qt::LeftButton, random);
    // 200 sprays of size 9 at one point turn all 9 * 9 = 81 pixels of the square white and none
    // outside it, so every pixel of the square can be reached.
    EXPECT_EQ(doc.SpinAreaLayer->countWhite(), 81);
}

TEST(SpinAreaTools, FreeHandDotsAreDiscsInTheirSquare)
{
    struct Case {
        int size;
        std::vector<std::string> rows;  // the square around the dot, widened by one pixel
    };
    const Case cases[] = {
        {1, {"...", ".#.", "..."}},
        {3, {".....", "..#..", ".###.", "..#..", "....."}},
        {5, {".......", "..###..", ".#####.", ".#####.", ".#####.", "..###..", "......."}},
    };
    for (const Case& c : cases) {
        Document doc = toolsDocument();
        doc.ToolSize = c.size;
        LayerBitmap view;
        view.fill(kBlack);
        FreeHandDot(doc, view, QPoint(40, 30), Qt::LeftButton);
        // h is one more than half the size, so the compared square has an empty border that proves
        // nothing was set outside the disc: size 5 gives a 7x7 square from (37,27).
        const int h = c.size / 2 + 1;
        EXPECT_EQ(maskRows(*doc.SpinAreaLayer, QRect(40 - h, 30 - h, 2 * h + 1, 2 * h + 1)), c.rows) << c.size;
        for (int y = 20; y < 40; ++y)
            for (int x = 30; x < 50; ++x)
                EXPECT_EQ(view.pixel(x, y), doc.SpinAreaLayer->isWhite(x, y) ? doc.SpinAreaColor : kBlack);
    }
}

TEST(SpinAreaTools, SegmentsCoverAboutHalfTheirWidthAroundTheLine)
{
    struct Case {
        int width;
        QPoint from, to;
    };
    const Case cases[] = {{9, {100, 100}, {160, 100}}, {9, {50, 40}, {90, 170}}, {3, {200, 20}, {300, 70}},
                          {14, {150, 150}, {100, 120}}, {1, {10, 10}, {40, 25}}};
    for (const Case& c : cases) {
        Document doc = toolsDocument();
        doc.ToolSize = c.width;
        LayerBitmap view;
        FreeHandSegment(doc, view, c.from, c.to, Qt::LeftButton);
        // Each pixel's distance is measured to the nearest point of the segment, with t clamped to
        // 0..1 so that the ends are round.
        const QPointF a = c.from, ab = c.to - c.from;
        const double length2 = QPointF::dotProduct(ab, ab);
        for (int y = 0; y < kPictureHeight; ++y)
            for (int x = 0; x < kPictureWidth; ++x) {
                const QPointF p(x, y);
                const double t = std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0);
                const QPointF d = p - (a + t * ab);
                const double distance = std::sqrt(QPointF::dotProduct(d, d));
                // Round ends and sides, within a pixel of half the width.
                const bool white = doc.SpinAreaLayer->isWhite(x, y);
                // Pixels within a pixel of the edge are not checked: at width 9, pixels within 3.5
                // of the segment must be white and those 5.5 or more away must be black. At width
                // 1 nothing has to be white.
                if (distance <= c.width / 2.0 - 1) {
                    ASSERT_TRUE(white) << c.width << ": " << x << "," << y;
                } else if (distance >= c.width / 2.0 + 1) {
                    ASSERT_FALSE(white) << c.width << ": " << x << "," << y;
                }
            }
    }
}

TEST(Shapes, AZeroLengthSegmentIsTheDiscOfItsWidth)
{
    for (int width : {1, 2, 6, 9, 14}) {
        MaskBitmap segment, disc;
        segment.fill(false);
        disc.fill(false);
        drawSegment(segment, true, QPoint(50, 60), QPoint(50, 60), width);
        drawDisc(disc, true, QPoint(50, 60), width);
        // A non-empty disc keeps the comparison from passing on two empty masks.
        EXPECT_GT(disc.countWhite(), 0) << width;
        EXPECT_TRUE(segment == disc) << width;
        LayerBitmap view;
        view.fill(kBlack);
        // The same zero-length segment drawn into a colour raster must colour exactly the disc's
        // pixels.
        drawSegment(view, 0x00FF00, QPoint(50, 60), QPoint(50, 60), width);
        for (int y = 50; y < 70; ++y)
            for (int x = 40; x < 60; ++x)
                EXPECT_EQ(view.pixel(x, y) == 0x00FF00u, disc.isWhite(x, y)) << width << ": " << x << "," << y;
    }
}

TEST(SpinAreaTools, StrokesOffThePictureKeepTheInside)
{
    Document doc = toolsDocument();
    doc.ToolSize = 9;
    // The area starts all white, so the right button's clearing is what marks each stroke.
    doc.SpinAreaLayer->fill(true);
    LayerBitmap view;
    FreeHandSegment(doc, view, QPoint(300, 100), QPoint(5000, 100), Qt::RightButton);
    // This segment ends at (-5,-5), about 7.07 pixels from (0,0), beyond its half width of 4.5, so
    // it must clear nothing; the check below allows no cleared pixel there.
    FreeHandSegment(doc, view, QPoint(-4000, -4000), QPoint(-5, -5), Qt::RightButton);
    DrawSpinAreaLine(doc, DragSpan{{10, 190}, {10, 900}}, Qt::RightButton);
    // Cleared: x 296..319 at rows 96..104 with round start, and x 6..14 from row 186 down.
    int cleared = 0;
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            if (!doc.SpinAreaLayer->isWhite(x, y)) {
                ++cleared;
                // The bounds allow one pixel beyond the ranges described above.
                EXPECT_TRUE((x >= 295 && y >= 95 && y <= 105) || (x >= 5 && x <= 15 && y >= 185)) << x << "," << y;
            }
    // 24 * 9 = 216 is the rectangle from x 296 to 319 over 9 rows for the first stroke alone; more
    // than that shows the strokes reach the picture's edges.
    EXPECT_GT(cleared, 24 * 9);
    EXPECT_FALSE(doc.SpinAreaLayer->isWhite(319, 100));
    EXPECT_FALSE(doc.SpinAreaLayer->isWhite(10, 199));
}

TEST(SpinAreaTools, FloodAtThePointerFillsOrEmptiesByButton)
{
    Document doc = toolsDocument();
    paintRows(*doc.SpinAreaLayer, 0, 0, {"....#....", "....#....", "#####....", "........."});
    paintRows(*doc.SpinAreaLayer, 50, 50, {"###", "###"});
    FloodSpinArea(doc, QPoint(1, 0), Qt::LeftButton);
    EXPECT_EQ(maskRows(*doc.SpinAreaLayer, QRect(0, 0, 9, 4)),
              (std::vector<std::string>{"#####....", "#####....", "#####....", "........."}));
    FloodSpinArea(doc, QPoint(1, 0), Qt::RightButton); // the seed is white: the region it belongs to empties
    // The 15 white pixels of the top-left shape are one region and all clear; only the separate
    // 3x2 block at (50,50) keeps its 6.
    EXPECT_EQ(doc.SpinAreaLayer->countWhite(), 6);
    EXPECT_TRUE(doc.SpinAreaLayer->isWhite(51, 51));
}

TEST(RubberBand, InvertsEachPixelUnderTheBandOnce)
{
    Document doc = toolsDocument();
    LayerBitmap view;
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x) view.setPixel(x, y, ColorValue(x * 7 + y * 131) & kWhite);
    const LayerBitmap before = view;
    struct Case {
        DragShape shape;
        int size;
        QPoint anchor, end;
    };
    // The cases cover an anchor below and right of its end, a band partly off the picture, and a
    // zero-length line of size 1.
    const Case cases[] = {{DragShape::Line, 9, {20, 30}, {200, 150}}, {DragShape::Ellipse, 6, {200, 150}, {20, 30}},
                          {DragShape::Ellipse, 14, {300, 10}, {360, 80}}, {DragShape::Line, 1, {5, 5}, {5, 5}}};
    for (const Case& c : cases) {
        doc.ToolSize = c.size;
        const DragSpan drag{c.anchor, c.end};
        const QRect r = DrawRubberBand(doc, c.shape, drag, view);
        // The returned rectangle is the band's rectangle clipped to the view.
        EXPECT_EQ(r, bandRect(drag, c.size).intersected(view.rect()));
        int inverted = 0;
        for (int y = 0; y < kPictureHeight; ++y)
            for (int x = 0; x < kPictureWidth; ++x) {
                if (view.pixel(x, y) == before.pixel(x, y)) continue;
                // Inverting keeps the result within kWhite, so each changed pixel must be the
                // 24-bit complement of what was there.
                ASSERT_EQ(view.pixel(x, y), ~before.pixel(x, y) & kWhite) << x << "," << y;
                ASSERT_TRUE(r.contains(x, y));
                ++inverted;
            }
        EXPECT_GT(inverted, 0);
        // Drawing the same band again restores the view exactly, which holds only if each pixel
        // was inverted once; this is how a band is erased.
        DrawRubberBand(doc, c.shape, drag, view);
        EXPECT_TRUE(view == before);
    }
    // The ellipse fills its box, right and bottom edges exclusive; an empty box draws nothing.
    doc.ToolSize = 6;
    DragSpan drag{{100, 100}, {110, 106}};
    DrawRubberBand(doc, DragShape::Ellipse, drag, view);
    // The box spans x 100..109 and y 100..105: its top middle, left middle and last column are
    // inverted, while column 110 and row 106 stay as they were.
    EXPECT_NE(view.pixel(105, 100), before.pixel(105, 100));
    EXPECT_NE(view.pixel(100, 103), before.pixel(100, 103));
    EXPECT_NE(view.pixel(109, 103), before.pixel(109, 103));
    EXPECT_EQ(view.pixel(110, 103), before.pixel(110, 103));
    EXPECT_EQ(view.pixel(105, 106), before.pixel(105, 106));
    DrawRubberBand(doc, DragShape::Ellipse, drag, view);
    // A zero-height box must draw nothing, so after the erase above the view is back to its start.
    drag.end.setY(100);
    DrawRubberBand(doc, DragShape::Ellipse, drag, view);
    EXPECT_TRUE(view == before);
}

TEST(ColorReadout, ShowsTheViewColourAndTheLayerThatHoldsThePixel)
{
    Document doc = toolsDocument();
    LayerBitmap view;
    view.setPixel(10, 10, 0x28C80C);  // R=12, G=200, B=40
    doc.SpinColorLayers[2]->setPixel(10, 10, true);
    doc.SpinColorLayers[5]->setPixel(10, 10, true);
    doc.SpinColorLayers[0]->setPixel(11, 10, true);
    doc.SpinColorLayers[16] = std::make_unique<MaskBitmap>();  // white, beyond the count: not looked at
    view.setPixel(11, 10, 0);
    view.setPixel(12, 10, 0x010203);
    // (10,10) is white in layers 2 and 5, so the readout reports a conflict instead of a colour
    // number; layer 16 is beyond the count and does not add to it.
    EXPECT_EQ(ColorReadout(doc, view, 10, 10), QStringLiteral("|R=12  G=200  B=40   :Layers conflict please refresh image."));
    EXPECT_EQ(ColorReadout(doc, view, 11, 10), QStringLiteral("|R=0  G=0  B=0   Spin color number 0"));
    // No layer holds (12,10), so no suffix; 0x010203 reads as R=3, G=2, B=1, with red in the low
    // byte.
    EXPECT_EQ(ColorReadout(doc, view, 12, 10), QStringLiteral("|R=3  G=2  B=1"));
    // Points off the picture, here one past the left and right edges, read as white with no layer
    // suffix.
    EXPECT_EQ(ColorReadout(doc, view, -1, 10), QStringLiteral("|R=255  G=255  B=255"));
    EXPECT_EQ(ColorReadout(doc, view, 320, 199), QStringLiteral("|R=255  G=255  B=255"));
}
