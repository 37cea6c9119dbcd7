/*
 * Checks History, which holds the states of a Document as named steps: reset takes the starting
 * state, record adds a step only when the document differs from the state held, undo and redo put
 * the document back into earlier or later states, and absorb folds a change into the current state
 * without adding a step. Each test changes the document directly between these calls, so the order
 * reset, change, record matters. A flag given to reset, and markSaved, set which state counts as
 * saved, and atSavedState follows it through undo and redo. A byte budget passed to the
 * constructor drops the oldest steps.
 */
#include "animation/spin_colors.h"
#include "document/history.h"
#include "support/document_fixture.h"
#include "support/history_edits.h"
#include "support/picture_state.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <functional>

using namespace rv;
using namespace rv::test;

namespace {

struct ChangeCase {
    const char* name;
    std::function<void(Document&)> change;
};

const ChangeCase kChanges[] = {
    {"spin area stroke",
     [](Document& doc) {
         strokeSpinArea(doc, {10, 10}, {40, 25});
     }},
    {"one pixel of a colour layer", [](Document& doc) { doc.SpinColorLayers[5]->setPixel(319, 199, true); }},
    {"pixels and palette",
     [](Document& doc) {
         (*doc.PixelBuffer)[bufferOffset(7, 3)] = 200;
         // This palette entry lies above the spin colours, at kMaxSpinColors + 200.
         doc.PaletteTable[kMaxSpinColors + 200] = 0x123456;
     }},
    {"fewer spin colours drop layers", [](Document& doc) { setCount(doc, 4); }},
    {"more spin colours add layers", [](Document& doc) { setCount(doc, 32); }},
    {"header fields",
     [](Document& doc) {
         // Header fields and the HasSpinInfo flag are part of what a step must restore.
         doc.FileHeader.resolution[2] = 9;
         doc.FileHeader.colorsUsed = 256;
         doc.HasSpinInfo = !doc.HasSpinInfo;
     }},
};

// Sixteen spin colours, every layer painted in a pattern, and pixels set to i * 31 cut to a byte:
// i = 9 gives 279, stored as 23, so neighbouring pixels differ.
Document paintedDocument()
{
    Document doc = makeDocument(16);
    paintLayers(
        doc, [](int x, int y) { return (x + y) % 3 != 0; }, [](int x, int y) { return (x / 7 + y) % 16; });
    for (int i = 0; i < kPixelCount; ++i)
        (*doc.PixelBuffer)[i] = std::uint8_t(i * 31);
    return doc;
}

} // namespace

TEST(History, UndoRestoresAndRedoReappliesEveryKindOfChange)
{
    for (const ChangeCase& c : kChanges) {
        SCOPED_TRACE(c.name);
        Document doc = paintedDocument();
        History history;
        // true makes the state just taken count as saved.
        history.reset(doc, true);
        const PictureState before(doc);
        c.change(doc);
        const PictureState after(doc);
        // record returns true only when it added a step.
        ASSERT_TRUE(history.record(doc, QStringLiteral("Change")));
        EXPECT_EQ(history.undoName(), QStringLiteral("Change"));
        ASSERT_TRUE(history.undo(doc));
        EXPECT_EQ(PictureState(doc), before);
        EXPECT_FALSE(history.canUndo());
        ASSERT_TRUE(history.redo(doc));
        EXPECT_EQ(PictureState(doc), after);
        EXPECT_FALSE(history.canRedo());
    }
}

TEST(History, NothingChangedAddsNoStepAndKeepsRedo)
{
    Document doc = paintedDocument();
    History history;
    history.reset(doc, true);
    strokeSpinArea(doc, {0, 0}, {5, 5});
    ASSERT_TRUE(history.record(doc, QStringLiteral("Free hand")));
    // After the undo the document equals the state before the stroke, so "Pick" finds nothing
    // changed, returns false and keeps the stroke to redo.
    history.undo(doc);
    EXPECT_FALSE(history.record(doc, QStringLiteral("Pick")));
    EXPECT_TRUE(history.canRedo());
    // A real change drops the step that could be redone.
    doc.SpinColorLayers[0]->setPixel(1, 1, true);
    EXPECT_TRUE(history.record(doc, QStringLiteral("Brush")));
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.undoCount(), 1u);
}

TEST(History, StepsUndoneInTurnGiveBackEachEarlierState)
{
    Document doc = paintedDocument();
    History history;
    history.reset(doc, true);
    std::vector<PictureState> states{PictureState(doc)};
    for (const ChangeCase& c : kChanges) {
        c.change(doc);
        ASSERT_TRUE(history.record(doc, QString::fromLatin1(c.name)));
        states.emplace_back(doc);
    }
    // states[i] is the state after step i; undoing from the top must give states[i - 1] each time,
    // down to i = 1, and then one more undo fails.
    for (std::size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(history.undo(doc));
        EXPECT_EQ(PictureState(doc), states[i - 1]) << i;
    }
    EXPECT_FALSE(history.undo(doc));
    // Redo until none is left.
    while (history.redo(doc)) {
    }
    EXPECT_EQ(PictureState(doc), states.back());
}

TEST(History, AbsorbedChangeBelongsToTheLastStep)
{
    Document doc = paintedDocument();
    History history;
    history.reset(doc, true);
    const PictureState start(doc);
    strokeSpinArea(doc, {100, 50}, {120, 60});
    ASSERT_TRUE(history.record(doc, QStringLiteral("Free hand")));
    // A tidy-up that is no edit of its own, overlapping the stroke and reaching beyond it.
    doc.SpinAreaLayer->fill(true);
    setCount(doc, 8);
    // The tidy-up joins the last step: undo goes back to start, redo gives the tidied state, and
    // the count stays at one.
    history.absorb(doc);
    const PictureState tidied(doc);
    EXPECT_EQ(history.undoCount(), 1u);
    history.undo(doc);
    EXPECT_EQ(PictureState(doc), start);
    history.redo(doc);
    EXPECT_EQ(PictureState(doc), tidied);

    // With no step to undo, the tidy-up is where undoing ends.
    history.undo(doc);
    doc.SpinColorLayers[3]->fill(true);
    history.absorb(doc);
    const PictureState base(doc);
    history.redo(doc);
    history.undo(doc);
    EXPECT_EQ(PictureState(doc), base);
}

TEST(History, SavedStateFollowsUndoAndRedo)
{
    Document doc = paintedDocument();
    History history;
    history.reset(doc, true);
    EXPECT_TRUE(history.atSavedState());
    doc.SpinColorLayers[0]->setPixel(3, 3, true);
    history.record(doc, QStringLiteral("A"));
    EXPECT_FALSE(history.atSavedState());
    history.undo(doc);
    EXPECT_TRUE(history.atSavedState());
    history.redo(doc);
    // The saved mark moves to the state after A; recording B and undoing it returns there.
    history.markSaved();
    doc.SpinColorLayers[0]->setPixel(4, 4, true);
    history.record(doc, QStringLiteral("B"));
    history.undo(doc);
    EXPECT_TRUE(history.atSavedState());
    history.undo(doc);
    EXPECT_FALSE(history.atSavedState());
    // A new step where the saved state could be redone leaves no way back to it.
    doc.SpinColorLayers[0]->setPixel(5, 5, true);
    history.record(doc, QStringLiteral("C"));
    history.undo(doc);
    EXPECT_FALSE(history.atSavedState());

    // A picture that is not in any file yet is never saved.
    history.reset(doc, false);
    EXPECT_FALSE(history.atSavedState());
}

TEST(History, ThousandSmallStrokesStayWellUnderSixteenMegabytes)
{
    Document doc = makeDocument(32);
    History history;
    history.reset(doc, true);
    for (int i = 0; i < 1000; ++i) {
        // Strokes in turn drawn and rubbed out again, each 20 by 15 pixels long.
        const QPoint from((i / 2 * 37) % 300, (i / 2 * 11) % 180);
        strokeSpinArea(doc, from, from + QPoint(20, 15), i % 2 == 0);
        ASSERT_TRUE(history.record(doc, QStringLiteral("Free hand")));
    }
    EXPECT_EQ(history.undoCount(), 1000u);
    // 16 << 20 is 16,777,216 bytes.
    EXPECT_LE(history.bytes(), std::size_t(16) << 20);
}

TEST(History, BudgetDropsTheOldestSteps)
{
    Document doc = makeDocument(32);
    History history(300'000);
    history.reset(doc, true);
    std::vector<PictureState> states{PictureState(doc)};
    for (int i = 0; i < 20; ++i) {
        // Each step drops or adds 16 whole colour layers: some 128 KB.
        setCount(doc, i % 2 ? 32 : 16);
        (*doc.PixelBuffer)[i] = std::uint8_t(i + 1);
        ASSERT_TRUE(history.record(doc, QStringLiteral("Palette Edit")));
        states.emplace_back(doc);
        EXPECT_LE(history.bytes(), 300'000u);
    }
    const std::size_t kept = history.undoCount();
    EXPECT_LT(kept, 20u);
    EXPECT_GE(kept, 1u);
    while (history.undo(doc)) {
    }
    // After the oldest steps are dropped, undoing everything reaches the state after step 20 -
    // kept; with 2 kept that is states[18].
    EXPECT_EQ(PictureState(doc), states[20 - kept]);
    EXPECT_FALSE(history.atSavedState()); // the loaded state went with the oldest steps
}

TEST(History, AbsorbedChangeAfterUndoKeepsRedoExact)
{
    Document doc = paintedDocument();
    History history;
    history.reset(doc, true);
    strokeSpinArea(doc, {100, 50}, {120, 60});
    ASSERT_TRUE(history.record(doc, QStringLiteral("Free hand")));
    const PictureState after(doc);
    history.undo(doc);
    // A tidy-up of the state undone to, over the stroke's rows and beyond.
    doc.SpinColorLayers[2]->fill(false);
    doc.SpinAreaLayer->fillRect(QRect(90, 40, 60, 40), false);
    history.absorb(doc);
    const PictureState tidied(doc);
    // Redo must give exactly the recorded state after the stroke, although the tidy-up changed
    // bytes the stroke covers.
    history.redo(doc);
    EXPECT_EQ(PictureState(doc), after);
    history.undo(doc);
    EXPECT_EQ(PictureState(doc), tidied);
}

TEST(History, RedoAfterTheTidyUpOfASavePutsTheStepOnTopOfIt)
{
    Document doc = paintedDocument();
    History history;
    history.reset(doc, true);
    strokeSpinArea(doc, {100, 50}, {120, 60});
    ASSERT_TRUE(history.record(doc, QStringLiteral("Free hand")));
    history.undo(doc);
    // A save's tidy-up of the state undone to: a layer the stroke left alone, and spin pixels
    // beside the stroke's, in the bytes it changed.
    doc.SpinColorLayers[2]->fill(false);
    doc.SpinAreaLayer->fillRect(QRect(90, 40, 7, 40), false);
    // OnTop makes the redone step apply on top of the tidied state instead of bringing back the
    // recorded state exactly, as the previous test does.
    history.absorb(doc, History::RedoAfterAbsorb::OnTop);
    const PictureState tidied(doc);
    // The same stroke drawn again on the tidied picture.
    const MaskBitmap tidiedArea = *doc.SpinAreaLayer;
    strokeSpinArea(doc, {100, 50}, {120, 60});
    const PictureState byHand(doc);
    // The expected picture must differ from the tidied one, or the redo check would prove nothing.
    ASSERT_FALSE(byHand == tidied);
    *doc.SpinAreaLayer = tidiedArea;

    history.redo(doc);
    EXPECT_EQ(PictureState(doc), byHand);
    history.undo(doc);
    EXPECT_EQ(PictureState(doc), tidied);
}
