/*
 * Checks RedrawView, which builds the displayed picture from the input image, the spin area, the
 * preview frame and any pending text. It is compared with literalRedraw, a model built from
 * whole-rectangle raster operations, over every combination of the three view toggles and over
 * several text placements and clipping rectangles. Later tests check chosen pixels, check that
 * pending text previews exactly what CommitText later writes, and check that a document without a
 * file name draws nothing. knownDocument supplies a fixed spin area, colouring and text raster.
 * scribbled supplies a starting view, so pixels that were left alone are detectable.
 */
#include "document/color_layers.h"
#include "document/view.h"
#include "support/document_fixture.h"
#include "workspace/text_tool.h"

#include <gtest/gtest.h>

using namespace rv;
using namespace rv::test;

namespace {

// The view worked out step by step with whole-rectangle raster operations on 32-bit rasters, the
// plain model that the compositor must agree with pixel for pixel.
void literalRedraw(const Document& doc, LayerBitmap& show, const ViewOptions& o, int x, int y, int w, int h)
{
    // The request is clipped to the picture; r0 is the same size at the origin, for the temporary
    // rasters made at the clipped size.
    const QRect r = QRect(x, y, w, h).intersected(QRect(0, 0, kPictureWidth, kPictureHeight));
    // An empty or wholly outside rectangle leaves the view as it was; the (400,10) and zero-width
    // cases rely on this.
    if (r.isEmpty()) return;
    const QRect r0(QPoint(0, 0), r.size());
    LayerBitmap area;
    // The mask is copied into a 32-bit raster so that it can take part in colour raster
    // operations.
    area.draw(*doc.SpinAreaLayer, RasterOp::Copy);
    if (o.showPicture) show.copyRect(r, *doc.InputImage, r.topLeft(), RasterOp::Copy);
    else show.fillRect(r, kBlack);
    // With the spin overlay hidden, only the picture or black is shown.
    if (!o.showSpin) return;
    if (o.setupPage) {
        LayerBitmap m(r.width(), r.height());
        m.fill(doc.SpinAreaColor);
        const LayerBitmap* spin = &area;
        LayerBitmap t;
        if (doc.TextPending) {
            t.fill(kBlack);
            t.draw(area, RasterOp::Or);
            // The whole text raster, as OK commits it, wherever its glyphs reach.
            LayerBitmap text;
            text.draw(doc.TextImage.image, RasterOp::Copy);
            const QRect at(doc.TextX, doc.TextY, text.width(), text.height());
            if (!doc.TextInSpinColor) {
                // NotCopy inverts the text raster in place, so the And then clears the spin area
                // under each glyph; text in spin colour is Or'ed in instead.
                text.copyRect(text.rect(), text, QPoint(0, 0), RasterOp::NotCopy);
                t.copyRect(at, text, QPoint(0, 0), RasterOp::And);
            } else {
                t.copyRect(at, text, QPoint(0, 0), RasterOp::Or);
            }
            spin = &t;
        }
        // MergePaint ORs the inverted source into m, so m holds the spin colour where the spin
        // area is set and white elsewhere. Or'ing the area into the view then makes those pixels
        // white, and the And with m turns them into the spin colour while leaving every other
        // pixel unchanged.
        m.copyRect(r0, *spin, r.topLeft(), RasterOp::MergePaint);
        show.copyRect(r, *spin, r.topLeft(), RasterOp::Or);
        show.copyRect(r, m, QPoint(0, 0), RasterOp::And);
        if (doc.TextPending) {
            // A one-pixel border hatched with the forward diagonal: every eighth pixel of a "\" line.
            const QRect f(doc.TextX, doc.TextY, doc.TextImage.Width, doc.TextImage.Height);
            for (int py = f.top(); py <= f.bottom(); ++py)
                for (int px = f.left(); px <= f.right(); ++px) {
                    const bool border = px == f.left() || px == f.right() || py == f.top() || py == f.bottom();
                    // Adding 8 before the second modulo keeps negative differences in 0..7 for
                    // text placed at negative coordinates. (159,95) gives 64, so it gets a dot;
                    // (179,106) gives 73, which leaves 1, so it gets none.
                    if (border && ((px - py) % 8 + 8) % 8 == 0) show.setPixel(px, py, doc.SpinAreaColor);
                }
        }
    } else {
        LayerBitmap f(r.width(), r.height());
        f.copyRect(r0, *doc.PreviewFrame, r.topLeft(), RasterOp::Copy);
        // The same trick as the setup page, with the preview frame in place of the spin colour:
        // inside the spin area the view takes the preview's colour.
        f.copyRect(r0, area, r.topLeft(), RasterOp::MergePaint);
        show.copyRect(r, area, r.topLeft(), RasterOp::Or);
        show.copyRect(r, f, QPoint(0, 0), RasterOp::And);
    }
}

// A spin area of a disc and a bar, coloured in bands except for an uncoloured corner; text "glyphs"
// of a checkerboard in a 40x12 extent, and a slanted stroke past its right edge, as an italic glyph
// reaches beyond the advance of the text.
Document knownDocument()
{
    Document doc = makeDocument(16);
    // The spin area is a disc of radius 60 around (160,100) plus the bar of rows 10..19. Columns
    // below 30 stay uncoloured, and the rest take colour (x / 7) % 16, so (160,100) has colour 22
    // % 16 = 6.
    paintLayers(
        doc,
        [](int x, int y) { return (x - 160) * (x - 160) + (y - 100) * (y - 100) < 60 * 60 || (y >= 10 && y < 20); },
        [](int x, int) { return x < 30 ? -1 : (x / 7) % 16; });
    RebuildColorLayers(doc, kAllLayers);
    doc.TextImage.image.fill(false);
    doc.TextImage.Width = 40;
    doc.TextImage.Height = 12;
    // A checkerboard of 3x3 cells fills the 40x12 extent.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 40; ++x)
            doc.TextImage.image.setPixel(x, y, ((x / 3) + (y / 3)) % 2 == 0);
    // The stroke runs from x 43 at row 0 to x 40 at row 11, all past Width 40: the model covers it
    // through the whole raster, while the frame uses only Width and Height.
    for (int y = 0; y < 12; ++y)
        doc.TextImage.image.setPixel(40 + (11 - y) / 3, y, true);
    doc.SpinAreaColor = 0xFF00FF;
    return doc;
}

// What the view held before: a pattern that neither the picture nor the overlay has.
const LayerBitmap& scribbled()
{
    // Built once and returned by reference; tests copy it before drawing into it.
    static const LayerBitmap show = [] {
        LayerBitmap s;
        for (int y = 0; y < kPictureHeight; ++y)
            for (int x = 0; x < kPictureWidth; ++x) s.setPixel(x, y, ColorValue(x * 31 + y * 17) & kWhite);
        return s;
    }();
    return show;
}

}  // namespace

TEST(View, AgreesWithTheStepByStepModel)
{
    struct Text {
        bool pending, inSpinColor;
        int x, y, width;
    };
    // The text cases are: none, inside the disc, in spin colour over the bar, partly off the
    // bottom right, at negative coordinates (which exercises the hatch's modulo), and of zero
    // width.
    const Text texts[] = {{false, false, 0, 0, 40}, {true, false, 140, 95, 40}, {true, true, 140, 8, 40},
                          {true, false, 300, 195, 40}, {true, false, -10, -4, 40}, {true, false, 50, 50, 0}};
    // The rectangles include the whole picture, inner ones, ones partly off each side, one of zero
    // width and one wholly to the right.
    const QRect rects[] = {{0, 0, 320, 200}, {100, 60, 80, 50}, {1, 5, 63, 30},  {-20, 190, 70, 40},
                           {310, -5, 30, 30}, {150, 100, 0, 10}, {400, 10, 20, 20}};
    for (const bool setup : {true, false})
        for (const bool picture : {true, false})
            for (const bool spin : {true, false})
                for (const Text& text : texts)
                    for (const QRect& r : rects) {
                        // Only the first two text cases run on the colouring page.
                        if (!setup && &text - texts > 1) continue;  // the colouring page ignores the text
                        SCOPED_TRACE(testing::Message() << "setup " << setup << " picture " << picture << " spin " << spin
                                                        << " text " << text.pending << text.inSpinColor << " at "
                                                        << text.x << "," << text.y << " width " << text.width
                                                        << " rect " << r.x() << "," << r.y() << " " << r.width() << "x"
                                                        << r.height());
                        Document doc = knownDocument();
                        doc.TextPending = text.pending;
                        doc.TextInSpinColor = text.inSpinColor;
                        doc.TextX = text.x;
                        doc.TextY = text.y;
                        doc.TextImage.Width = text.width;
                        const ViewOptions o{picture, spin, setup};
                        // Both start from the same scribble, so pixels outside the rectangle must
                        // also still agree.
                        LayerBitmap fast = scribbled(), literal = scribbled();
                        RedrawView(doc, fast, o, r.x(), r.y(), r.width(), r.height());
                        literalRedraw(doc, literal, o, r.x(), r.y(), r.width(), r.height());
                        ASSERT_TRUE(fast == literal);
                    }
}

TEST(View, ShowsThePictureTheSpinAreaAndThePreviewAsTheTogglesSay)
{
    Document doc = knownDocument();
    const QPoint outside(5, 150), coloured(160, 100), uncoloured(10, 15);
    // (160/7) % 16 is 6; on the colouring page the disc's centre shows that colour's spin colour.
    const ColorValue band = spinColorOf((160 / 7) % 16);
    struct Case {
        bool setup, picture, spin;
        ColorValue atOutside, atColoured, atUncoloured;
    };
    const ColorValue pic = pictureColor(outside.x(), outside.y());
    // Inside the spin area, uncoloured pixels show white on the colouring page but the spin colour
    // on the setup page, like coloured ones.
    for (const Case c : {Case{true, true, true, pic, 0xFF00FF, 0xFF00FF}, Case{true, false, true, kBlack, 0xFF00FF, 0xFF00FF},
                         Case{false, true, true, pic, band, kWhite}, Case{false, false, true, kBlack, band, kWhite},
                         Case{true, true, false, pic, pictureColor(160, 100), pictureColor(10, 15)},
                         Case{false, false, false, kBlack, kBlack, kBlack}}) {
        SCOPED_TRACE(testing::Message() << "setup " << c.setup << " picture " << c.picture << " spin " << c.spin);
        LayerBitmap show = scribbled();
        RedrawView(doc, show, ViewOptions{c.picture, c.spin, c.setup}, 0, 0, 320, 200);
        EXPECT_EQ(show.pixel(outside.x(), outside.y()), c.atOutside);
        EXPECT_EQ(show.pixel(coloured.x(), coloured.y()), c.atColoured);
        EXPECT_EQ(show.pixel(uncoloured.x(), uncoloured.y()), c.atUncoloured);
    }
}

TEST(View, TextThatClearsShowsThePictureThroughTheSpinArea)
{
    Document doc = knownDocument();
    doc.TextPending = true;
    doc.TextInSpinColor = false;
    doc.TextX = 140;
    doc.TextY = 95;
    LayerBitmap show = scribbled();
    RedrawView(doc, show, ViewOptions{}, 0, 0, 320, 200);
    EXPECT_EQ(show.pixel(141, 96), pictureColor(141, 96));  // a glyph pixel: the picture again
    EXPECT_EQ(show.pixel(144, 96), 0xFF00FFu);             // between glyphs: still spin area
    EXPECT_EQ(show.pixel(200, 100), 0xFF00FFu);            // outside the text
    EXPECT_EQ(show.pixel(159, 95), 0xFF00FFu);             // a hatch dot of the frame over a glyph
    EXPECT_EQ(show.pixel(179, 106), pictureColor(179, 106));  // the frame between dots: left alone

    // With the picture hidden: black, the spin area and the frame.
    RedrawView(doc, show, ViewOptions{false, true, true}, 0, 0, 320, 200);
    EXPECT_EQ(show.pixel(141, 96), kBlack);
    EXPECT_EQ(show.pixel(5, 150), kBlack);
    EXPECT_EQ(show.pixel(159, 95), 0xFF00FFu);
}

TEST(View, PendingTextShowsEveryPixelThatOkCommits)
{
    // Italic and serif glyphs reach past the advance of the text: the preview must show those pixels
    // too, since OK puts them into the spin area.
    struct Case {
        const char* text;
        QFont::StyleHint family;
        bool italic;
    };
    int beyondTheExtent = 0;
    for (const Case c :
         {Case{"fW", QFont::SansSerif, true}, Case{"f", QFont::Serif, false}, Case{"Wolf", QFont::Serif, true}})
        for (const bool inSpinColor : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.text << " italic " << c.italic << " in spin colour " << inSpinColor);
            Document doc = makeDocument(16);
            doc.SpinAreaLayer->fillRect(QRect(0, 0, 320, 120), true);
            QFont font;
            font.setStyleHint(c.family);
            font.setItalic(c.italic);
            font.setPixelSize(40);
            // RenderText fills the text raster and its Width and Height; CommitText below writes
            // the same raster into the spin area.
            RenderText(doc.TextImage, QString::fromLatin1(c.text), font);
            doc.TextPending = true;
            doc.TextInSpinColor = inSpinColor;
            doc.TextX = 100;
            doc.TextY = 100;
            const QRect extent(doc.TextX, doc.TextY, doc.TextImage.Width, doc.TextImage.Height);
            LayerBitmap preview;
            RedrawView(doc, preview, ViewOptions{false, true, true}, 0, 0, 320, 200);

            CommitText(doc);
            LayerBitmap committed;
            RedrawView(doc, committed, ViewOptions{false, true, true}, 0, 0, 320, 200);
            for (int y = 0; y < kPictureHeight; ++y)
                for (int x = 0; x < kPictureWidth; ++x) {
                    // The frame is the one-pixel ring of the extent, whose hatch exists only while
                    // the text is pending.
                    const bool onFrame = extent.contains(x, y) && !extent.adjusted(1, 1, -1, -1).contains(x, y);
                    if (onFrame) continue; // the hatched frame belongs to the preview alone
                    ASSERT_EQ(preview.pixel(x, y), committed.pixel(x, y)) << x << "," << y;
                    const bool glyph = doc.TextImage.image.isWhite(x - doc.TextX, y - doc.TextY);
                    // Counts glyph pixels outside the extent, to show that this run actually
                    // tested the overhang.
                    beyondTheExtent += glyph && !extent.contains(x, y);
                }
        }
    // If no font drew past its extent, the comparison proved nothing about overhang, so the test
    // is skipped instead of passing.
    if (beyondTheExtent == 0) GTEST_SKIP() << "no installed font draws past the extent of its text";
}

TEST(View, WithoutADocumentNothingIsDrawn)
{
    Document doc = knownDocument();
    // With FileName empty, RedrawView must leave every pixel of the view as it was.
    doc.FileName.clear();
    LayerBitmap show = scribbled();
    RedrawView(doc, show, ViewOptions{}, 0, 0, 320, 200);
    EXPECT_TRUE(show == scribbled());
}
