#include "ui/controls.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVariant>

namespace rv::ui {

namespace {
const char* const kHintProperty = "rotavueHint";
}

void setHint(QWidget* w, const QString& hint)
{
    w->setProperty(kHintProperty, hint);
    w->setToolTip(shortHint(hint));
}

QString hintOf(const QWidget* w) { return w->property(kHintProperty).toString(); }

QString longHint(const QString& hint)
{
    const int bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.mid(bar + 1);
}

QString shortHint(const QString& hint)
{
    const int bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.left(bar);
}

ImageControl::ImageControl(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void ImageControl::setImage(const QImage* image)
{
    image_ = image;
    update();
}

void ImageControl::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    if (!image_ || image_->isNull()) {
        p.fillRect(event->rect(), palette().window());
        return;
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (image_->size() == size()) {
        p.drawImage(event->rect(), *image_, event->rect());
        return;
    }
    // Only the source pixels that cover the exposed area are scaled.
    const double sx = double(image_->width()) / width(), sy = double(image_->height()) / height();
    const QRect e = event->rect();
    const int x0 = int(e.left() * sx), y0 = int(e.top() * sy);
    const int x1 = std::min(image_->width() - 1, int((e.right() + 1) * sx));
    const int y1 = std::min(image_->height() - 1, int((e.bottom() + 1) * sy));
    const QRect src(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
    const QRectF dst(src.left() / sx, src.top() / sy, src.width() / sx, src.height() / sy);
    p.setClipRect(e);
    p.drawImage(dst, *image_, src);
}

void ImageControl::mousePressEvent(QMouseEvent* event) { emit mousePressed(event); }
void ImageControl::mouseMoveEvent(QMouseEvent* event) { emit mouseMoved(event); }
void ImageControl::mouseReleaseEvent(QMouseEvent* event) { emit mouseReleased(event); }
void ImageControl::mouseDoubleClickEvent(QMouseEvent* event) { emit doubleClicked(event); }

SpeedButton::SpeedButton(QWidget* parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setFixedSize(25, 25);
    setIconSize(QSize(18, 18));
    setFocusPolicy(Qt::NoFocus);
}

ColorPanel::ColorPanel(QWidget* parent) : QLabel(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAutoFillBackground(true);
    setColor(0xC0C0C0);
}

void ColorPanel::setColor(unsigned colorValue)
{
    color_ = colorValue & 0xFFFFFF;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, toQColor(color_));
    setPalette(pal);
}

QColor toQColor(unsigned c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

unsigned fromQColor(const QColor& c) { return unsigned(c.red()) | (unsigned(c.green()) << 8) | (unsigned(c.blue()) << 16); }

}  // namespace rv::ui
