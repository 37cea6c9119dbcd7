// The picture's own event filter: a double click's second press reaches the pointer handling as a
// press, and while text is pending the left button drags the text instead of drawing.
#include "rotavue_main.h"

#include <QApplication>
#include <QMouseEvent>
#include <cstdlib>

namespace {

class PictureEvents : public QObject {
public:
    PictureEvents(TForm1* form, QWidget* picture) : QObject(form), form_(form), picture_(picture) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: return press(static_cast<QMouseEvent*>(event));
        case QEvent::MouseMove: return move(static_cast<QMouseEvent*>(event));
        case QEvent::MouseButtonRelease: return release(static_cast<QMouseEvent*>(event));
        default: return false;
        }
    }

private:
    // The platform's drag threshold, in screen pixels.
    static constexpr int kThreshold = 5;
    enum class Drag { None, Pressed, Dragging };

    bool textPending() const { return form_->document().TextPending; }
    QWidget* picture() const { return picture_; }

    bool press(QMouseEvent* e)
    {
        if (e->button() == Qt::LeftButton && textPending()) {
            drag_ = Drag::Pressed;
            start_ = e->globalPosition().toPoint();
            return true;
        }
        if (e->type() == QEvent::MouseButtonDblClick) {
            const QPoint p = rv::ui::pointerPixel(e);
            form_->ShowImageMouseDown(e->button(), e->modifiers() & Qt::ShiftModifier, p.x(), p.y());
            return true;
        }
        return false;
    }

    bool move(QMouseEvent* e)
    {
        if (!followDrag()) return false;
        const QPoint d = e->globalPosition().toPoint() - start_;
        if (drag_ == Drag::Pressed && (std::abs(d.x()) >= kThreshold || std::abs(d.y()) >= kThreshold)) {
            drag_ = Drag::Dragging;
            QGuiApplication::setOverrideCursor(Qt::DragMoveCursor);
        }
        if (drag_ == Drag::Dragging)
            QGuiApplication::changeOverrideCursor(onPicture(e) ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
        return true;
    }

    bool release(QMouseEvent* e)
    {
        if (e->button() != Qt::LeftButton || !followDrag()) return false;
        const bool dropped = drag_ == Drag::Dragging && onPicture(e);
        endDrag();
        // A drag that ends off the picture, or a click, leaves the text where it was.
        if (dropped) {
            const QPoint p = rv::ui::pointerPixel(e);
            form_->ShowImageEndDrag(p.x(), p.y());
        }
        return true;
    }

    // True while a left press of a pending text is being followed; forgets a drag whose text ended.
    bool followDrag()
    {
        if (drag_ != Drag::None && !textPending()) endDrag();
        return drag_ != Drag::None;
    }

    void endDrag()
    {
        if (drag_ == Drag::Dragging) QGuiApplication::restoreOverrideCursor();
        drag_ = Drag::None;
    }

    bool onPicture(QMouseEvent* e) const
    {
        return picture()->visibleRegion().contains(e->position().toPoint())
            && QApplication::widgetAt(e->globalPosition().toPoint()) == picture();
    }

    TForm1* form_;
    QWidget* picture_;
    Drag drag_ = Drag::None;
    QPoint start_;
};

}  // namespace

void TForm1::setUpPictureEvents()
{
    if (pictureEvents) return;
    pictureEvents = new PictureEvents(this, controls.ShowImage);
    controls.ShowImage->installEventFilter(pictureEvents);
}
