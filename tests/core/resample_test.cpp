#include "importing/resample.h"

#include <QImage>
#include <QRectF>
#include <cmath>
#include <gtest/gtest.h>

using namespace rv;

namespace {

// Red rises by 3 a column and green by 2 a row from 10: a plane that a symmetric filter keeps exactly.
QImage rampPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(10 + 3 * x, 10 + 2 * y, 128));
    return image;
}

TEST(Resampling, TakesTheRectangleAskedWhereverItLies)
{
    const QImage picture = rampPicture(80, 60);
    struct Case {
        QRectF source;
        QSize size;
    };
    const Case cases[] = {
        {{20, 10, 30, 20}, {30, 20}},      // the same size: the pixels as they are
        {{20.5, 10.25, 30, 20}, {30, 20}}, // a fraction of a pixel over and down
        {{0, 0, 80, 60}, {20, 15}},        // reduced four times
        {{16, 12, 48, 24}, {32, 24}},      // a part of it, reduced unevenly
        {{10, 10, 20, 10}, {50, 30}},      // enlarged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.source.x() << "," << c.source.y() << " " << c.source.width() << "x"
                                        << c.source.height() << " to " << c.size.width() << "x" << c.size.height());
        const QImage out = resampled(picture, c.source, c.size);
        ASSERT_EQ(out.size(), c.size);
        ASSERT_EQ(out.format(), QImage::Format_ARGB32_Premultiplied);
        const double kx = c.source.width() / c.size.width(), ky = c.source.height() / c.size.height();
        // Away from the picture's own edges, where the filter is cut: the ramp at each pixel's centre.
        for (int y = 0; y < c.size.height(); ++y)
            for (int x = 0; x < c.size.width(); ++x) {
                const double sx = c.source.x() + (x + 0.5) * kx - 0.5, sy = c.source.y() + (y + 0.5) * ky - 0.5;
                if (sx < 3 * std::max(kx, 1.0) || sx > 76 - 3 * std::max(kx, 1.0) || sy < 3 * std::max(ky, 1.0) ||
                    sy > 56 - 3 * std::max(ky, 1.0))
                    continue;
                const QRgb p = out.pixel(x, y);
                ASSERT_NEAR(qRed(p), 10 + 3 * sx, 1.0) << x << "," << y;
                ASSERT_NEAR(qGreen(p), 10 + 2 * sy, 1.0) << x << "," << y;
                ASSERT_EQ(qBlue(p), 128) << x << "," << y;
                ASSERT_EQ(qAlpha(p), 255) << x << "," << y;
            }
    }
}

TEST(Resampling, ATinyPictureFillsAnySize)
{
    // Fewer pixels than the filter has taps: the edges are repeated, so an even colour stays even.
    for (const QSize from : {QSize(1, 1), QSize(2, 1), QSize(1, 3), QSize(5, 2)}) {
        QImage picture(from, QImage::Format_ARGB32_Premultiplied);
        picture.fill(qRgb(200, 40, 90));
        for (const QSize to : {QSize(320, 200), QSize(3, 7), QSize(1, 1)}) {
            SCOPED_TRACE(testing::Message()
                         << from.width() << "x" << from.height() << " to " << to.width() << "x" << to.height());
            const QImage out = resampled(picture, QRectF(QPointF(0, 0), QSizeF(from)), to);
            ASSERT_EQ(out.size(), to);
            for (int y = 0; y < to.height(); ++y)
                for (int x = 0; x < to.width(); ++x)
                    ASSERT_EQ(out.pixel(x, y), qRgb(200, 40, 90)) << x << "," << y;
        }
    }
}

TEST(Resampling, KeepsEachColourWithinItsAlphaBesideTransparency)
{
    // Opaque white and black stripes, then nothing: the filter's lobes carry the white past the
    // black into the transparent part, where a colour above its alpha would overflow when laid over
    // a background.
    QImage picture(60, 12, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < 30; ++x)
            picture.setPixel(x, y, (x / 3) % 2 == 0 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    for (const QSize size : {QSize(20, 4), QSize(40, 8), QSize(90, 18)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        const QImage out = resampled(picture, QRectF(0, 0, 60, 12), size);
        ASSERT_EQ(out.size(), size);
        // Read as stored: pixel() would take the alpha out.
        const auto stored = [&out](int x, int y) { return reinterpret_cast<const QRgb*>(out.constScanLine(y))[x]; };
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const QRgb p = stored(x, y);
                ASSERT_LE(std::max({qRed(p), qGreen(p), qBlue(p)}), qAlpha(p)) << x << "," << y;
            }
        // The far end stays clear, the near end opaque.
        EXPECT_EQ(stored(size.width() - 1, 0), 0u);
        EXPECT_EQ(qAlpha(stored(0, 0)), 255);
    }
}

} // namespace
