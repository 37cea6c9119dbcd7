/*
 * Checks colour spinning: BeginSpinning, then repeated AdvanceSpin ticks that build one frame a
 * tick during the first cycle of n phases and replay the built frames afterwards, and EndSpinning,
 * which releases them. The fixture loads an n-colour spin picture whose top half holds spin pixels
 * in layer x mod n, and RasterCounts checks how many rasters are alive. Separate cases cover how
 * the view is composed, SetSpinColors and GetSpinColors resizing and recolouring the spin layers,
 * and whether SetSpinColors reports a change.
 */
#include "animation/spin_colors.h"
#include "animation/spin_view.h"
#include "animation/spinning.h"
#include "document/color_layers.h"
#include "document/loading.h"
#include "support/fixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

using namespace rv;
using namespace rv::test;

namespace {

// Rows 0..99 are spin pixels, pixel (x, y) in colour layer x mod n; rows 100..199 are picture.
std::uint8_t spinIndex(int n, int x, int y) { return std::uint8_t(y < 100 ? 256 - n + x % n : (x + y) % (256 - n)); }

// Fixture holding a temporary folder, a silent Feedback, the document, the animation state and the
// view that AdvanceSpin draws into.
class Spinning : public ::testing::Test {
protected:
    QTemporaryDir dir;
    Feedback quiet;
    Document doc;
    SpinAnimation animation;
    LayerBitmap view;

    void load(int n)
    {
        const QString path = dir.filePath(QStringLiteral("spin%1.bmp").arg(n));
        // The file is rewritten for each count, under a name carrying n.
        writeFile(path, makeSpinBmp(n, 200, [n](int x, int y) { return spinIndex(n, x, y); }));
        LoadPicture(doc, path, quiet);
        ASSERT_EQ(doc.SpinColorCount, n);
        // Rebuilds every colour layer from the loaded indexes before any spin step reads them.
        RebuildColorLayers(doc, kAllLayers);
    }
    // The colour a viewer shows for file index j at step p of rotating the last n palette entries.
    static ColorValue viewerColor(int n, int j, int p)
    {
        const int first = 256 - n;
        // Rotating by p shows entry first + (j - first + p) mod n for spin index j. For example, n
        // = 8, p = 1 and j = 255 give entry 248.
        return testPalette()[j < first ? j : first + (j - first + p) % n];
    }
};

// Records the progress percentages passed on.
struct ProgressLog : Feedback {
    std::vector<int> values;
    void setProgress(int percent) override { values.push_back(percent); }
};

}  // namespace

TEST_F(Spinning, FirstCycleBuildsFramesOneATickThenReplays)
{
    load(16);
    // A spin pixel that no colour layer holds.
    doc.SpinColorLayers[3]->setPixel(3, 0, false);
    BeginSpinning(animation);

    // The first tick moves to phase 1 and builds frame 1; frame 0 is counted from the start, so
    // the count becomes 2.
    SpinStep step = AdvanceSpin(animation, doc, view, quiet);
    EXPECT_EQ(step.phase, 1);
    EXPECT_TRUE(step.built);
    EXPECT_FALSE(step.framesComplete);
    EXPECT_EQ(animation.SpinFrameCount, 2);
    // At phase p, layer k shows slot (k + p) mod n, so layer 15 at phase 1 wraps round to slot 0.
    EXPECT_EQ(view.pixel(0, 0), doc.spinColor(1)) << "layer 0 shows slot 1";
    EXPECT_EQ(view.pixel(15, 0), doc.spinColor(0)) << "layer 15 shows slot 0";
    EXPECT_EQ(view.pixel(3, 0), kWhite) << "a spin pixel in no layer is white";
    EXPECT_EQ(view.pixel(7, 150), testPalette()[spinIndex(16, 7, 150)]) << "the picture stays";

    for (int tick = 2; tick <= 15; ++tick) {
        step = AdvanceSpin(animation, doc, view, quiet);
        EXPECT_TRUE(step.built) << tick;
        // Frame 15 is the sixteenth and last of the 16, so its tick reports the cycle complete.
        EXPECT_EQ(step.framesComplete, tick == 15) << "the last frame completes the cycle, tick " << tick;
    }
    EXPECT_EQ(animation.SpinFrameCount, 16);
    // The live raster count recorded here must not grow during replay.
    const int layers = RasterCounts::liveLayers();

    step = AdvanceSpin(animation, doc, view, quiet);  // the 16th tick
    // Phase 16 wraps to 0, which uses the existing frame 0 and builds nothing.
    EXPECT_EQ(step.phase, 0);
    EXPECT_TRUE(step.framesComplete);
    EXPECT_FALSE(step.built);
    EXPECT_EQ(view.pixel(0, 0), doc.spinColor(0));
    EXPECT_EQ(view.pixel(15, 0), doc.spinColor(15));

    // The second cycle builds nothing.
    for (int tick = 1; tick <= 16; ++tick) {
        step = AdvanceSpin(animation, doc, view, quiet);
        EXPECT_FALSE(step.built);
        // Replayed phases keep counting modulo 16.
        EXPECT_EQ(step.phase, tick % 16);
        EXPECT_EQ(view.pixel(0, 0), doc.spinColor(tick % 16));
    }
    EXPECT_EQ(RasterCounts::liveLayers(), layers);
}

TEST_F(Spinning, AnimationAgreesWithAViewerRotatingTheFilesPalette)
{
    const int n = 8;
    load(n);
    BeginSpinning(animation);
    for (int tick = 1; tick <= 2 * n; ++tick) {
        AdvanceSpin(animation, doc, view, quiet);
        const int p = tick % n;
        int wrong = 0;
        for (int y = 0; y < kPictureHeight; ++y)
            for (int x = 0; x < kPictureWidth; ++x) wrong += view.pixel(x, y) != viewerColor(n, spinIndex(n, x, y), p);
        EXPECT_EQ(wrong, 0) << "phase " << p;
    }
}

TEST_F(Spinning, ProgressRunsOverTheFirstCycleOnly)
{
    struct Case {
        int n, first, last;
    };
    // Expected first and last progress percentages for the ticks of the first cycle at each count.
    for (const Case c : {Case{8, 12, 98}, Case{9, 11, 98}, Case{10, 10, 99}, Case{32, 3, 99}}) {
        load(c.n);
        BeginSpinning(animation);
        ProgressLog log;
        // Runs ticks 1 to n - 1, that is, every tick that builds a frame.
        for (int tick = 1; tick < c.n; ++tick) AdvanceSpin(animation, doc, view, log);
        ASSERT_FALSE(log.values.empty());
        EXPECT_EQ(log.values.front(), c.first) << c.n;
        EXPECT_EQ(log.values.back(), c.last) << c.n;
        EXPECT_TRUE(std::is_sorted(log.values.begin(), log.values.end())) << c.n;
        const std::size_t built = log.values.size();
        for (int tick = 0; tick < c.n; ++tick) AdvanceSpin(animation, doc, view, log);
        EXPECT_EQ(log.values.size(), built) << "replay reports no progress, N = " << c.n;
        // Ending resets the animation, so the next case starts from a fresh first cycle.
        EndSpinning(animation);
    }
}

TEST_F(Spinning, StoppingReleasesBuiltFramesAndARestartRebuildsThem)
{
    load(16);
    const int layers = RasterCounts::liveLayers();
    BeginSpinning(animation);
    for (int tick = 0; tick < 2; ++tick) AdvanceSpin(animation, doc, view, quiet);
    const LayerBitmap frame2 = *animation.SpinFrames[2];
    // Two built frames plus the copy taken above.
    EXPECT_EQ(RasterCounts::liveLayers(), layers + 3);  // frames 1 and 2, and the copy

    EndSpinning(animation);
    EXPECT_FALSE(animation.Spinning);
    EXPECT_EQ(animation.SpinPhase, 0);
    EXPECT_EQ(animation.SpinFrameCount, 1);
    // Stopping leaves the preview frame flag set in the document.
    EXPECT_TRUE(doc.PreviewFrame);
    for (int f = 1; f < kMaxSpinColors; ++f) EXPECT_FALSE(animation.SpinFrames[f]) << f;
    // Only the copy is still alive: the built frames were released.
    EXPECT_EQ(RasterCounts::liveLayers(), layers + 1);

    // Without a running animation a tick does nothing.
    const LayerBitmap before = view;
    EXPECT_EQ(AdvanceSpin(animation, doc, view, quiet).phase, 0);
    EXPECT_TRUE(view == before);

    BeginSpinning(animation);
    EXPECT_TRUE(AdvanceSpin(animation, doc, view, quiet).built);
    EXPECT_TRUE(AdvanceSpin(animation, doc, view, quiet).built);
    // The rebuilt frame matches the one built before stopping.
    EXPECT_TRUE(*animation.SpinFrames[2] == frame2);
}

TEST(SpinView, ComposingIsCopyThenOrAreaThenAndFrame)
{
    // A fixed seed keeps the random bitmaps the same on every run.
    std::mt19937 random(7);
    LayerBitmap picture, frame, view, expected;
    MaskBitmap area;
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x) {
            picture.setPixel(x, y, random() & kWhite);
            frame.setPixel(x, y, random() & kWhite);
            // Whole words in and out of the area, then a mixed run.
            area.setPixel(x, y, y < 20 || (y >= 40 && (random() & 1) != 0));
        }
    expected.draw(picture, RasterOp::Copy);
    expected.draw(area, RasterOp::Or);
    expected.draw(frame, RasterOp::And);
    // The result must equal copying the picture, OR-ing the area over it and AND-ing the frame.
    ComposeSpinFrame(picture, area, frame, view);
    EXPECT_TRUE(view == expected);
}

TEST_F(Spinning, SpinColorsChangeTheLayersAtTheTopEnd)
{
    load(16);
    const int masks = RasterCounts::liveMasks();
    SpinColorSet colors{};
    // Distinct colours in all 32 slots, so that any slot moving shows up.
    for (int k = 0; k < kMaxSpinColors; ++k) colors[k] = ColorValue(0x010203 * (k + 1));

    SetSpinColors(doc, 8, colors);
    EXPECT_EQ(doc.SpinColorCount, 8);
    // Going from 16 to 8 colours frees 8 masks.
    EXPECT_EQ(RasterCounts::liveMasks(), masks - 8);
    for (int k = 0; k < kMaxSpinColors; ++k) {
        // Every slot is stored, including those beyond the count.
        EXPECT_EQ(doc.PaletteTable[k], colors[k]) << "all 32 slots travel, " << k;
        EXPECT_EQ(bool(doc.SpinColorLayers[k]), k < 8) << k;
    }
    // Layer 7 holds x mod 16 = 7 in rows 0..99: 20 columns of 320, over 100 rows.
    EXPECT_EQ(doc.SpinColorLayers[7]->countWhite(), 100 * 20) << "kept layers keep their pixels";

    SetSpinColors(doc, 12, colors);
    // Growing to 12 allocates 4 masks again.
    EXPECT_EQ(RasterCounts::liveMasks(), masks - 4);
    for (int k = 8; k < 12; ++k) EXPECT_EQ(doc.SpinColorLayers[k]->countWhite(), 0) << "new layers are black, " << k;

    std::uint8_t count = 0;
    SpinColorSet got{};
    GetSpinColors(doc, count, got);
    EXPECT_EQ(count, 12);
    EXPECT_EQ(got, colors);

    // Counts of 0 and above 32 are ignored, leaving count and slots as they were.
    for (std::uint8_t bad : {0, 33}) {
        SetSpinColors(doc, bad, SpinColorSet{});
        EXPECT_EQ(doc.SpinColorCount, 12);
        EXPECT_EQ(doc.PaletteTable[0], colors[0]);
    }
}

TEST_F(Spinning, SetSpinColorsTellsWhetherTheCountOrAnySlotChanged)
{
    struct Case {
        const char* what;
        int count;
        int slot; // the slot given another colour, -1: none
        bool changed;
    };
    const Case cases[] = {
        {"the same count and colours", 16, -1, false},
        {"another colour", 16, 15, true},
        {"another colour in a slot beyond the count", 16, 20, true},
        {"fewer colours", 8, -1, true},
        {"more colours", 20, -1, true},
        {"a count out of range", 33, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(16);
        std::uint8_t count = 0;
        SpinColorSet colors{};
        GetSpinColors(doc, count, colors);
        // Flipping the low bit of each channel gives another colour in the chosen slot.
        if (c.slot >= 0) colors[c.slot] ^= 0x010101;
        EXPECT_EQ(SetSpinColors(doc, std::uint8_t(c.count), colors), c.changed);
    }
}
