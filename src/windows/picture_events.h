// The picture control's own event filter: a double click's second press reaches the pointer
// handling as a press, and while a text is pending the left button drags the text instead of drawing.
#pragma once

#include <QObject>
#include <QPoint>
#include <functional>

class QMouseEvent;
class QWidget;

class PictureEvents : public QObject {
public:
    struct Handlers {
        std::function<bool()> textPending;
        // A press, in the picture control's pixels.
        std::function<void(Qt::MouseButton button, bool shift, QPoint at)> press;
        // The pending text dropped at a pixel of the picture control.
        std::function<void(QPoint at)> dropText;
    };
    // Installs itself on picture, which owns it.
    PictureEvents(QWidget* picture, Handlers handlers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The platform's drag threshold, in screen pixels.
    static constexpr int kThreshold = 5;
    enum class Drag { None, Pressed, Dragging };

    bool press(QMouseEvent* e);
    bool move(QMouseEvent* e);
    bool release(QMouseEvent* e);
    // True while a left press of a pending text is being followed; forgets a drag whose text ended.
    bool followDrag();
    void endDrag();
    bool onPicture(QMouseEvent* e) const;

    QWidget* picture_;
    Handlers handlers_;
    Drag drag_ = Drag::None;
    QPoint start_;
};
