// Small controls the windows are built from: a raster picture control, flat speed buttons, and the
// hint text ("short|long") that every control carries.
#pragma once

#include <QImage>
#include <QLabel>
#include <QToolButton>
#include <QWidget>

namespace rv::ui {

// Sets a control's hint "short|long": the short part becomes its tooltip, the long part is shown in
// the status bar while the pointer is over it (see HintRouter).
void setHint(QWidget* w, const QString& hint);
QString hintOf(const QWidget* w);
// The long part of a hint: the text after the first "|", or the whole hint if it has none.
QString longHint(const QString& hint);
QString shortHint(const QString& hint);

// A picture control: shows a raster scaled to its own size with nearest-neighbour sampling and
// reports pointer events in its own pixels.
class ImageControl : public QWidget {
    Q_OBJECT
public:
    explicit ImageControl(QWidget* parent = nullptr);
    // The raster shown; not owned. Repaints on update().
    void setImage(const QImage* image);
    const QImage* image() const { return image_; }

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

// 0x00BBGGRR to QColor and back.
QColor toQColor(unsigned colorValue);
unsigned fromQColor(const QColor& c);

}  // namespace rv::ui
