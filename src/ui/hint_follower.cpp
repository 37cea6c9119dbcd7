/*
 * An application-wide event filter that records the last global pointer position from enter, move
 * and leave events on any widget. After each of these it passes hintAt's result for that position
 * to the callback. A change to a widget's hint property does the same while the pointer is over
 * that widget. Events always pass on unfiltered.
 */
#include "hint_follower.h"

#include "controls.h"

#include <QApplication>
#include <QCursor>
#include <QDynamicPropertyChangeEvent>
#include <QEnterEvent>
#include <QMouseEvent>

namespace rv::ui {

HintFollower::HintFollower(std::function<void(const QString&)> show) : show_(std::move(show))
{
    qApp->installEventFilter(this);
}

HintFollower::~HintFollower()
{
    qApp->removeEventFilter(this);
}

void HintFollower::showNow()
{
    show_(hintAt(pointer_));
}

bool HintFollower::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType()) return false;
    switch (event->type()) {
    case QEvent::Enter:
        // An Enter event that is not a QEnterEvent keeps the position last seen.
        if (const auto* enter = dynamic_cast<QEnterEvent*>(event)) pointer_ = enter->globalPosition().toPoint();
        showNow();
        break;
    case QEvent::MouseMove:
        pointer_ = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        showNow();
        break;
    case QEvent::Leave:
        // The cursor's current place is used for Leave, as the pointer may already be over another
        // widget.
        pointer_ = QCursor::pos();
        showNow();
        break;
    case QEvent::DynamicPropertyChange:
        if (static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == kHintProperty &&
            static_cast<QWidget*>(watched)->underMouse())
            showNow();
        break;
    default:
        break;
    }
    return false;
}

} // namespace rv::ui
