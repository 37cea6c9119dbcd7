// The picture tools driven as the pointer handling drives them, on a bare document: the tool that
// ToolCode chooses gets the event, and what a stroke leaves behind is settled at its end.
#include "session/edit_session.h"
#include "support/document_fixture.h"
#include "support/tool_context.h"
#include "tools/tool_frame.h"
#include "tools/tool_objects.h"
#include "tools/tool_table.h"

#include <gtest/gtest.h>

using namespace rv;
using rv::test::BareToolHost;

namespace {

// A document and the tools in a session, driven as the window's pointer handling drives them.
struct Strokes {
    explicit Strokes(Document d) : session(std::move(d)) { session.attach(ctx); }
    void press(QPoint at, bool left = true) { session.press(at, left ? Qt::LeftButton : Qt::RightButton, false); }
    void move(QPoint at) { session.move(at, false); }
    void release(QPoint at) { session.release(at, false); }
    void choose(ToolCode tool, int size) { session.chooseTool(doc.PageMode, doc.ToolIndex, tool, size); }
    EditSession session;
    const Document& doc = session.document();
    BareToolHost ctx{doc};
    ToolFrame& tools = session.tools();
};

// Every layer of the document and the view, to compare before and after.
struct Pixels {
    explicit Pixels(Strokes& s) : area(*s.doc.SpinAreaLayer), view(s.ctx.view())
    {
        for (int k = 0; k < s.doc.SpinColorCount; ++k)
            colors.push_back(*s.doc.SpinColorLayers[k]);
    }
    bool operator==(const Pixels&) const = default;
    MaskBitmap area;
    std::vector<MaskBitmap> colors;
    LayerBitmap view;
};

// A document of four spin colours, the spin area its left half in colour 3, Begin 1 and End 2.
Document colouredDocument(ToolCode tool)
{
    Document doc = test::makeDocument(4);
    doc.SpinAreaLayer->fillRect(QRect(0, 0, 160, 200), true);
    doc.SpinColorLayers[3]->fillRect(QRect(0, 0, 160, 200), true);
    doc.BeginIndex = 1;
    doc.EndIndex = 2;
    doc.ToolCode = tool;
    doc.ToolSize = 8;
    return doc;
}

} // namespace

TEST(ToolFrame, AMoveWithoutAButtonChangesNothingButThePickersReadout)
{
    for (std::uint32_t value = 0; value <= std::uint32_t(ToolCode::ColorPicker); ++value) {
        const ToolCode code = ToolCode(value);
        SCOPED_TRACE(value);
        Strokes s(colouredDocument(code));
        const Pixels before(s);
        s.move(QPoint(150, 100));
        EXPECT_TRUE(Pixels(s) == before);
        // The view shows the spin area in SpinAreaColor, green.
        EXPECT_EQ(s.ctx.hint,
                  code == ToolCode::ColorPicker ? QStringLiteral("|R=0  G=255  B=0   Spin color number 3") : QString());
    }
}

TEST(ToolFrame, CodesWithoutAToolAndTheHiddenFreeHandGradientDrawNothing)
{
    for (std::uint32_t value : {5u, 6u, 7u, 8u, 9u, std::uint32_t(ToolCode::FreeHandGradient)}) {
        SCOPED_TRACE(value);
        Strokes s(colouredDocument(ToolCode(value)));
        const Pixels before(s);
        s.press(QPoint(100, 100));
        s.move(QPoint(170, 120));
        s.release(QPoint(180, 130));
        EXPECT_TRUE(Pixels(s) == before);
        EXPECT_TRUE(s.ctx.repainted.isNull());
    }
}

TEST(ToolFrame, ASecondButtonDuringADragErasesTheBandAndAnchorsAgain)
{
    Strokes s(test::makeDocument(4));
    const Document& doc = s.doc;
    s.choose(ToolCode::Line, 3);
    const LayerBitmap clean = s.ctx.view();
    s.press(QPoint(40, 40));
    s.move(QPoint(120, 90));
    ASSERT_FALSE(s.ctx.view() == clean); // the band shows

    s.press(QPoint(200, 150), false);
    EXPECT_TRUE(s.ctx.view() == clean);
    EXPECT_EQ(s.tools.drag().anchor, QPoint(200, 150));
    EXPECT_EQ(s.tools.drag().end, QPoint(200, 150));

    // The line runs from the new anchor, in the left button's white.
    s.release(QPoint(260, 150));
    EXPECT_FALSE(doc.SpinAreaLayer->isWhite(80, 65));
    EXPECT_TRUE(doc.SpinAreaLayer->isWhite(200, 150));
    EXPECT_TRUE(doc.SpinAreaLayer->isWhite(230, 150));
    EXPECT_TRUE(doc.SpinAreaLayer->isWhite(260, 150));
}

TEST(ToolFrame, ABrushStrokeIsSettledWhenAnotherToolEndsIt)
{
    Strokes s(colouredDocument(ToolCode::Brush));
    const Document& doc = s.doc;
    s.press(QPoint(160, 100), false);
    // Painted across the edge of the spin area, over colour 3.
    ASSERT_TRUE(doc.SpinColorLayers[2]->isWhite(162, 100));
    ASSERT_TRUE(doc.SpinColorLayers[3]->isWhite(158, 100));

    s.choose(ToolCode::FreeHand, 3); // a page chosen from the keyboard meanwhile ends the stroke
    s.release(QPoint(160, 100));
    EXPECT_FALSE(doc.SpinColorLayers[2]->isWhite(162, 100));
    EXPECT_TRUE(doc.SpinColorLayers[2]->isWhite(158, 100));
    EXPECT_FALSE(doc.SpinColorLayers[3]->isWhite(158, 100));
}

TEST(ToolFrame, SpraySeededAlikeRepeatsItsDots)
{
    auto sprayed = [](std::uint32_t seed) {
        Strokes s(test::makeDocument(4));
        s.choose(ToolCode::Spray, 9);
        dynamic_cast<SprayTool&>(s.tools.tool(ToolCode::Spray)).seed(seed);
        s.press(QPoint(100, 100));
        s.move(QPoint(104, 102));
        s.release(QPoint(104, 102));
        return *s.doc.SpinAreaLayer;
    };
    EXPECT_TRUE(sprayed(7) == sprayed(7));
    EXPECT_FALSE(sprayed(7) == sprayed(8));
}
