/*
 * Draws the program's button icons and its application icon with QPainter rather than loading
 * image files. Each button icon is a QIcon backed by GlyphEngine, which holds up to three drawing
 * functions (normal, checked, disabled) in an 18-unit square. It renders a pixmap for each pixel
 * size, mode and state asked for, and keeps it. make wraps a single drawing, while play supplies
 * all three. The application icon is drawn apart from these, on a 32-unit square into a QImage,
 * which appIcon turns into a pixmap for a given device pixel ratio.
 */
#include "ui/glyphs.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QtMath>
#include <algorithm>
#include <functional>
#include <map>
#include <tuple>
#include <utility>

namespace rv::ui::glyphs {

namespace {

// Shared by save, the magnifier's bar, both play drawings and the application icon's triangle.
const QColor kNavy(0, 0, 128);

using Drawing = std::function<void(QPainter&)>;

// A glyph is drawn in 18x18 units, afresh for each size and device pixel ratio a screen asks for,
// so that a glyph on a screen with two device pixels to a unit is not a scaled copy. Each one is
// drawn when it is first asked for and kept.
class GlyphEngine : public QIconEngine {
public:
    // on: the checked glyph (off when empty); disabled: the greyed glyph (the style greys the
    // normal one when empty).
    explicit GlyphEngine(Drawing off, Drawing on = {}, Drawing disabled = {})
        : off_(std::move(off)), on_(std::move(on)), disabled_(std::move(disabled))
    {
    }

    // The copy takes the drawing functions and every pixmap already drawn.
    QIconEngine* clone() const override { return new GlyphEngine(*this); }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Asks for the pixmap in device pixels (a 16x16 rect at ratio 2 asks for 32x32), then sets
        // its ratio so that drawPixmap fills rect in logical units instead of drawing it twice as
        // large.
        const qreal ratio = painter->device()->devicePixelRatio();
        QPixmap pm = pixmap(rect.size() * ratio, mode, state);
        pm.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, pm);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // Pixel size, mode and state form the key, so a 32x32 Disabled pixmap is kept apart from a
        // 32x32 Normal one; nothing is ever erased, so every size asked for stays in the map.
        const auto key = std::make_tuple(size.width(), size.height(), int(mode), int(state));
        if (const auto kept = drawnPixmaps_.find(key); kept != drawnPixmaps_.end()) return kept->second;
        // operator[] inserts the new pixmap and returns a reference to it, and a copy of that is
        // returned.
        return drawnPixmaps_[key] = draw(size, mode, state);
    }

private:
    QPixmap draw(const QSize& size, QIcon::Mode mode, QIcon::State state) const
    {
        // The shorter side sets the scale, so a 36x27 request gives ratio 1.5 and a square 27x27
        // pixmap rather than the size asked for.
        const qreal ratio = std::min(size.width(), size.height()) / 18.0;
        // A disabled drawing, when one exists, wins over state: the disabled play icon is the same
        // grey triangle whether checked or not.
        if (mode == QIcon::Disabled && disabled_) return drawn(ratio, disabled_);
        // On uses the checked drawing only when one was given; otherwise the off drawing serves
        // both states.
        const QPixmap normal = drawn(ratio, state == QIcon::On && on_ ? on_ : off_);
        // Selected, and Disabled without a drawing of its own, fall through to the style, which
        // derives the pixmap from the normal one using the application palette.
        if (mode == QIcon::Normal || mode == QIcon::Active) return normal;
        QStyleOption option;
        option.palette = QGuiApplication::palette();
        return QApplication::style()->generatedIconPixmap(mode, normal, &option);
    }

    static QPixmap drawn(qreal ratio, const Drawing& draw)
    {
        // Square of ceil(18 * ratio) pixels: ratio 1.5 gives 27, and ratio 1.25 gives 23 (22.5
        // rounded up).
        QPixmap pm(qCeil(18 * ratio), qCeil(18 * ratio));
        // Starts transparent so that whatever the glyph leaves unpainted shows the button beneath.
        pm.fill(Qt::transparent);
        {
            // The painter lives in its own block so that it ends before the pixmap is returned.
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing, true);
            // After this every drawing works in 18-unit coordinates whatever the pixel size.
            p.scale(ratio, ratio);
            draw(p);
        }
        return pm;
    }

    Drawing off_, on_, disabled_;
    std::map<std::tuple<int, int, int, int>, QPixmap> drawnPixmaps_;
};

// One drawing only: the checked state looks the same, and the disabled one is greyed by the style.
QIcon make(Drawing draw)
{
    return QIcon(new GlyphEngine(std::move(draw)));
}

}  // namespace

QIcon open()
{
    return make([](QPainter& p) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(240, 200, 80));
        // Half-unit edges with a 1-unit pen put each outline exactly on whole pixels at ratio 1;
        // whole-unit edges would smear it over two.
        p.drawRect(QRectF(1.5, 4.5, 13, 10));
        p.setBrush(QColor(255, 225, 120));
        QPolygonF front{{1.5, 14.5}, {4.5, 7.5}, {17.5, 7.5}, {14.5, 14.5}};
        p.drawPolygon(front);
    });
}

QIcon save()
{
    return make([](QPainter& p) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(kNavy);
        p.drawRect(QRectF(1.5, 1.5, 15, 15));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 9, 6));
        p.setBrush(QColor(190, 190, 190));
        p.drawRect(QRectF(4.5, 10.5, 9, 6));
    });
}

// Shared by zoomIn and zoomOut: the horizontal bar is always drawn, and plus adds the vertical one
// across it.
static void magnifier(QPainter& p, bool plus)
{
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(QColor(210, 235, 255));
    p.drawEllipse(QRectF(1.5, 1.5, 11, 11));
    p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(11, 11), QPointF(16, 16));
    p.setPen(QPen(kNavy, 1.6));
    p.drawLine(QPointF(4.5, 7), QPointF(9.5, 7));
    if (plus) p.drawLine(QPointF(7, 4.5), QPointF(7, 9.5));
}

QIcon zoomIn() { return make([](QPainter& p) { magnifier(p, true); }); }
QIcon zoomOut() { return make([](QPainter& p) { magnifier(p, false); }); }

QIcon play()
{
    const auto triangle = [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kNavy);
        p.drawPolygon(QPolygonF{{4, 2}, {15, 9}, {4, 16}});
    };
    // A white copy one unit down and right, then the grey triangle over it, so the white shows
    // only as an edge below and to the right.
    const auto grey = [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF{{5, 3}, {16, 10}, {5, 17}});
        p.setBrush(QColor(128, 128, 128));
        p.drawPolygon(QPolygonF{{4, 2}, {15, 9}, {4, 16}});
    };
    const auto square = [](QPainter& p) {
        // Antialiasing off so that, at whole ratios, the square's edges fall on whole pixels; at
        // ratio 1 it fills exactly 10x10 pixels.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(QRect(4, 4, 10, 10), kNavy);
    };
    // Checked shows the square; disabled shows the grey triangle in either state.
    return QIcon(new GlyphEngine(triangle, square, grey));
}

QIcon refresh()
{
    return make([](QPainter& p) {
        p.setPen(QPen(QColor(0, 128, 0), 2.2));
        // Angles are in sixteenths of a degree: the arc starts at 60° and runs 280°
        // counter-clockwise, leaving an 80° gap on the right, with the arrow head at the arc's
        // start.
        p.drawArc(QRectF(3, 3, 12, 12), 60 * 16, 280 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 128, 0));
        p.drawPolygon(QPolygonF{{11, 0.5}, {16, 4.5}, {10.5, 7}});
    });
}

QIcon viewSpin()
{
    return make([](QPainter& p) {
        p.setPen(Qt::NoPen);
        const QColor ring[4] = {QColor(220, 0, 0), QColor(240, 200, 0), QColor(0, 170, 0), QColor(0, 90, 220)};
        for (int i = 0; i < 4; ++i) {
            p.setBrush(ring[i]);
            // Quarter i spans 90° from i * 90°, in sixteenths of a degree, so the first colour
            // starts at three o'clock and the others follow counter-clockwise.
            p.drawPie(QRectF(1.5, 1.5, 15, 15), i * 90 * 16, 90 * 16);
        }
        // Drawn last, the white disc covers the centre of all four quarters.
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(6, 6, 6, 6));
    });
}

QIcon viewPicture()
{
    return make([](QPainter& p) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(150, 200, 255));
        p.drawRect(QRectF(1.5, 2.5, 15, 13));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 150, 40));
        p.drawPolygon(QPolygonF{{2, 15}, {7, 8}, {11, 12}, {13, 10}, {16, 15}});
        p.setBrush(QColor(255, 210, 0));
        p.drawEllipse(QRectF(11, 4, 4, 4));
    });
}

// Index 4, or any value outside 0 to 3 (negative ones included), gives the curve glyph.
QIcon setupTool(int index)
{
    switch (index) {
    case 0:
        // A bold serif capital A, drawn as strokes: no font is loaded for it.
        return make([](QPainter& p) {
            p.setPen(QPen(Qt::black, 2.4, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
            p.drawPolyline(QPolygonF{{3.5, 16}, {9, 2.5}, {14.5, 16}});
            p.setPen(QPen(Qt::black, 1.5, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(QPointF(5.5, 11.5), QPointF(12.5, 11.5));
            p.drawLine(QPointF(1.5, 16.5), QPointF(6, 16.5));
            p.drawLine(QPointF(12, 16.5), QPointF(16.5, 16.5));
        });
    case 1:
        // A tipped paint bucket, full of colour, spilling it.
        return make([](QPainter& p) {
            p.setPen(QPen(Qt::black, 1.2));
            p.setBrush(QColor(215, 215, 215));
            p.drawPolygon(QPolygonF{{1.5, 8}, {8, 1.5}, {14.5, 8}, {8, 14.5}});
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 150, 0));
            p.drawPolygon(QPolygonF{{3, 8}, {13, 8}, {8, 13}});
            p.drawEllipse(QRectF(13, 8.5, 4.5, 9));
        });
    case 2:
        // A spray can and its cloud of dots.
        return make([](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            p.drawRoundedRect(QRectF(0.5, 7, 7, 10.5), 1.5, 1.5);
            p.drawRect(QRectF(2.5, 4, 3, 3));
            p.drawRect(QRectF(5.5, 4.5, 2.5, 1.5));
            const QPointF dots[] = {{10, 5},  {12.5, 2.5}, {15.5, 1.5}, {13, 6},  {16.5, 5},   {11, 8.5},
                                    {14.5, 9}, {17, 8.5},  {12.5, 11.5}, {16, 12.5}, {10.5, 1.5}, {14, 14.5}};
            // Each dot is a circle of radius 1 unit around its point.
            for (const QPointF& d : dots) p.drawEllipse(d, 1, 1);
        });
    case 3:
        return make([](QPainter& p) {
            p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(2.5, 15.5), QPointF(15.5, 2.5));
        });
    default:
        return make([](QPainter& p) {
            p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap));
            // One cubic curve from (2,14) to (16,4) whose control points pull it up and then down
            // into a wave.
            QPainterPath path(QPointF(2, 14));
            path.cubicTo(QPointF(5, 2), QPointF(9, 18), QPointF(16, 4));
            p.drawPath(path);
        });
    }
}

// Indices 0 and 1 share one glyph, as do 2 and 3; 4 has its own, and 5 or any out-of-range value
// gets the last one.
QIcon coloringTool(int index)
{
    switch (index) {
    case 0:
    case 1:
        // A thick stroke that goes from a dark to a light colour along its length.
        return make([](QPainter& p) {
            const QColor c[5] = {QColor(110, 0, 0), QColor(170, 0, 0), QColor(220, 30, 30), QColor(245, 110, 110),
                                 QColor(255, 190, 190)};
            const QPointF from(2.5, 15.5), to(15.5, 2.5);
            // Segment i covers the fifth of the line from i/5 to (i+1)/5; for i = 2 that is
            // (7.7,10.3) to (10.3,7.7). They are drawn from the light end back, so the dark
            // segment painted last covers the start of the next one with its round cap, while the
            // light end's inner cap is covered by its dark neighbour.
            for (int i = 4; i >= 0; --i) {
                p.setPen(QPen(c[i], 4.5, Qt::SolidLine, i == 0 || i == 4 ? Qt::RoundCap : Qt::FlatCap));
                p.drawLine(from + (to - from) * (i / 5.0), from + (to - from) * ((i + 1) / 5.0));
            }
        });
    case 2:
    case 3:
        return make([](QPainter& p) {
            const QColor c[4] = {QColor(255, 160, 160), QColor(230, 60, 60), QColor(180, 0, 0), QColor(120, 0, 0)};
            p.setPen(Qt::NoPen);
            for (int i = 0; i < 4; ++i) {
                p.setBrush(c[i]);
                // Each circle is inset 2 units on every side from the one before (16, 12, 8 and 4
                // units across, all centred on (9,9)), so the colours go from light outside to
                // dark inside.
                p.drawEllipse(QRectF(1 + 2 * i, 1 + 2 * i, 16 - 4 * i, 16 - 4 * i));
            }
        });
    case 4:
        return make([](QPainter& p) {
            p.setPen(QPen(QColor(140, 90, 30), 2.5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(16, 2), QPointF(8, 10));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(200, 0, 0));
            p.drawPolygon(QPolygonF{{8.5, 8}, {10.5, 10}, {5, 16.5}, {1.5, 16.5}, {2, 13.5}});
        });
    default:
        return make([](QPainter& p) {
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(QColor(180, 180, 180));
            p.drawPolygon(QPolygonF{{11, 4}, {14, 7}, {5, 16}, {2, 16}, {2, 13}});
            p.setBrush(Qt::black);
            p.drawEllipse(QRectF(11.5, 1, 5.5, 5.5));
        });
    }
}

}  // namespace rv::ui::glyphs

namespace rv::ui::glyphs {
QImage appIconImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // Drawn on a 32-unit square.
    p.scale(size / 32.0, size / 32.0);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const int segments = 16;
    for (int i = 0; i < segments; ++i) {
        // Red climbs 100, 120, … 240 over wedges 0 to 7, then goes 250, 230, … 110 over wedges 8
        // to 15, so no two wedges share a shade.
        const int red = i < 8 ? 100 + 20 * i : 110 + 20 * (15 - i);
        p.setBrush(QColor(red, 0, 0));
        // 16 wedges of 360 sixteenths (22.5°) each; i * 5760 / 16 is exact for every i.
        p.drawPie(QRectF(1, 1, 30, 30), i * 360 * 16 / segments, 360 * 16 / segments);
    }
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(QPointF(16, 16), 5.76, 5.76);
    p.setBrush(kNavy);
    p.drawPolygon(QPolygonF{{13.76, 12.16}, {20.16, 16}, {13.76, 19.84}});
    // Painting ends before the image is returned, rather than when the painter is destroyed after
    // the return value has been made.
    p.end();
    return image;
}

QPixmap appIcon(int size, qreal ratio)
{
    // The pixel size is rounded up, so size 16 at ratio 1.5 draws a 24x24 image, and the ratio
    // makes the pixmap report 16 units.
    QPixmap pm = QPixmap::fromImage(appIconImage(qCeil(size * ratio)));
    pm.setDevicePixelRatio(ratio);
    return pm;
}

}  // namespace rv::ui::glyphs
