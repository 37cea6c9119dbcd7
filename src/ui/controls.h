// Small controls the windows are built from: a raster picture control, flat speed buttons, and the
// hint text ("short|long") that every control carries.
#pragma once

#include <QImage>
#include <QLabel>
#include <QToolButton>
#include <QWidget>

namespace rv::ui {

// Sets a control's hint "short|long": the short part becomes its tooltip, the long part is shown in
// the status bar while the pointer is over it (the main window's hint handling). The hint is kept in
// the dynamic property kHintProperty, so that setting it sends the control a
// QEvent::DynamicPropertyChange: a hint that changes under the pointer reaches the status bar at once.
inline constexpr char kHintProperty[] = "rotavueHint";
void setHint(QWidget* w, const QString& hint);
QString hintOf(const QWidget* w);
// The hint at a point of the screen: that of the control there or of its nearest parent that has
// one; over a menu bar or a menu, that of the action there (kept as the action's data). Empty over
// nothing of this program.
QString hintAt(const QPoint& globalPos);
// The long part of a hint: the text after the first "|", or the whole hint if it has none.
QString longHint(const QString& hint);
QString shortHint(const QString& hint);

// A picture control: shows a raster stretched to its own size with nearest-neighbour sampling
// (control pixel X shows raster pixel X * raster width div control width, likewise for Y) and reports
// pointer events in its own pixels.
class ImageControl : public QWidget {
    Q_OBJECT
public:
    explicit ImageControl(QWidget* parent = nullptr);
    // The raster shown; not owned. Repaints on update().
    void setImage(const QImage* image);
    const QImage* image() const { return image_; }

    // The control pixels that show the raster's rectangle r (clipped to the raster): exactly those
    // whose raster pixel lies in r. Empty without a raster.
    QRect shownRect(const QRect& r) const;
    // Repaints only what shows the raster's rectangle r, after the raster changed there.
    void updateImageRect(const QRect& r);

signals:
    void mousePressed(QMouseEvent* event);
    void mouseMoved(QMouseEvent* event);
    void mouseReleased(QMouseEvent* event);
    void doubleClicked(QMouseEvent* event);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    const QImage* image_ = nullptr;
    QImage stretched_;  // the exposed part at the control's size, reused between paints
};

// A flat 25x25 button with an 18x18 glyph.
class SpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit SpeedButton(QWidget* parent = nullptr);
};

// A panel with a lowered bevel showing a solid colour (the colour swatches).
class ColorPanel : public QLabel {
    Q_OBJECT
public:
    explicit ColorPanel(QWidget* parent = nullptr);
    void setColor(unsigned colorValue);  // 0x00BBGGRR
    unsigned color() const { return color_; }

private:
    unsigned color_ = 0xC0C0C0;
};

// The control pixel under the pointer of a mouse event. The position is rounded down, not toward
// zero: where a control pixel is several device pixels the pointer can rest inside one, and a pointer
// just left of or above the control is outside it.
QPoint pointerPixel(const QMouseEvent* event);

// 0x00BBGGRR to QColor and back.
QColor toQColor(unsigned colorValue);
unsigned fromQColor(const QColor& c);

}  // namespace rv::ui
