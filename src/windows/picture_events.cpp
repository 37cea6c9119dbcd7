/*
 * Filters mouse events on the picture so that pending text can be dragged to a new place: a left
 * press while text is pending starts following, travel of kThreshold screen pixels on either axis
 * turns it into a drag with a move cursor, and a left release over the visible picture drops the
 * text at that pixel. Double clicks outside that case go to handlers_.press. Events it handles are
 * consumed; the rest reach the widget.
 */
#include "picture_events.h"

#include "ui/controls.h"

#include <QApplication>
#include <QMouseEvent>
#include <cstdlib>

PictureEvents::PictureEvents(QWidget* picture, Handlers handlers)
    : QObject(picture), picture_(picture), handlers_(std::move(handlers))
{
    // The filter is a child of picture, so it is destroyed with the widget.
    picture->installEventFilter(this);
}

bool PictureEvents::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return press(static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove:
        return move(static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
        return release(static_cast<QMouseEvent*>(event));
    default:
        return false;
    }
}

bool PictureEvents::press(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && handlers_.textPending()) {
        drag_ = Drag::Pressed;
        // Global coordinates, compared in move with later global positions.
        start_ = e->globalPosition().toPoint();
        return true;
    }
    if (e->type() == QEvent::MouseButtonDblClick) {
        handlers_.press(e->button(), e->modifiers() & Qt::ShiftModifier, rv::ui::pointerPixel(e));
        return true;
    }
    return false;
}

bool PictureEvents::move(QMouseEvent* e)
{
    if (!followDrag()) return false;
    const QPoint d = e->globalPosition().toPoint() - start_;
    if (drag_ == Drag::Pressed && (std::abs(d.x()) >= kThreshold || std::abs(d.y()) >= kThreshold)) {
        drag_ = Drag::Dragging;
        // This pushes one override cursor; endDrag pops it only from Dragging, so pushes and pops
        // stay paired.
        QGuiApplication::setOverrideCursor(Qt::DragMoveCursor);
    }
    if (drag_ == Drag::Dragging)
        QGuiApplication::changeOverrideCursor(onPicture(e) ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
    return true;
}

bool PictureEvents::release(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !followDrag()) return false;
    const bool dropped = drag_ == Drag::Dragging && onPicture(e);
    endDrag();
    // A drag that ends off the picture, or a click, leaves the text where it was.
    if (dropped) handlers_.dropText(rv::ui::pointerPixel(e));
    return true;
}

bool PictureEvents::followDrag()
{
    // If the text stopped being pending mid-drag, the drag ends and later events pass through.
    if (drag_ != Drag::None && !handlers_.textPending()) endDrag();
    return drag_ != Drag::None;
}

void PictureEvents::endDrag()
{
    if (drag_ == Drag::Dragging) QGuiApplication::restoreOverrideCursor();
    drag_ = Drag::None;
}

bool PictureEvents::onPicture(QMouseEvent* e) const
{
    // Both tests hold only when the point is in the picture's visible part and no other widget
    // covers it there.
    return picture_->visibleRegion().contains(e->position().toPoint()) &&
           QApplication::widgetAt(e->globalPosition().toPoint()) == picture_;
}
