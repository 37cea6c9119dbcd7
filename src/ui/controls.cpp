/*
 * Stores each control's hint as a dynamic property and finds the hint under the pointer. Also
 * provides the picture control, which paints a raster stretched by nearest-neighbour sampling and
 * forwards pointer events as signals. shownRect inverts that sampling, so a changed raster
 * rectangle repaints just the control pixels that show it. Colours travel as 0x00BBGGRR integers
 * and are converted to and from QColor here.
 */
#include "ui/controls.h"

#include "workspace/stretch.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QVariant>
#include <QtMath>

namespace rv::ui {

void setHint(QWidget* w, const QString& hint)
{
    w->setProperty(kHintProperty, hint);
    // The tooltip gets only the short part; the full hint stays readable through hintOf.
    w->setToolTip(shortHint(hint));
}

QString hintOf(const QWidget* w) { return w->property(kHintProperty).toString(); }

QString hintAt(const QPoint& globalPos)
{
    QWidget* w = QApplication::widgetAt(globalPos);
    if (!w) return QString();
    const QAction* action = nullptr;
    // A menu bar or menu is a single widget holding many actions, so the action under the point
    // supplies the hint rather than the widget.
    if (const auto* bar = qobject_cast<QMenuBar*>(w)) action = bar->actionAt(bar->mapFromGlobal(globalPos));
    else if (const auto* menu = qobject_cast<QMenu*>(w)) action = menu->actionAt(menu->mapFromGlobal(globalPos));
    if (action) return action->data().toString();
    // The walk stops at the enclosing window, so a dialog's controls never pick up the hint of the
    // window behind it.
    for (; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        const QString hint = hintOf(w);
        if (!hint.isEmpty()) return hint;
    }
    return QString();
}

QString longHint(const QString& hint)
{
    // Only the first bar splits the text: "a|b|c" gives the long part "b|c" and the short part
    // "a".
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
    // The paint event fills every exposed pixel itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // With tracking on, mouseMoved fires even when no button is held.
    setMouseTracking(true);
}

void ImageControl::setImage(const QImage* image)
{
    image_ = image;
    update();
}

namespace {
// The first control pixel (of a control controlExtent wide) that shows raster pixel `first` or one
// after it: the inverse of stretchSource, ceil(first * controlExtent / sourceExtent).
int firstShowing(int first, int sourceExtent, int controlExtent)
{
    // Ceiling division, done in 64 bits so first * controlExtent cannot overflow. For a raster 320
    // wide in a 640-wide control, pixel 3 gives (3*640+319)/320 = 6, and control pixel 6 shows
    // 6*320/640 = 3.
    return int((std::int64_t(first) * controlExtent + sourceExtent - 1) / sourceExtent);
}
}  // namespace

QRect ImageControl::shownRect(const QRect& r) const
{
    if (!image_ || image_->isNull()) return QRect();
    const QRect part = r & image_->rect();
    if (part.isEmpty()) return QRect();
    const int w = image_->width(), h = image_->height();
    // Each right or bottom edge is the first control pixel that shows the raster's next column or
    // row, minus one, so every control pixel showing the last raster pixel in r is included.
    return QRect(QPoint(firstShowing(part.left(), w, width()), firstShowing(part.top(), h, height())),
                 QPoint(firstShowing(part.right() + 1, w, width()) - 1, firstShowing(part.bottom() + 1, h, height()) - 1));
}

void ImageControl::updateImageRect(const QRect& r)
{
    const QRect shown = shownRect(r);
    if (!shown.isEmpty()) update(shown);
}

void ImageControl::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const QRect exposed = event->rect().intersected(rect());
    if (!image_ || image_->isNull()) {
        p.fillRect(exposed, palette().window());
        return;
    }
    // At the raster's own size the exposed part is drawn straight from it, without a buffer.
    if (size() == image_->size()) {
        p.drawImage(exposed.topLeft(), *image_, exposed);
        return;
    }
    // Otherwise only the exposed part is stretched, pixel by pixel, and then copied as it is.
    stretchNearest(*image_, size(), exposed, stretched_);
    p.drawImage(exposed.topLeft(), stretched_);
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
    // Bits above the blue byte are dropped, so color() returns only 0x00BBGGRR.
    color_ = colorValue & 0xFFFFFF;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, toQColor(color_));
    setPalette(pal);
}

QPoint pointerPixel(const QMouseEvent* event)
{
    return QPoint(qFloor(event->position().x()), qFloor(event->position().y()));
}

// Red is the low byte: 0x0000FF gives QColor(255, 0, 0).
QColor toQColor(unsigned c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

unsigned fromQColor(const QColor& c) { return unsigned(c.red()) | (unsigned(c.green()) << 8) | (unsigned(c.blue()) << 16); }

}  // namespace rv::ui
