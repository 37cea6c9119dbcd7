// The picture's place in its scroll box, and what the box shows before there is a picture.
#include "support/ui_fixture.h"
#include "ui/picture_area.h"

#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace rv;
using namespace rv::test;

namespace {

class PictureArea : public MainWindowTest {
protected:
    QWidget* viewport() { return controls().ScrollBox1->viewport(); }
    QRect onViewport(QWidget* w) { return QRect(w->mapTo(viewport(), QPoint()), w->size()); }
};

} // namespace

TEST_F(PictureArea, ThePictureSitsInTheMiddleUntilItOutgrowsTheArea)
{
    form1->openPicture(plainPicture());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form1.get()));
    for (const QSize window : {QSize(573, 456), QSize(1000, 760)}) {
        SCOPED_TRACE(testing::Message() << window.width() << "x" << window.height());
        form1->resize(window);
        QCoreApplication::processEvents();
        const QRect picture = onViewport(controls().ShowImage);
        EXPECT_LE(std::abs(picture.center().x() - viewport()->rect().center().x()), 1);
        EXPECT_LE(std::abs(picture.center().y() - viewport()->rect().center().y()), 1);
        EXPECT_EQ(controls().ProgressBar1->geometry().topLeft(),
                  controls().ShowImage->geometry().bottomLeft() + QPoint(0, 1))
            << "the bar stays directly under the picture";
        EXPECT_EQ(controls().ScrollBox1->horizontalScrollBar()->maximum(), 0);
        EXPECT_EQ(controls().ScrollBox1->verticalScrollBar()->maximum(), 0);
    }
    // Larger than the area: at its top left corner, the bar under it, and the box scrolls to both.
    form1->resize(573, 456);
    for (int i = 0; i < 7; ++i)
        MainWindowDriver::click(controls().ZinB);
    QCoreApplication::processEvents();
    EXPECT_EQ(controls().ShowImage->geometry(), QRect(0, 0, 905, 565));
    EXPECT_EQ(controls().ProgressBar1->geometry().topLeft(), QPoint(0, 565));
    EXPECT_EQ(controls().ScrollBox1->horizontalScrollBar()->maximum(), 905 - viewport()->width());
    EXPECT_EQ(controls().ScrollBox1->verticalScrollBar()->maximum(), 565 + 16 - viewport()->height());
}

TEST_F(PictureArea, TheEmptyWindowSaysHowToGetAPicture)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form1.get()));
    QLabel* text = controls().ScrollContent->emptyText();
    ASSERT_TRUE(text->isVisible());
    EXPECT_EQ(text->text(), QStringLiteral("Open a picture (Ctrl+O), import any picture (Ctrl+I) or drop one here."));
    EXPECT_EQ(onViewport(text), viewport()->rect());
    EXPECT_EQ(text->alignment(), Qt::AlignCenter);
    // Drawn in the middle of the area: the rows around its middle hold the text, the top rows nothing.
    const QImage shown = viewport()->grab().toImage();
    const QRgb background = shown.pixel(0, 0);
    auto marked = [&](int top, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < shown.width(); ++x)
                count += shown.pixel(x, y) != background;
        return count;
    };
    const int middle = shown.height() / 2;
    EXPECT_GT(marked(middle - 10, middle + 10), 0);
    EXPECT_EQ(marked(0, middle / 2), 0);

    // A picture that cannot be read leaves it; a picture takes its place.
    form1->openPicture(put(QStringLiteral("broken.bmp"), QByteArray("BM")));
    EXPECT_TRUE(text->isVisible());
    form1->openPicture(plainPicture());
    EXPECT_FALSE(text->isVisible());
    EXPECT_TRUE(controls().ShowImage->isVisible());
}
