// A brush stroke that paints more than one colour, or loses its tool before the release, still
// leaves every colour it painted inside the spin area and alone on its pixels.
#include "support/picture_fixture.h"

using namespace rv;
using namespace rv::test;

namespace {

class BrushStrokes : public PictureTest {
protected:
    // Spin area: the left half of the picture, all in colour 3. Brush 6 pixels across, Begin 2, End 5.
    void SetUp() override
    {
        PictureTest::SetUp();
        setSpinArea(false);
        doc().SpinAreaLayer->fillRect(QRect(0, 0, 160, 200), true);
        doc().SpinColorLayers[3]->fillRect(QRect(0, 0, 160, 200), true);
        controls().PageControl1->setCurrentIndex(1);
        useTool(4);
        QTest::mouseClick(controls().PaletteImage, Qt::LeftButton, {}, QPoint(2 * 16 + 8, 10));
        QTest::mouseClick(controls().PaletteImage, Qt::RightButton, {}, QPoint(5 * 16 + 8, 10));
        ASSERT_EQ(std::uint32_t(doc().ToolCode), 14u);
        ASSERT_EQ(doc().BeginIndex, 2);
        ASSERT_EQ(doc().EndIndex, 5);
    }
    // Pixels white in a colour layer outside the spin area, and pixels white in two or more layers.
    std::pair<int, int> unsettled()
    {
        int outside = 0, shared = 0;
        for (int y = 0; y < kPictureHeight; ++y)
            for (int x = 0; x < kPictureWidth; ++x) {
                int layers = 0;
                for (int k = 0; k < doc().SpinColorCount; ++k) layers += doc().SpinColorLayers[k]->isWhite(x, y);
                outside += layers > 0 && !doc().SpinAreaLayer->isWhite(x, y);
                shared += layers > 1;
            }
        return {outside, shared};
    }
};

}  // namespace

TEST_F(BrushStrokes, EveryColourItPaintedIsSettledWhenItEnds)
{
    // A right press on the edge of the spin area paints End across it; then either a left press
    // paints Begin too (from then on the stroke is a left-button stroke), or
    // the setup page is chosen from the keyboard while the button is still down.
    struct Case {
        const char* what;
        std::function<void()> meanwhile;
    };
    const Case cases[] = {
        {"a left press joins", [this] { press(QPoint(40, 40), Qt::LeftButton); }},
        {"the page changes under it", [this] { controls().PageControl1->setCurrentIndex(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        controls().PageControl1->setCurrentIndex(1);
        press(QPoint(160, 100), Qt::RightButton);
        c.meanwhile();
        release(QPoint(160, 100), Qt::RightButton);
        release(QPoint(40, 40), Qt::LeftButton);  // finds the stroke ended
        controls().PageControl1->setCurrentIndex(1);
        EXPECT_EQ(unsettled(), std::make_pair(0, 0));
        EXPECT_TRUE(doc().SpinColorLayers[5]->isWhite(158, 100));
        EXPECT_FALSE(doc().SpinColorLayers[3]->isWhite(158, 100));
    }
    EXPECT_TRUE(doc().SpinColorLayers[2]->isWhite(40, 40));
    EXPECT_TRUE(form1->viewRaster() == composed());
}
