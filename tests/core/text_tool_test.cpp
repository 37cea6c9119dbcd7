/*
 * Checks the text tool: RenderText draws a string into a one-bit TextRaster and records its width
 * and height cut at the 320x200 picture. StartText, PlaceText, then CommitText or CancelText move
 * pending text into the document's spin-area mask. Committed glyph pixels are set to the chosen
 * side of the area and every other pixel is left alone. Cancelling clears the extent but leaves
 * the glyph bits, which the next StartText clears.
 */
#include "workspace/text_tool.h"

#include <QFontMetrics>
#include <QPainter>
#include <gtest/gtest.h>

using namespace rv;

namespace {

QFont pixelFont(int pixels)
{
    QFont font = defaultTextFont();
    font.setPixelSize(pixels);
    return font;
}

// A document with only a spin-area mask, all in or all out; the text tool needs no other part.
Document documentWithArea(bool white)
{
    Document doc;
    doc.SpinAreaLayer = std::make_unique<MaskBitmap>();
    doc.SpinAreaLayer->fill(white);
    return doc;
}

}  // namespace

TEST(RenderText, GlyphsArePureBlackAndWhiteAsAnUnsmoothedTextDrawsThem)
{
    // Anti-aliased glyphs squeezed into one bit would lose or gain pixels against this reference.
    for (int pixels : {11, 24, 60}) {
        QFont font = pixelFont(pixels);
        // The 24-pixel case is italic as well, so slanted glyphs are covered.
        font.setItalic(pixels == 24);
        TextRaster raster;
        RenderText(raster, QStringLiteral("Spin & 42"), font);

        QImage reference(320, 200, QImage::Format_RGB32);
        reference.fill(Qt::black);
        QFont plain = font;
        // The reference is drawn without anti-aliasing, so every pixel is pure black or white, as
        // the one-bit raster must be.
        plain.setStyleStrategy(QFont::NoAntialias);
        QPainter p(&reference);
        p.setFont(plain);
        p.setPen(Qt::white);
        // Drawn at the font's ascent, so the glyph tops sit at row 0, where RenderText is expected
        // to put them.
        p.drawText(QPoint(0, QFontMetrics(plain, &reference).ascent()), QStringLiteral("Spin & 42"));
        p.end();
        int glyphPixels = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) {
                const QRgb c = reference.pixel(x, y);
                ASSERT_TRUE(c == 0xFF000000u || c == 0xFFFFFFFFu);
                ASSERT_EQ(raster.image.isWhite(x, y), c == 0xFFFFFFFFu) << pixels << ": " << x << "," << y;
                glyphPixels += raster.image.isWhite(x, y);
            }
        // A rough lower bound that makes sure glyphs were actually drawn, not just matched on an
        // empty image.
        EXPECT_GT(glyphPixels, 10 * pixels);
    }
}

TEST(RenderText, TheExtentIsTheTextsSizeCutAtThePicture)
{
    TextRaster raster;
    const QFont small = pixelFont(11);
    const QFontMetrics metrics(small, &raster.image.image());
    RenderText(raster, QStringLiteral("Wave"), small);
    EXPECT_EQ(raster.Width, metrics.horizontalAdvance(QStringLiteral("Wave")));
    // The height is the font's line height, not the height of the glyphs' ink.
    EXPECT_EQ(raster.Height, metrics.height());
    EXPECT_GT(raster.Width, 0);

    // An empty string gives width 0 but keeps the line height, and draws nothing.
    RenderText(raster, QString(), small);
    EXPECT_EQ(raster.Width, 0);
    EXPECT_EQ(raster.Height, metrics.height());
    EXPECT_EQ(raster.image.countWhite(), 0);

    // Text larger than the picture is cut to 320 x 200.
    RenderText(raster, QStringLiteral("WWWWWWWWWW"), pixelFont(260));
    EXPECT_EQ(raster.Width, 320);
    EXPECT_EQ(raster.Height, 200);
    EXPECT_GT(raster.image.countWhite(), 0);
}

TEST(TextTool, CommittedGlyphsJoinOrLeaveTheSpinAreaAndNothingElseChanges)
{
    TextRaster glyphs;
    RenderText(glyphs, QStringLiteral("Hi there"), pixelFont(30));
    struct Case {
        bool left;
        QPoint at;
    };
    // Cases cover joining and leaving the area, a placement that runs off the bottom-right corner
    // and a negative x that runs off the left.
    for (const Case& c : {Case{true, {0, 0}}, Case{false, {0, 0}}, Case{true, {250, 180}}, Case{false, {-10, 50}}}) {
        Document doc = documentWithArea(!c.left);
        // Pixels already set to the text's value must stay so, whether or not a glyph covers them.
        doc.SpinAreaLayer->fillRect(QRect(0, 0, 20, 200), c.left);  // some pixels already as the text sets them
        const MaskBitmap before = *doc.SpinAreaLayer;
        StartText(doc, c.left);
        EXPECT_TRUE(doc.TextPending);
        EXPECT_EQ(doc.TextInSpinColor, c.left);
        EXPECT_EQ(QPoint(doc.TextX, doc.TextY), QPoint(0, 0));
        doc.TextImage = glyphs;
        // Placing the text also moves the document's pointer to the given point.
        PlaceText(doc, c.at);
        EXPECT_EQ(QPoint(doc.PointerX, doc.PointerY), c.at);
        CommitText(doc);
        EXPECT_FALSE(doc.TextPending);
        for (int y = 0; y < kPictureHeight; ++y)
            for (int x = 0; x < kPictureWidth; ++x) {
                // Glyph coordinates are the picture ones less the placement offset; outside the
                // raster, isWhite must report false.
                const bool glyph = glyphs.image.isWhite(x - c.at.x(), y - c.at.y());
                ASSERT_EQ(doc.SpinAreaLayer->isWhite(x, y), glyph ? c.left : before.isWhite(x, y)) << x << "," << y;
            }
        // Committing cuts the raster at the picture edge, yet the text image must end up as it
        // was.
        EXPECT_TRUE(doc.TextImage.image == glyphs.image);  // restored after the cut
    }
}

TEST(TextTool, AnEmptyTextChangesNothingAndCancelLeavesNoExtent)
{
    for (bool left : {true, false}) {
        Document doc = documentWithArea(false);
        doc.SpinAreaLayer->fillRect(QRect(10, 10, 50, 50), true);
        const MaskBitmap before = *doc.SpinAreaLayer;
        StartText(doc, left);
        // Empty text renders no glyphs, so committing it must leave the area as it was.
        RenderText(doc.TextImage, QString(), defaultTextFont());
        CommitText(doc);
        EXPECT_TRUE(*doc.SpinAreaLayer == before);

        StartText(doc, left);
        RenderText(doc.TextImage, QStringLiteral("Gone"), defaultTextFont());
        const MaskBitmap rendered = doc.TextImage.image;
        CancelText(doc);
        EXPECT_FALSE(doc.TextPending);
        EXPECT_EQ(doc.TextImage.Width, 0);
        EXPECT_EQ(doc.TextImage.Height, 0);
        // Cancelling zeroes the extent but leaves the glyph bits in the image.
        EXPECT_TRUE(doc.TextImage.image == rendered);
        EXPECT_TRUE(*doc.SpinAreaLayer == before);

        // A text started after that one shows none of its glyphs.
        StartText(doc, left);
        // StartText clears the previous glyphs and width but sets a line height again.
        EXPECT_EQ(doc.TextImage.Width, 0);
        EXPECT_GT(doc.TextImage.Height, 0);
        MaskBitmap none;
        none.fill(false);
        EXPECT_TRUE(doc.TextImage.image == none);
    }
}
