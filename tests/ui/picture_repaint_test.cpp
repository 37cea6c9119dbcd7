#include "support/picture_fixture.h"
#include "workspace/stretch.h"
#include "workspace/zoom.h"

#include <QPaintEvent>
#include <QRegion>

using namespace rv;
using namespace rv::test;

namespace {

// Collects the regions the control is asked to paint.
class PaintRecorder : public QObject {
public:
    QRegion painted;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

}  // namespace

TEST(ImageControl, ShownRectHoldsExactlyTheControlPixelsOfTheRasterRect)
{
    QImage raster(kPictureWidth, kPictureHeight, QImage::Format_RGBX8888);
    ui::ImageControl control;
    control.setImage(&raster);
    const QRect rects[] = {{0, 0, 320, 200}, {5, 7, 1, 1},     {100, 50, 37, 21}, {-10, -4, 30, 20},
                           {310, 190, 40, 40}, {319, 199, 1, 1}, {400, 10, 5, 5},   {60, 60, 0, 9}};
    for (const ZoomStep& zoom : kZoomSteps) {
        control.resize(zoom.size);
        for (const QRect& r : rects) {
            QRect expected;
            for (int y = 0; y < zoom.size.height(); ++y)
                for (int x = 0; x < zoom.size.width(); ++x)
                    if (r.contains(stretchSource(x, 320, zoom.size.width()), stretchSource(y, 200, zoom.size.height())))
                        expected |= QRect(x, y, 1, 1);
            EXPECT_EQ(control.shownRect(r), expected) << zoom.percent << " %: " << r.x() << "," << r.y() << " "
                                                      << r.width() << "x" << r.height();
        }
    }
    control.setImage(nullptr);
    EXPECT_TRUE(control.shownRect(QRect(0, 0, 320, 200)).isEmpty());
}

using PictureRepaint = PictureTest;

TEST_F(PictureRepaint, ARedrawAndAStrokeRepaintOnlyWhatShowsTheirPixels)
{
    QTest::mouseClick(controls().ZinB, Qt::LeftButton); // 200 %: control pixels do not fall on picture pixels evenly
    ASSERT_EQ(picture()->size(), QSize(452, 282));
    PaintRecorder recorder;
    picture()->installEventFilter(&recorder);
    auto paintedAfter = [&](auto&& change) {
        // What the zoom and the window system still have to paint goes first.
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        recorder.painted = QRegion();
        change();
        QApplication::processEvents();
        return recorder.painted;
    };

    // A redraw of a rectangle repaints the control pixels that show it, and no others.
    const QRect redrawn(100, 50, 37, 21);
    const QRegion afterRedraw = paintedAfter([&] { form1->RedrawView(redrawn.x(), redrawn.y(), redrawn.width(), redrawn.height()); });
    EXPECT_EQ(afterRedraw, QRegion(controls().ShowImage->shownRect(redrawn)));

    // A Free hand dot at size 9 repaints what shows its square; the screen then shows the dot.
    useTool(4, 4);
    const QPoint at(controls().ShowImage->shownRect(QRect(200, 120, 1, 1)).topLeft());
    const QRegion afterDot = paintedAfter([&] { press(at); });
    EXPECT_EQ(afterDot, QRegion(controls().ShowImage->shownRect(QRect(196, 116, 9, 9))));
    const QImage shown = picture()->grab().toImage();
    EXPECT_EQ(shown.pixel(at), ui::toQColor(doc().SpinAreaColor).rgb());
    release(at);
}
