/*
 * Tests the colouring tools against expected per-pixel colour maps: line and circular gradients,
 * the brush and the colour picker, and the mask shapes they rely on. coloringDoc makes a blank
 * document with a chosen spin area and distinct spin colours. colorMap reads back which single
 * layer holds each pixel, none or several, and paintedMap builds the expected map by painting
 * inclusive rectangles in order. mapDifferences returns an empty string exactly when the maps
 * agree, so each check is an equality whose failure message names the first differing pixels.
 */
#include "document/blank_document.h"
#include "document/color_layers.h"
#include "raster/paint_band.h"
#include "raster/shapes.h"
#include "tools/coloring_brush.h"
#include "tools/coloring_gradients.h"
#include "tools/coloring_picker.h"

#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace rv;

namespace {

// A document of n spin colours (colour k = 0x010101 * (10 + k)) whose spin area covers `area`, with
// no pixel coloured yet.
Document coloringDoc(int n = 16, QRect area = QRect(0, 0, kPictureWidth, kPictureHeight))
{
    // The file name marks the document as loaded; with it cleared, the colour-layer rebuild
    // changes nothing, as the colour layer tests show.
    Document doc = blankDocument(n);
    doc.FileName = QStringLiteral("test.bmp");
    for (int k = 0; k < n; ++k)
        doc.PaletteTable[k] = 0x010101u * ColorValue(10 + k);
    doc.SpinAreaLayer->fillRect(area, true);
    return doc;
}

// Both markers are negative, so they can never equal a layer index 0..n-1.
constexpr int kNone = -1, kSeveral = -2;

// Every pixel's colour as the layers hold it: k, kNone or kSeveral.
using ColorMap = std::vector<int>;

ColorMap colorMap(const Document& doc)
{
    ColorMap map(kPixelCount, kNone);
    for (int k = 0; k < doc.SpinColorCount; ++k)
        for (int y = 0; y < kPictureHeight; ++y)
            for (int x = 0; x < kPictureWidth; ++x)
                if (doc.SpinColorLayers[k]->isWhite(x, y)) {
                    int& c = map[y * kPictureWidth + x];
                    // The first layer to hold a pixel records its index; a second layer turns it
                    // into kSeveral, which any later layer leaves as it is.
                    c = c == kNone ? k : kSeveral;
                }
    return map;
}

struct Paint {
    QRect rect;  // inclusive corners, as QRect(QPoint, QPoint) gives them
    int color;
};

// The map that painting these rectangles in order, later over earlier, over `base` gives.
ColorMap paintedMap(std::initializer_list<Paint> paints, int base = kNone)
{
    // Later rectangles overwrite earlier ones, matching tools that paint later colours over
    // earlier ones.
    ColorMap map(kPixelCount, base);
    for (const Paint& p : paints)
        for (int y = p.rect.top(); y <= p.rect.bottom(); ++y)
            for (int x = p.rect.left(); x <= p.rect.right(); ++x) map[y * kPictureWidth + x] = p.color;
    return map;
}

// Compares two maps, naming the first differing pixels.
std::string mapDifferences(const ColorMap& actual, const ColorMap& expected)
{
    std::string out;
    int shown = 0, total = 0;
    for (int i = 0; i < kPixelCount; ++i) {
        if (actual[i] == expected[i]) continue;
        // Only the first eight differences are written out, while total still counts all of them.
        if (shown++ < 8)
            out += "(" + std::to_string(i % kPictureWidth) + "," + std::to_string(i / kPictureWidth) + ") is " +
                   std::to_string(actual[i]) + " not " + std::to_string(expected[i]) + "; ";
        ++total;
    }
    // The result is empty exactly when nothing differs, so comparing it with "" passes only for
    // identical maps.
    return total ? std::to_string(total) + " pixels differ: " + out : std::string();
}

// The corners are inclusive: span(10, 47, 35, 53) is 26 columns by 7 rows.
QRect span(int left, int top, int right, int bottom) { return QRect(QPoint(left, top), QPoint(right, bottom)); }

// The smallest rectangle holding every white pixel of a mask (null when there is none).
QRect whiteBounds(const QImage& mask)
{
    // A null QRect united with a pixel becomes that pixel, so the bounds start at the first white
    // pixel and stay null when there is none.
    QRect r;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            if (mask.pixelIndex(x, y) == 1) r |= QRect(x, y, 1, 1);
    return r;
}

// Records what a long operation shows.
struct RecordedFeedback : Feedback {
    // Records events in order as "show", "hide" or the percentage as a string; captions are not
    // recorded.
    std::vector<std::string> events;
    void showProgress(bool visible) override { events.push_back(visible ? "show" : "hide"); }
    void setProgress(int percent) override { events.push_back(std::to_string(percent)); }
};

}  // namespace

// ---- Line gradate ----

TEST(LineGradate, BandsFollowTheDragFromBeginToEnd)
{
    struct Case {
        const char* name;
        QPoint anchor, end;
        int begin, end_, toolSize;
        int before;  // the colour every pixel has before, or kNone
        ColorMap expected;
    };
    // For a drag along y = 50 with tool size 6, half the size is 3, so the bands cover rows 47 to
    // 53.
    const int rows[2] = {47, 53};
    auto band = [&](int from, int to, int color) { return Paint{span(from, rows[0], to, rows[1]), color}; };
    // A drag shorter than the colour count in both directions, such as 3 by 3 for four colours,
    // paints nothing. A drag that does not move paints nothing even for one colour.
    const Case cases[] = {
        // Shared columns 35, 60 and 85 go to the higher colour, painted later.
        {"forward 0 to 3", {10, 50}, {110, 50}, 0, 3, 6, kNone,
         paintedMap({band(10, 35, 0), band(35, 60, 1), band(60, 85, 2), band(85, 110, 3)})},
        // The remainder of 103 div 4 stays next to the end: columns 111 to 113 keep their colour.
        {"to 113 forward", {10, 50}, {113, 50}, 0, 3, 6, 5,
         paintedMap({band(10, 35, 0), band(35, 60, 1), band(60, 85, 2), band(85, 110, 3)}, 5)},
        // Laid back from the end: colour 0 starts at 113 and columns 10 to 12 keep their colour.
        {"to 113 backward", {10, 50}, {113, 50}, 3, 0, 6, 5,
         paintedMap({band(88, 113, 0), band(63, 88, 1), band(38, 63, 2), band(13, 38, 3)}, 5)},
        {"begin equals end", {10, 50}, {110, 50}, 2, 2, 6, kNone, paintedMap({band(10, 110, 2)})},
        {"click without moving", {10, 50}, {10, 50}, 0, 3, 6, kNone, paintedMap({})},
        {"click, begin equals end", {10, 50}, {10, 50}, 2, 2, 6, kNone, paintedMap({})},
        {"shorter than n both ways", {10, 50}, {13, 53}, 0, 3, 6, kNone, paintedMap({})},
        // Vertical: 2h columns, rows from the first point (included) toward the second (excluded).
        {"vertical size 10", {50, 20}, {50, 100}, 1, 1, 10, kNone, paintedMap({{span(45, 20, 54, 99), 1}})},
        {"vertical upward", {50, 100}, {50, 20}, 1, 1, 10, kNone, paintedMap({{span(45, 21, 54, 100), 1}})},
        {"vertical gradient", {50, 20}, {50, 100}, 0, 3, 10, kNone,
         paintedMap({{span(45, 20, 54, 39), 0}, {span(45, 40, 54, 59), 1}, {span(45, 60, 54, 79), 2},
                     {span(45, 80, 54, 99), 3}})},
        // Bands beyond the picture are clipped.
        {"across the picture", {-20, 198}, {340, 198}, 4, 4, 8, kNone, paintedMap({{span(0, 194, 319, 199), 4}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc = coloringDoc();
        // Filling the before colour's whole layer shows which pixels the gradient repaints and
        // which it leaves alone.
        if (c.before != kNone) doc.SpinColorLayers[c.before]->fill(true);
        doc.BeginIndex = c.begin;
        doc.EndIndex = c.end_;
        doc.ToolSize = c.toolSize;
        const DragSpan drag{c.anchor, c.end};
        Feedback quiet;
        LineGradate(doc, drag, quiet);
        EXPECT_EQ(mapDifferences(colorMap(doc), c.expected), "");
    }
}

TEST(LineGradate, DiagonalBandIsCentredOnTheLineWithSquareEnds)
{
    Document doc = coloringDoc();
    doc.BeginIndex = doc.EndIndex = 1;
    doc.ToolSize = 6;  // h = 3: s = c = trunc(3 sin 45°) = 2
    const DragSpan drag{{100, 100}, {140, 140}};
    Feedback quiet;
    LineGradate(doc, drag, quiet);
    const MaskBitmap& layer = *doc.SpinColorLayers[1];
    // The corners are the endpoints moved by 2 across the line in both directions, so (100, 100)
    // gives (98, 102) and (102, 98). The ends are square, not rounded.
    for (QPoint corner : {QPoint(98, 102), QPoint(102, 98), QPoint(142, 138), QPoint(138, 142)})
        EXPECT_TRUE(layer.isWhite(corner.x(), corner.y())) << corner.x() << "," << corner.y();
    // Every pixel of the diagonal itself, from end to end, is covered.
    for (int t = 0; t <= 40; ++t) EXPECT_TRUE(layer.isWhite(100 + t, 100 + t)) << t;
    // Nothing beyond the square ends or more than about h away from the line.
    EXPECT_EQ(whiteBounds(layer.image()), span(98, 98, 142, 142));
    // (96, 96) lies beyond the start. (125, 115) and (115, 125) are about 7 pixels from the line,
    // more than the half-width 3.
    EXPECT_FALSE(layer.isWhite(96, 96));
    EXPECT_FALSE(layer.isWhite(125, 115));
    EXPECT_FALSE(layer.isWhite(115, 125));
}

TEST(LineGradate, NothingSpillsOutsideTheSpinAreaAndFramesFollow)
{
    // The spin area is columns 0 to 59 and is already all colour 7. The bands starting at column
    // 10 replace 7 only inside it, so band 1 stops at 59 and bands 2 and 3 leave no trace.
    Document doc = coloringDoc(16, span(0, 0, 59, 199));
    doc.SpinColorLayers[7]->fillRect(span(0, 0, 59, 199), true);
    doc.BeginIndex = 0;
    doc.EndIndex = 3;
    doc.ToolSize = 6;
    const DragSpan drag{{10, 50}, {110, 50}};
    Feedback quiet;
    LineGradate(doc, drag, quiet);
    const auto band = [](int from, int to, int color) { return Paint{span(from, 47, to, 53), color}; };
    ColorMap expected = paintedMap({{span(0, 0, 59, 199), 7}, band(10, 35, 0), band(35, 59, 1)});
    EXPECT_EQ(mapDifferences(colorMap(doc), expected), "");
    // The preview shows the painted colours.
    EXPECT_EQ(doc.PreviewFrame->pixel(20, 50), doc.spinColor(0));
    EXPECT_EQ(doc.PreviewFrame->pixel(40, 50), doc.spinColor(1));
    EXPECT_EQ(doc.PreviewFrame->pixel(40, 60), doc.spinColor(7));
    EXPECT_EQ(doc.PreviewFrame->pixel(80, 50), kWhite);
}

TEST(Gradients, ProgressShowsBandByBandAndHidesAtTheEnd)
{
    using Events = std::vector<std::string>;
    struct Case {
        int begin, end;
        bool circular;
        Events expected;
    };
    // Progress starts at 0, then the bar is shown, then one value i * 100 / bands is reported for
    // each band after the first, and the bar is hidden. Four bands give 25, 50 and 75; three give
    // 33 and 66; one band gives none.
    const Case cases[] = {
        {0, 3, false, {"0", "show", "25", "50", "75", "hide"}},
        {3, 0, true, {"0", "show", "25", "50", "75", "hide"}},
        {2, 2, false, {"0", "show", "hide"}},
        {0, 2, true, {"0", "show", "33", "66", "hide"}},
    };
    for (const Case& c : cases) {
        Document doc = coloringDoc();
        doc.BeginIndex = c.begin;
        doc.EndIndex = c.end;
        doc.ToolSize = 6;
        const DragSpan drag{{10, 10}, {200, 150}};
        RecordedFeedback feedback;
        if (c.circular)
            CircularGradate(doc, drag, feedback);
        else
            LineGradate(doc, drag, feedback);
        EXPECT_EQ(feedback.events, c.expected) << c.begin << " to " << c.end;
    }
}

TEST(Gradients, IndexesThatNameNoSpinColourPaintNothing)
{
    // 16 is one past the last of 16 colours and -1 is below the first. Both gradients then return
    // before reporting progress or touching a layer.
    for (auto [begin, end] : {std::pair{0, 16}, {16, 0}, {-1, 3}}) {
        Document doc = coloringDoc(16);
        doc.BeginIndex = begin;
        doc.EndIndex = end;
        doc.ToolSize = 6;
        const DragSpan drag{{10, 10}, {200, 150}};
        RecordedFeedback feedback;
        LineGradate(doc, drag, feedback);
        CircularGradate(doc, drag, feedback);
        EXPECT_EQ(mapDifferences(colorMap(doc), paintedMap({})), "");
        EXPECT_TRUE(feedback.events.empty());
    }
}

// ---- Circular gradate ----

TEST(Ellipse, TouchesEverySideOfItsBoxWithRightAndBottomExclusive)
{
    struct Case {
        QPoint c1, c2;
        QRect bounds;  // null: nothing painted
    };
    // The corners may come in any order, and the far edges are exclusive, so (100, 50) to (160,
    // 110) fills 100..159 by 50..109. A zero width or height paints nothing, a box one pixel wide
    // still fills its column, and parts outside the picture are clipped.
    const Case cases[] = {
        {{100, 50}, {160, 110}, span(100, 50, 159, 109)},
        {{160, 110}, {100, 50}, span(100, 50, 159, 109)},
        {{160, 50}, {100, 110}, span(100, 50, 159, 109)},
        {{120, 70}, {140, 90}, span(120, 70, 139, 89)},
        {{10, 10}, {17, 13}, span(10, 10, 16, 12)},
        {{10, 10}, {12, 12}, span(10, 10, 11, 11)},
        {{10, 10}, {11, 15}, span(10, 10, 10, 14)},
        {{10, 10}, {10, 15}, QRect()},
        {{10, 10}, {10, 10}, QRect()},
        {{-20, -20}, {20, 20}, span(0, 0, 19, 19)},
    };
    for (const Case& c : cases) {
        MaskBitmap mask;
        mask.fill(false);
        drawFilledEllipse(mask, true, c.c1, c.c2);
        EXPECT_EQ(whiteBounds(mask.image()), c.bounds) << c.c1.x() << "," << c.c1.y() << " " << c.c2.x() << "," << c.c2.y();
    }
    // Filled, and symmetric in its box.
    MaskBitmap mask;
    mask.fill(false);
    drawFilledEllipse(mask, true, {100, 50}, {160, 110});
    // The middle row 80 is filled right across the box.
    for (int x = 100; x <= 159; ++x) EXPECT_TRUE(mask.isWhite(x, 80)) << x;
    for (int y = 50; y <= 109; ++y)
        for (int x = 100; x <= 159; ++x) {
            // The shape mirrors about the box's centre: column x matches 259 - x (100 + 159), and
            // row y matches 159 - y (50 + 109).
            ASSERT_EQ(mask.isWhite(x, y), mask.isWhite(259 - x, y)) << x << "," << y;
            ASSERT_EQ(mask.isWhite(x, y), mask.isWhite(x, 159 - y)) << x << "," << y;
        }
    // The box's corner pixel lies outside the ellipse.
    EXPECT_FALSE(mask.isWhite(100, 50));
}

TEST(MaskShapes, CoverExactlyWhatQPainterDrawsOnTheMaskItself)
{
    // The same shapes drawn straight onto the 1-bit image, as the masks' own QPainter does.
    auto direct = [](auto&& draw) {
        MaskBitmap mask;
        mask.fill(false);
        QPainter painter(&mask.image());
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(Qt::white);
        draw(painter);
        painter.end();
        return mask;
    };
    auto fresh = [] {
        MaskBitmap mask;
        mask.fill(false);
        return mask;
    };
    const std::pair<QPoint, QPoint> boxes[] = {{{100, 50}, {160, 110}}, {{-30, -10}, {70, 60}}, {{250, 150}, {330, 230}},
                                               {{3, 7}, {9, 8}},        {{63, 0}, {129, 199}},  {{0, 0}, {320, 200}}};
    for (const auto& [c1, c2] : boxes) {
        MaskBitmap mine = fresh();
        drawFilledEllipse(mine, true, c1, c2);
        // The exclusive far edge is dropped, so (100, 50) to (160, 110) becomes the box 100..159
        // by 50..109.
        const QRect box = QRect(c1, c2).normalized().adjusted(0, 0, -1, -1);
        const MaskBitmap expected = direct([&](QPainter& p) {
            // The outline pen reaches one pixel past its rectangle on the right and bottom, so the
            // box is shrunk once more before drawEllipse. A box one pixel thin is filled as a
            // plain rectangle.
            if (box.width() == 1 || box.height() == 1) p.fillRect(box, Qt::white);
            else p.drawEllipse(box.adjusted(0, 0, -1, -1));
        });
        EXPECT_TRUE(mine == expected) << c1.x() << "," << c1.y() << " " << c2.x() << "," << c2.y();
    }
    const std::pair<QPoint, QPoint> lines[] = {{{100, 100}, {140, 140}}, {{10, 190}, {300, 20}}, {{-40, 50}, {60, 57}},
                                               {{315, 5}, {250, -20}}};
    for (const auto& [p1, p2] : lines) {
        MaskBitmap band = fresh(), segment = fresh();
        PaintBand(band, p1, p2, 14);
        drawSegment(segment, true, p1, p2, 14);
        // Each band corner lies half the width, 7, from an endpoint across the line. The offsets
        // are truncated, so a 45 degree line gives s = c = int(4.95) = 4.
        const double a = std::atan(double(p2.y() - p1.y()) / double(p2.x() - p1.x()));
        const int s = int(7 * std::sin(a)), c = int(7 * std::cos(a));
        const QPoint corners[4] = {p1 + QPoint(-s, c), p1 + QPoint(s, -c), p2 + QPoint(s, -c), p2 + QPoint(-s, c)};
        // PaintBand must cover exactly the filled four-corner polygon, with square ends.
        EXPECT_TRUE(band == direct([&](QPainter& p) { p.drawPolygon(corners, 4); })) << p1.x() << "," << p1.y();
        EXPECT_TRUE(segment == direct([&](QPainter& p) {
            // drawSegment must match a 14-wide pen line with round caps and joins.
            p.setPen(QPen(Qt::white, 14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawLine(p1, p2);
        })) << p1.x() << "," << p1.y();
        // Clearing takes exactly the pixels that setting gives, and a colour raster gets them too.
        MaskBitmap cleared;  // white
        drawSegment(cleared, false, p1, p2, 14);
        // Clearing a segment from a white mask and inverting the result must give the same pixels
        // as setting it on a black mask.
        cleared.invert();
        EXPECT_TRUE(cleared == segment) << p1.x() << "," << p1.y();
        LayerBitmap image;
        image.fill(kBlack);
        drawSegment(image, 0x123456, p1, p2, 14);
        MaskBitmap inImage = fresh();
        // Marks every pixel where the colour raster holds the drawn colour, so the colour raster
        // can be compared with the mask.
        for (int y = 0; y < kPictureHeight; ++y)
            for (int x = 0; x < kPictureWidth; ++x) inImage.setPixel(x, y, image.pixel(x, y) == 0x123456u);
        EXPECT_TRUE(inImage == segment) << p1.x() << "," << p1.y();
    }
}

TEST(CircularGradate, RingsGoFromEndOutsideToBeginInTheMiddle)
{
    struct Case {
        const char* name;
        QPoint anchor, end;
        int begin, end_;
        std::vector<std::pair<QRect, int>> boxes;  // (box with exclusive far edges, colour) in painting order
    };
    // With three colours, the 60-pixel drag is split into 6 steps of 10, two per ring. Each ring's
    // box is 10 smaller on every side than the one before; End takes the outer ring and Begin the
    // middle one, whichever way the drag went.
    const Case cases[] = {
        {"0 to 2", {100, 50}, {160, 110}, 0, 2,
         {{QRect(100, 50, 60, 60), 2}, {QRect(110, 60, 40, 40), 1}, {QRect(120, 70, 20, 20), 0}}},
        {"2 to 0", {100, 50}, {160, 110}, 2, 0,
         {{QRect(100, 50, 60, 60), 0}, {QRect(110, 60, 40, 40), 1}, {QRect(120, 70, 20, 20), 2}}},
        {"dragged up and left", {160, 110}, {100, 50}, 0, 2,
         {{QRect(100, 50, 60, 60), 2}, {QRect(110, 60, 40, 40), 1}, {QRect(120, 70, 20, 20), 0}}},
        // 65 div 6 = 10 and 63 div 6 = 10: the remainder widens the middle.
        {"remainder to the middle", {100, 50}, {165, 113}, 0, 2,
         {{QRect(100, 50, 65, 63), 2}, {QRect(110, 60, 45, 43), 1}, {QRect(120, 70, 25, 23), 0}}},
        {"begin equals end", {100, 50}, {160, 110}, 4, 4, {{QRect(100, 50, 60, 60), 4}}},
        {"click without moving", {100, 50}, {100, 50}, 0, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc = coloringDoc();
        doc.BeginIndex = c.begin;
        doc.EndIndex = c.end_;
        const DragSpan drag{c.anchor, c.end};
        Feedback quiet;
        CircularGradate(doc, drag, quiet);

        ColorMap expected(kPixelCount, kNone);
        for (const auto& [box, color] : c.boxes) {
            MaskBitmap ellipse;
            ellipse.fill(false);
            // The box's far corner is passed as exclusive, and the bounds check confirms that each
            // expected ellipse exactly fills its box.
            drawFilledEllipse(ellipse, true, box.topLeft(), box.topLeft() + QPoint(box.width(), box.height()));
            EXPECT_EQ(whiteBounds(ellipse.image()), box);
            // Later, smaller ellipses overwrite earlier ones, matching a gradient painted from the
            // outside in.
            for (int i = 0; i < kPixelCount; ++i)
                if (ellipse.isWhite(i % kPictureWidth, i / kPictureWidth)) expected[i] = color;
        }
        EXPECT_EQ(mapDifferences(colorMap(doc), expected), "");
    }
}

// ---- Brush ----

TEST(Brush, DiscCoversTheToolSizeSquareAtThePointer)
{
    // Sizes 6 to 14 are the colouring page's pen widths. The disc covers the square from the
    // pointer minus size / 2, so size 10 at (50, 60) spans 45..54 by 55..64.
    for (int size : {6, 8, 10, 12, 14}) {
        MaskBitmap mask;
        mask.fill(false);
        drawDisc(mask, true, {50, 60}, size);
        const int h = size / 2;
        // The disc fills its square's edges, and the pointer itself is always covered.
        EXPECT_EQ(whiteBounds(mask.image()), QRect(50 - h, 60 - h, size, size)) << size;
        EXPECT_TRUE(mask.isWhite(50, 60));
    }
}

TEST(Brush, RightButtonPaintsEndAndNothingStaysOutsideTheSpinArea)
{
    Document doc = coloringDoc(16, span(0, 0, 99, 199));
    RefillFirstColorLayer(doc);  // every spin pixel colour 0
    doc.BeginIndex = 2;
    doc.EndIndex = 5;
    doc.ToolSize = 10;
    LayerBitmap view;
    view.fill(kBlack);
    BrushStroke stroke;
    BrushPress(doc, view, stroke, QPoint(90, 50), Qt::RightButton);
    EXPECT_EQ(stroke.current, QPoint(90, 50));
    BrushMove(doc, view, stroke, QPoint(130, 50), Qt::RightButton);
    EXPECT_EQ(stroke.current, QPoint(130, 50));
    // The feedback shows End's colour along the whole stroke, round beyond its last point.
    for (int x : {85, 90, 110, 130, 134}) EXPECT_EQ(view.pixel(x, 50), doc.spinColor(5)) << x;
    // 140 lies past the round end at 130 + 4, and row 60 is 10 below the stroke, beyond its radius
    // of 5, so both keep the view's black.
    EXPECT_EQ(view.pixel(140, 50), kBlack);
    EXPECT_EQ(view.pixel(110, 60), kBlack);

    // Settling writes the stroke into the colour layers and leaves nothing unsettled, which -1
    // marks.
    SettleBrushStroke(doc, stroke);
    EXPECT_EQ(stroke.unsettled, -1);
    // The expected map is colour 0 across the spin area, and 5 wherever the view shows End inside
    // columns 0..99. Pixels past column 99 change in no layer.
    EXPECT_EQ(mapDifferences(colorMap(doc),
                             [&] {
                                 ColorMap m = paintedMap({{span(0, 0, 99, 199), 0}});
                                 for (int y = 0; y < kPictureHeight; ++y)
                                     for (int x = 0; x < 100; ++x)
                                         if (view.pixel(x, y) == doc.spinColor(5)) m[y * kPictureWidth + x] = 5;
                                 return m;
                             }()),
              "");
    // Column 99 is the area's last, so the stroke is kept right up to the edge. Begin's layer
    // stays unset there, and the rebuilt preview already shows End.
    EXPECT_TRUE(doc.SpinColorLayers[5]->isWhite(99, 50));
    EXPECT_FALSE(doc.SpinColorLayers[2]->isWhite(95, 50));
    EXPECT_EQ(doc.PreviewFrame->pixel(95, 50), doc.spinColor(5));
}

TEST(Brush, LeftButtonPaintsBeginAndWinsOverRight)
{
    for (auto [left, right] : {std::pair{true, false}, {true, true}, {false, false}}) {
        Document doc = coloringDoc();
        doc.BeginIndex = 2;
        doc.EndIndex = 5;
        doc.ToolSize = 6;
        Qt::MouseButtons buttons;
        buttons.setFlag(Qt::LeftButton, left);
        buttons.setFlag(Qt::RightButton, right);
        LayerBitmap view;
        BrushStroke stroke;
        BrushPress(doc, view, stroke, QPoint(40, 40), buttons);
        SettleBrushStroke(doc, stroke);
        // The left button paints Begin, alone or with the right; no button paints nothing.
        const int expected = left ? 2 : kNone;
        EXPECT_EQ(colorMap(doc)[40 * kPictureWidth + 40], expected) << left << right;
        // BrushColor agrees with the painting, giving -1 when no button is down.
        EXPECT_EQ(BrushColor(doc, buttons), left ? 2 : -1);
    }
}

TEST(Brush, AStrokeOfTwoColoursSettlesBothInTheOrderPainted)
{
    // Begun with the right button (End), joined by the left (Begin) half-way; the tool may already be
    // another when the stroke ends. Both colours are clipped to the spin area, and where the two
    // overlap the colour painted there last wins, as the view showed it while painting.
    Document doc = coloringDoc(16, span(0, 0, 99, 199));
    RefillFirstColorLayer(doc);
    doc.BeginIndex = 2;
    doc.EndIndex = 5;
    doc.ToolSize = 10;
    LayerBitmap view;
    BrushStroke stroke;
    BrushPress(doc, view, stroke, QPoint(60, 50), Qt::RightButton);
    BrushMove(doc, view, stroke, QPoint(90, 50), Qt::RightButton);
    // Now painting Begin over the end of the End segment.
    BrushMove(doc, view, stroke, QPoint(120, 50), Qt::LeftButton | Qt::RightButton);
    doc.ToolCode = ToolCode::LineGradate;

    SettleBrushStroke(doc, stroke);
    const ColorMap m = colorMap(doc);
    EXPECT_EQ(m[50 * kPictureWidth + 60], 5) << "End alone";
    // (94, 50) is inside both the End disc at 90 and the later Begin stroke, so the last colour
    // painted wins.
    EXPECT_EQ(m[50 * kPictureWidth + 94], 2) << "Begin, painted later, over End";
    EXPECT_EQ(m[50 * kPictureWidth + 99], 2);
    // Row 58 is 8 below the stroke, outside its radius of 5, so it keeps the refilled colour 0.
    EXPECT_EQ(m[58 * kPictureWidth + 60], 0) << "beyond the stroke";
    for (const int k : {2, 5})
        EXPECT_FALSE(doc.SpinColorLayers[k]->isWhite(105, 50)) << "outside the spin area, colour " << k;
    EXPECT_EQ(doc.PreviewFrame->pixel(60, 50), doc.spinColor(5));
    EXPECT_EQ(doc.PreviewFrame->pixel(94, 50), doc.spinColor(2));
}

// ---- Color picker ----

TEST(ColorPicker, PicksOnlyASingleColourPixel)
{
    struct Case {
        const char* name;
        std::vector<int> layers;  // white at the pointer
        bool left, right;
        QPoint pointer;
        int picked, begin, end;
    };
    // The left button sets Begin and the right sets End only when the left is up. A pixel with no
    // colour, or held by two layers, picks nothing, returns -1 and changes neither index.
    const Case cases[] = {
        {"right on colour 5", {5}, false, true, {30, 40}, 5, 2, 5},
        {"left on colour 5", {5}, true, false, {30, 40}, 5, 5, 9},
        {"left wins over right", {5}, true, true, {30, 40}, 5, 5, 9},
        {"no colour", {}, true, false, {30, 40}, -1, 2, 9},
        {"conflict", {2, 5}, false, true, {30, 40}, -1, 2, 9},
        {"outside the picture", {0}, true, false, {-1, 40}, -1, 2, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc = coloringDoc();
        doc.BeginIndex = 2;
        doc.EndIndex = 9;
        // (0, 40) is set as well, right next to the pointer (-1, 40) outside the picture, which
        // must still pick nothing.
        for (int k : c.layers) {
            doc.SpinColorLayers[k]->setPixel(30, 40, true);
            doc.SpinColorLayers[k]->setPixel(0, 40, true);
        }
        Qt::MouseButtons buttons;
        buttons.setFlag(Qt::LeftButton, c.left);
        buttons.setFlag(Qt::RightButton, c.right);
        // The return value and the two indexes are checked together, so a pick that changes the
        // wrong index fails.
        EXPECT_EQ(PickSpinColor(doc, c.pointer, buttons), c.picked);
        EXPECT_EQ(doc.BeginIndex, c.begin);
        EXPECT_EQ(doc.EndIndex, c.end);
    }
}
