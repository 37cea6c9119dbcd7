/*
 * Checks the zoom step table and the nearest-neighbour stretch against each other. Stepping in
 * from any entry but the last lands on the next entry, and stepping out from the next lands back
 * on the entry's size. Values off the table, and the listed end values, give no step. A stretched
 * part of the control holds, at each pixel, the source pixel at integer column
 * x*sourceWidth/controlWidth and row y*sourceHeight/controlHeight.
 */
#include "workspace/stretch.h"
#include "workspace/zoom.h"

#include <gtest/gtest.h>

using namespace rv;

TEST(Zoom, StepsFollowTheTableAndStopAtItsEnds)
{
    // Stops one short of the end so that i + 1 is always an entry; each pair of neighbours is
    // checked from both sides.
    for (std::size_t i = 0; i + 1 < kZoomSteps.size(); ++i) {
        ASSERT_TRUE(zoomedIn(kZoomSteps[i].percent));
        EXPECT_EQ(zoomedIn(kZoomSteps[i].percent)->percent, kZoomSteps[i + 1].percent);
        EXPECT_EQ(zoomedOut(kZoomSteps[i + 1].percent)->size, kZoomSteps[i].size);
    }
    EXPECT_EQ(kZoomSteps[6].size, QSize(864, 529));
    // Every value here makes zoomedIn return an empty result: 0, 150 and 900 are tested as values
    // that have no larger step.
    for (const int none : {800, 0, 150, 900}) EXPECT_FALSE(zoomedIn(none)) << none;
    for (const int none : {100, 0, 150, -100}) EXPECT_FALSE(zoomedOut(none)) << none;
    EXPECT_EQ(zoomText(300), QStringLiteral("300 %"));
}

TEST(Stretch, EveryControlPixelShowsTheSourcePixelThePointerMapsTo)
{
    // A 5x3 source of distinct colours, in both of the formats the controls show.
    QImage rgbx(5, 3, QImage::Format_RGBX8888);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) rgbx.setPixelColor(x, y, QColor(40 * x, 90 * y, 7 * x + y));
    const QImage rgb32 = rgbx.convertToFormat(QImage::Format_RGB32);
    const QSize control(13, 8);
    // One check on two copies of one image, RGBX8888 and RGB32; pixel() gives a QRgb in both, so a
    // single expression compares them.
    for (const QImage* source : {static_cast<const QImage*>(&rgbx), &rgb32}) {
        // The whole control, an inner part, and the single bottom-right pixel; out takes the
        // part's size, and i, j count from the part's corner.
        for (const QRect part : {QRect(0, 0, 13, 8), QRect(4, 3, 6, 4), QRect(12, 7, 1, 1)}) {
            QImage out;
            stretchNearest(*source, control, part, out);
            ASSERT_EQ(out.size(), part.size());
            for (int j = 0; j < part.height(); ++j)
                for (int i = 0; i < part.width(); ++i) {
                    const int x = part.left() + i, y = part.top() + j;
                    // Example: control pixel (12, 7) maps to source (12*5/13, 7*3/8) = (4, 2), the
                    // last column and row of the 5x3 source.
                    EXPECT_EQ(out.pixel(i, j), source->pixel(x * 5 / 13, y * 3 / 8)) << x << "," << y;
                }
        }
    }
    // Matches position*source/control truncated: 904*320/905 = 319.6 gives 319, the last of 320
    // source columns for the last of 905 control pixels; 3*320/905 = 1.06 gives 1.
    EXPECT_EQ(stretchSource(904, 320, 905), 319);
    EXPECT_EQ(stretchSource(3, 320, 905), 1);
}
