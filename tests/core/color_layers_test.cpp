/*
 * Checks RebuildColorLayers, RefillFirstColorLayer and BuildSpinFrame against LiteralLayers and
 * against single cases. LiteralLayers is a model built from whole-raster operations on 32-bit
 * LayerBitmaps. randomDocument fills the spin area and each layer with seeded random rectangles,
 * so every run sees the same layouts. Each case rebuilds both the document and the model, compares
 * every colour layer and the preview, then refills layer 0 and compares again. The remaining tests
 * each fix one behaviour: a painted layer taking its pixels, clipping to the spin area, white for
 * uncoloured pixels, and the rotation of colours in animation frames.
 */
#include "document/color_layers.h"
#include "support/document_fixture.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace rv;
using namespace rv::test;

namespace {

// The colour layers and frame 0 worked out pass by pass over 32-bit rasters, one whole-raster
// operation a step: the plain model that the mask implementation must agree with.
struct LiteralLayers {
    // The spin area, copied into a 32-bit raster.
    LayerBitmap area;
    // A 32-bit copy of each of the document's SpinColorCount layers, in spin-colour order.
    std::vector<LayerBitmap> layers;
    // The model's preview, built only by rebuild.
    LayerBitmap frame;

    // Copies the area and the first SpinColorCount layers with Copy draws; frame stays as
    // constructed until rebuild fills it.
    explicit LiteralLayers(const Document& doc)
    {
        area.draw(*doc.SpinAreaLayer, RasterOp::Copy);
        for (int k = 0; k < doc.SpinColorCount; ++k) {
            layers.emplace_back();
            layers.back().draw(*doc.SpinColorLayers[k], RasterOp::Copy);
        }
    }

    // With kAllLayers, every layer is only clipped to the area, so overlaps between layers remain.
    // With one index, that layer is clipped first and then takes its pixels away from every other
    // layer.
    void rebuild(const Document& doc, int index)
    {
        const int n = int(layers.size());
        if (index == kAllLayers) {
            for (LayerBitmap& l : layers) l.draw(area, RasterOp::And);
        } else {
            layers[index].draw(area, RasterOp::And);
            LayerBitmap s;  // starts white
            // Xor against a white raster inverts the layer: s is black exactly where layer index
            // is set, so the And below clears those pixels from every other layer.
            s.draw(layers[index], RasterOp::Xor);
            for (int k = 0; k < n; ++k)
                if (k != index) layers[k].draw(s, RasterOp::And);
        }
        // The frame starts white and each layer is Anded in. After MergePaint, t holds the spin
        // colour where the layer is set and white elsewhere, so uncovered pixels stay white and
        // overlapping layers And their colours together, as the tests below expect.
        frame.fill(kWhite);
        LayerBitmap t;
        for (int k = 0; k < n; ++k) {
            t.fill(doc.spinColor(k));
            t.draw(layers[k], RasterOp::MergePaint);
            frame.draw(t, RasterOp::And);
        }
    }

    // Layer 0 becomes the spin area minus every other layer. s starts white, and the running Xor
    // first turns black at a pixel on the first later layer that holds it, so the And removes that
    // pixel at that step, whatever later layers do.
    void refillFirst()
    {
        layers[0].draw(area, RasterOp::Copy);
        LayerBitmap s;
        for (std::size_t k = 1; k < layers.size(); ++k) {
            s.draw(layers[k], RasterOp::Xor);
            layers[0].draw(s, RasterOp::And);
        }
    }
};

// Each document mask is widened to a 32-bit raster with a Copy draw so it can be compared with the
// model's layer. The callers compare the preview themselves.
void expectSameLayers(const LiteralLayers& literal, const Document& doc)
{
    for (int k = 0; k < doc.SpinColorCount; ++k) {
        LayerBitmap mask;
        mask.draw(*doc.SpinColorLayers[k], RasterOp::Copy);
        EXPECT_TRUE(mask == literal.layers[k]) << "colour layer " << k;
    }
}

// Random blobs: a spin area of about half the picture and layers that overlap it, each other and
// the outside.
Document randomDocument(int n, unsigned seed)
{
    // Each mask gets six rectangles, up to 94 by 62, whose corners start inside 300 by 180, so
    // some reach past the right or bottom edge.
    Document doc = makeDocument(n);
    std::mt19937 rng(seed);
    auto blob = [&](MaskBitmap& mask) {
        for (int i = 0; i < 6; ++i) {
            const int x = int(rng() % 300), y = int(rng() % 180), w = 5 + int(rng() % 90), h = 3 + int(rng() % 60);
            mask.fillRect(QRect(x, y, w, h), true);
        }
    };
    blob(*doc.SpinAreaLayer);
    for (int k = 0; k < n; ++k) blob(*doc.SpinColorLayers[k]);
    return doc;
}

}  // namespace

// The cases cover one, eight, sixteen and thirty-two colours, with all layers and with the first,
// a middle and the last index.
TEST(ColorLayers, AgreeWithThePassByPassModel)
{
    struct Case {
        int n;
        int index;
    };
    for (const Case c : {Case{1, kAllLayers}, Case{1, 0}, Case{16, kAllLayers}, Case{16, 0}, Case{16, 5}, Case{16, 15},
                         Case{32, kAllLayers}, Case{32, 31}, Case{8, 3}}) {
        SCOPED_TRACE(testing::Message() << "N " << c.n << " index " << c.index);
        // The seed comes from the case, so n = 16 with index 5 always uses seed 16005 and its own
        // fixed layout.
        Document doc = randomDocument(c.n, unsigned(c.n * 1000 + c.index));
        LiteralLayers literal(doc);
        RebuildColorLayers(doc, c.index);
        literal.rebuild(doc, c.index);
        expectSameLayers(literal, doc);
        EXPECT_TRUE(*doc.PreviewFrame == literal.frame);

        RefillFirstColorLayer(doc);
        literal.refillFirst();
        expectSameLayers(literal, doc);
    }
}

TEST(ColorLayers, PaintedLayerWinsItsPixelsAndAllKeepsOverlaps)
{
    const QPoint p(40, 30);
    // Pixel p lies in layers 2 and 5. Rebuilding layer 5 alone takes p away from layer 2, while
    // kAllLayers keeps it in both, and the preview then shows the two colours Anded.
    for (const int index : {5, kAllLayers}) {
        SCOPED_TRACE(index);
        Document doc = makeDocument(16);
        doc.SpinAreaLayer->fill(true);
        doc.SpinColorLayers[2]->setPixel(p.x(), p.y(), true);
        doc.SpinColorLayers[5]->setPixel(p.x(), p.y(), true);
        RebuildColorLayers(doc, index);
        EXPECT_TRUE(doc.SpinColorLayers[5]->isWhite(p.x(), p.y()));
        EXPECT_EQ(doc.SpinColorLayers[2]->isWhite(p.x(), p.y()), index == kAllLayers);
        const ColorValue shown = index == kAllLayers ? (spinColorOf(2) & spinColorOf(5)) : spinColorOf(5);
        EXPECT_EQ(doc.PreviewFrame->pixel(p.x(), p.y()), shown);
    }
}

TEST(ColorLayers, LayersAreClippedToTheSpinArea)
{
    // Layer 3 holds (10, 10) inside the spin area and (200, 100) outside it.
    for (const int index : {3, kAllLayers}) {
        SCOPED_TRACE(index);
        Document doc = makeDocument(8);
        doc.SpinAreaLayer->fillRect(QRect(0, 0, 50, 50), true);
        doc.SpinColorLayers[3]->setPixel(10, 10, true);
        doc.SpinColorLayers[3]->setPixel(200, 100, true);
        doc.PreviewFrame->fill(0x123456);  // a stale preview: the rebuild starts afresh
        RebuildColorLayers(doc, index);
        EXPECT_TRUE(doc.SpinColorLayers[3]->isWhite(10, 10));
        EXPECT_FALSE(doc.SpinColorLayers[3]->isWhite(200, 100));
        // The rebuild writes the whole preview, so the stale fill outside the area becomes white.
        EXPECT_EQ(doc.PreviewFrame->pixel(200, 100), kWhite);
    }
}

// Before the refill only (1, 1) is coloured, so (5, 5) inside the area still shows white. After
// the refill, layer 0 holds every area pixel that no other layer holds, while (1, 1) keeps colour
// 9 and pixels outside the area stay white.
TEST(ColorLayers, UncolouredSpinPixelsAreWhiteUntilRefilledThenColourZero)
{
    Document doc = makeDocument(16);
    doc.SpinAreaLayer->fillRect(QRect(0, 0, 20, 20), true);
    doc.SpinColorLayers[9]->setPixel(1, 1, true);
    RebuildColorLayers(doc, kAllLayers);
    EXPECT_EQ(doc.PreviewFrame->pixel(5, 5), kWhite);
    EXPECT_EQ(doc.PreviewFrame->pixel(1, 1), spinColorOf(9));

    RefillFirstColorLayer(doc);
    RebuildColorLayers(doc, kAllLayers);
    EXPECT_EQ(doc.PreviewFrame->pixel(5, 5), spinColorOf(0));
    EXPECT_EQ(doc.PreviewFrame->pixel(1, 1), spinColorOf(9));
    EXPECT_FALSE(doc.SpinColorLayers[0]->isWhite(1, 1));
    EXPECT_EQ(doc.PreviewFrame->pixel(100, 100), kWhite);
}

// With one colour there is no other layer to subtract, so layer 0 becomes exactly the spin area,
// and its own pixels outside the area are dropped.
TEST(ColorLayers, WithOneColourRefillCopiesTheSpinArea)
{
    Document doc = makeDocument(1);
    doc.SpinAreaLayer->fillRect(QRect(30, 40, 70, 20), true);
    doc.SpinColorLayers[0]->fillRect(QRect(0, 0, 10, 10), true);
    RefillFirstColorLayer(doc);
    EXPECT_TRUE(*doc.SpinColorLayers[0] == *doc.SpinAreaLayer);
}

// With FileName cleared, both forms of rebuild leave layer 1 fully white and the preview at the
// black the fixture gives it. A default Document with no layers at all is handled as well.
TEST(ColorLayers, WithoutADocumentNothingChanges)
{
    Document doc = makeDocument(4);
    doc.SpinColorLayers[1]->fill(true);
    doc.FileName.clear();
    RebuildColorLayers(doc, kAllLayers);
    RebuildColorLayers(doc, 1);
    EXPECT_EQ(doc.SpinColorLayers[1]->countWhite(), kPixelCount);
    EXPECT_EQ(doc.PreviewFrame->pixel(0, 0), kBlack);
    Document empty;
    RebuildColorLayers(empty, kAllLayers);  // no layers at all: returns
}

// Frame 1 shifts each layer's colour by one: layer k shows colour (k + 1) mod 4, so layer 3 shows
// colour 0. Pixels that no layer holds stay white.
TEST(ColorLayers, AnimationFramesRotateTheColours)
{
    Document doc = makeDocument(4);
    doc.SpinAreaLayer->fill(true);
    for (int k = 0; k < 4; ++k) doc.SpinColorLayers[k]->setPixel(k, 0, true);
    LayerBitmap frame;
    BuildSpinFrame(doc, 1, frame);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(frame.pixel(k, 0), spinColorOf((k + 1) % 4)) << k;
    EXPECT_EQ(frame.pixel(10, 10), kWhite);
}
