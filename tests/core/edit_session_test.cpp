// The rules of steps and of unsaved work, as the editing session keeps them: which events make a
// step, which are no edit, how a stroke ends whatever takes it away, and when there is work that
// no file holds.
#include "animation/spin_colors.h"
#include "session/edit_session.h"
#include "support/picture_state.h"
#include "support/temp_files.h"
#include "support/tool_context.h"
#include "tools/tool_table.h"
#include "workspace/edit_menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace rv;
using namespace rv::test;

namespace {

enum class Event {
    Press,       // left press at (50, 50)
    PressMiddle, // the middle button: draws nothing
    Move,        // to (90, 70), a button held
    Release,     // at (90, 70)
    Interrupt,   // something takes the pointer away (a modal box, focus lost, the close question)
    LostRelease, // a move that reports no button held
    Save,        // to the picture's own file
    Undo,
    Redo,
    Tidy,         // a change that is no edit: colour layer 0 emptied
    Load,         // the other picture
    Import,       // an imported picture, which has no file
    PaletteAbove, // Palette Edit OK that changes only a slot beyond N
    PaletteSame,  // Palette Edit OK that changes nothing
    Play,         // the palette starts spinning (Space, or the Play button)
    Stop,         // it stops
};

class EditSessionTest : public TempFilesTest {
protected:
    void SetUp() override
    {
        BmpLayout layout;
        layout.palette = testPalette();
        picture = put(QStringLiteral("picture.bmp"), makeBmp(layout));
        other = put(QStringLiteral("other.bmp"), makeBmp(layout));
        session = std::make_unique<EditSession>();
        session->load(picture, quiet);
        host = std::make_unique<BareToolHost>(session->document());
        session->attach(*host);
        session->chooseTool(0, 4, ToolCode::FreeHand, 3);
    }

    void run(Event e)
    {
        EditSession& s = *session;
        switch (e) {
        case Event::Press:
            s.press(QPoint(50, 50), Qt::LeftButton, false);
            break;
        case Event::PressMiddle:
            s.press(QPoint(50, 50), Qt::MiddleButton, false);
            break;
        case Event::Move:
            s.move(QPoint(90, 70), false);
            break;
        case Event::Release:
            s.release(QPoint(90, 70), false);
            break;
        case Event::Interrupt:
            s.finishPending(Pending::Stroke);
            break;
        case Event::LostRelease:
            s.move(QPoint(95, 75), false, false);
            break;
        case Event::Save:
            s.save(picture, quiet);
            break;
        case Event::Undo:
            s.undo();
            break;
        case Event::Redo:
            s.redo();
            break;
        case Event::Tidy:
            s.tidy([](Document& d) { d.SpinColorLayers[0]->fill(false); });
            break;
        case Event::Load:
            s.load(other, quiet);
            break;
        case Event::Import:
            s.adopt(QuantizedPicture{std::vector<std::uint8_t>(kPixelCount, 1), {0x102030, 0x405060}, 0, {}},
                    QStringLiteral("/pictures/photo.jpg"), quiet);
            break;
        case Event::PaletteAbove:
        case Event::PaletteSame:
            s.edit(paletteEditStepName(), [e](Document& d) {
                std::uint8_t count = 0;
                SpinColorSet colors{};
                GetSpinColors(d, count, colors);
                if (e == Event::PaletteAbove) colors[count + 2] ^= 0x203040;
                SetSpinColors(d, count, colors);
            });
            break;
        case Event::Play:
            s.lockForSpinning();
            break;
        case Event::Stop:
            s.finishPending(Pending::Spinning);
            break;
        }
    }

    Feedback quiet;
    QString picture, other;
    std::unique_ptr<EditSession> session;
    std::unique_ptr<BareToolHost> host;
};

} // namespace

TEST_F(EditSessionTest, EventSequencesGiveTheirStepsAndUnsavedWork)
{
    using enum Event;
    struct Case {
        const char* what;
        std::vector<Event> events;
        std::size_t undo, redo;
        bool dirty;
        const char* lastStep; // the step Undo would take back, "" for none
    };
    const Case cases[] = {
        {"a picture just loaded", {}, 0, 0, false, ""},
        {"a press alone is unsaved work", {Press}, 0, 0, true, ""},
        {"a stroke is one step", {Press, Move, Release}, 1, 0, true, "Free hand"},
        {"a middle press draws nothing and changes nothing", {PressMiddle, Move, Release}, 0, 0, false, ""},
        {"a stroke taken away ends as a release would", {Press, Move, Interrupt}, 1, 0, true, "Free hand"},
        {"a move without a button ends a stroke whose release was lost",
         {Press, Move, LostRelease},
         1,
         0,
         true,
         "Free hand"},
        {"the release after an interruption does nothing more",
         {Press, Interrupt, Move, Release},
         1,
         0,
         true,
         "Free hand"},
        {"a save leaves nothing unsaved", {Press, Move, Release, Save}, 1, 0, false, "Free hand"},
        {"a stroke saved in its middle is still unsaved work", {Press, Move, Save}, 0, 0, true, ""},
        {"a save in a stroke leaves the stroke's step unsaved", {Press, Move, Save, Release}, 1, 0, true, "Free hand"},
        {"undo back to the state loaded", {Press, Release, Undo}, 0, 1, false, ""},
        {"undo back past the state saved", {Press, Release, Save, Undo}, 0, 1, true, ""},
        {"redo back to the state saved", {Press, Release, Save, Undo, Redo}, 1, 0, false, "Free hand"},
        {"undo waits for the stroke's end", {Press, Move, Undo}, 0, 0, true, ""},
        {"a tidy-up is no step and no change", {Tidy}, 0, 0, false, ""},
        {"a tidy-up in a stroke joins the stroke's step", {Press, Tidy, Release}, 1, 0, true, "Free hand"},
        {"a tidy-up after undo keeps the redo", {Press, Release, Undo, Tidy}, 0, 1, false, ""},
        {"a load starts a new history", {Press, Release, Load}, 0, 0, false, ""},
        {"a load ends the stroke first", {Press, Move, Load, Move, Release}, 0, 0, false, ""},
        {"an imported picture is unsaved work with a new history", {Press, Release, Import}, 0, 0, true, ""},
        {"a stroke on an imported picture is a step", {Import, Press, Release, Undo}, 0, 1, true, ""},
        {"Palette Edit of a slot beyond N is a step and a change", {PaletteAbove}, 1, 0, true, "Palette Edit"},
        {"Palette Edit without a change is no step", {PaletteSame}, 0, 0, false, ""},
        {"Palette Edit after a stroke is a step of its own",
         {Press, Release, PaletteAbove, Undo},
         1,
         1,
         true,
         "Free hand"},
        {"Palette Edit in a stroke ends the stroke first", {Press, Move, PaletteAbove}, 2, 0, true, "Palette Edit"},
        {"Play in a stroke ends the stroke first", {Press, Move, Play, Release, Stop}, 1, 0, true, "Free hand"},
        {"Play in a stroke, then undo once it stops", {Press, Play, Release, Stop, Undo}, 0, 1, false, ""},
        {"a press while spinning draws nothing", {Play, Press, Release, Stop}, 0, 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        for (Event e : c.events)
            run(e);
        const History& h = session->history();
        EXPECT_EQ(h.undoCount(), c.undo);
        EXPECT_EQ(h.redoCount(), c.redo);
        EXPECT_EQ(session->dirty(), c.dirty);
        EXPECT_EQ(h.canUndo() ? h.undoName() : QString(), QString::fromLatin1(c.lastStep));
    }
}

TEST_F(EditSessionTest, AStrokeEndedByALoadDrawsNothingIntoTheNewPicture)
{
    run(Event::Press);
    run(Event::Move);
    run(Event::Load);
    const PictureState loaded(session->document());
    run(Event::Move);
    run(Event::Release);
    EXPECT_FALSE(session->stroking());
    EXPECT_EQ(PictureState(session->document()), loaded);
}

TEST_F(EditSessionTest, UndoOfAStrokeWithATidyUpGivesBackThePictureBeforeBoth)
{
    const PictureState start(session->document());
    run(Event::Press);
    run(Event::Tidy);
    run(Event::Move);
    run(Event::Release);
    run(Event::Undo);
    EXPECT_EQ(PictureState(session->document()), start);
}

TEST_F(EditSessionTest, RedoAfterASaveWritesWhatTheSameStepsDoneByHandWrite)
{
    // An ordinary pixel of index 240 moves at a save with 16 spin colours to entry 237, the nearest
    // below 240, and at the next save with 20 from there to entry 20; from 240 itself it would go
    // to entry 10.
    BmpLayout layout;
    layout.palette[240] = 0x646464; // (100, 100, 100)
    layout.palette[237] = 0x64646E; // (110, 100, 100)
    layout.palette[10] = 0x736464;  // (100, 100, 115)
    layout.palette[20] = 0x646478;  // (120, 100, 100)
    layout.pixel = [](int x, int) { return std::uint8_t(x < 160 ? 240 : 5); };
    const QByteArray original = makeBmp(layout);
    const auto twentyColours = [](Document& d) {
        std::uint8_t count = 0;
        SpinColorSet colors{};
        GetSpinColors(d, count, colors);
        SetSpinColors(d, 20, colors);
    };

    const QString byHand = put(QStringLiteral("by-hand.bmp"), original);
    EditSession hand;
    hand.load(byHand, quiet);
    hand.save(byHand, quiet);
    hand.edit(paletteEditStepName(), twentyColours);
    const PictureState edited(hand.document());
    hand.save(byHand, quiet);

    const QString redone = put(QStringLiteral("redone.bmp"), original);
    EditSession s;
    s.load(redone, quiet);
    s.edit(paletteEditStepName(), twentyColours);
    s.undo();
    s.save(redone, quiet);
    s.redo();
    EXPECT_EQ(PictureState(s.document()), edited);
    s.save(redone, quiet);
    EXPECT_EQ(readFile(redone), readFile(byHand));
}

TEST_F(EditSessionTest, APageChosenInADragEndsTheDragWhereThePointerWas)
{
    // Line on the setup page, then the colouring page chosen from the keyboard with the button
    // still down: the line ends where the pointer was, and what the button does next draws nothing.
    session->chooseTool(0, 3, ToolCode::Line, 3);
    session->press(QPoint(40, 100), Qt::LeftButton, false);
    session->move(QPoint(100, 100), false);
    session->chooseTool(1, 0, ToolCode::LineGradate, 6);
    EXPECT_FALSE(session->stroking());
    EXPECT_EQ(session->history().undoName(), QStringLiteral("Line"));
    EXPECT_TRUE(session->document().SpinAreaLayer->isWhite(70, 100));
    const PictureState lineEnded(session->document());
    session->move(QPoint(200, 100), false);
    session->release(QPoint(280, 100), false);
    EXPECT_EQ(session->tools().drag().anchor, QPoint(40, 100));
    EXPECT_EQ(session->tools().drag().end, QPoint(100, 100));
    EXPECT_EQ(session->history().undoCount(), 1u);
    EXPECT_EQ(PictureState(session->document()), lineEnded);
}

TEST_F(EditSessionTest, ADragToolChosenInAStrokeDrawsNothingFromAnEarlierDrag)
{
    // A line on the first picture leaves its drag behind; on the next picture a Free hand stroke
    // is ended by the Line tool chosen in its middle.
    const Document& doc = session->document();
    session->chooseTool(0, 3, ToolCode::Line, 3);
    session->press(QPoint(50, 50), Qt::LeftButton, false);
    session->move(QPoint(90, 70), false);
    run(Event::Load); // ends the line where the pointer was
    ASSERT_EQ(session->tools().drag().end, QPoint(90, 70));

    session->chooseTool(0, 4, ToolCode::FreeHand, 3);
    session->press(QPoint(200, 150), Qt::LeftButton, false);
    session->chooseTool(0, 3, ToolCode::Line, 3);
    session->move(QPoint(240, 150), false);
    session->release(QPoint(260, 150), false);
    EXPECT_TRUE(doc.SpinAreaLayer->isWhite(200, 150));
    EXPECT_FALSE(doc.SpinAreaLayer->isWhite(230, 150));
    // Nothing on the way from the first picture's anchor: every spin pixel lies around the dot.
    const QRect aroundDot(195, 145, 11, 11);
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            if (doc.SpinAreaLayer->isWhite(x, y)) {
                ASSERT_TRUE(aroundDot.contains(x, y)) << x << "," << y;
            }
}
