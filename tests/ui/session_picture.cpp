// The session's pointer on the picture: presses inside it with any button, moves and releases
// anywhere (the picture holds the pointer while a button is down), Shift held or not.
#include "ui/session_driver.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

namespace rv::test {

namespace {

// Anything other than left or right is named middle, which covers the three buttons pressPicture
// sends.
const char* buttonName(Qt::MouseButton b)
{
    return b == Qt::LeftButton ? "left" : b == Qt::RightButton ? "right" : "middle";
}

// Formats a point and the Shift state for the notes, for example "(12, 30) with Shift".
QString at(QPoint p, Qt::KeyboardModifiers keys)
{
    return QStringLiteral("(%1, %2)%3").arg(p.x()).arg(p.y()).arg(keys & Qt::ShiftModifier ? QStringLiteral(" with Shift") : QString());
}

}  // namespace

QPoint SessionDriver::pointOnPicture(bool inside)
{
    const QSize size = controls().ShowImage->size();
    // An inside point stays within the control. The wider range reaches 60 pixels past each edge,
    // so it may still land inside.
    if (inside) return {pick(0, size.width() - 1), pick(0, size.height() - 1)};
    return {pick(-60, size.width() + 60), pick(-60, size.height() + 60)};
}

void SessionDriver::pressPicture()
{
    // A draw of 0 to 54 means left, 55 to 91 right and 92 to 99 middle: 55, 37 and 8 in a hundred.
    const int r = pick(0, 99);
    const Qt::MouseButton button = r < 55 ? Qt::LeftButton : r < 92 ? Qt::RightButton : Qt::MiddleButton;
    // A press of a button that is already down becomes a single move instead, so the same button
    // is never pressed twice without a release.
    if (held_ & button) {
        movePicture(1);
        return;
    }
    const QPoint p = pointOnPicture(true);
    const Qt::KeyboardModifiers keys = shiftOrNot();
    note(QStringLiteral("press %1 at %2").arg(QLatin1String(buttonName(button)), at(p, keys)));
    held_ |= button;
    lastPoint_ = p;
    QTest::mousePress(controls().ShowImage, button, keys, p);
}

void SessionDriver::sendMove(QWidget* target, QPoint p, Qt::MouseButtons buttons, Qt::KeyboardModifiers keys)
{
    // A move names no button of its own. The held set goes in buttons, which makes it a drag while
    // anything is down, and sendEvent delivers it at once.
    QMouseEvent e(QEvent::MouseMove, p, target->mapToGlobal(p), Qt::NoButton, buttons, keys, QPointingDevice::primaryPointingDevice());
    QApplication::sendEvent(target, &e);
}

void SessionDriver::movePicture(int moves)
{
    const Qt::KeyboardModifiers keys = shiftOrNot();
    QString path;
    for (int i = 0; i < moves; ++i) {
        // Mostly short steps from where the pointer was; now and then a jump, maybe off the picture.
        const QPoint p = chance(75) ? lastPoint_ + QPoint(pick(-40, 40), pick(-40, 40)) : pointOnPicture(chance(60));
        // Each step starts from the last point, so the short steps chain into a path.
        lastPoint_ = p;
        path += QStringLiteral(" (%1, %2)").arg(p.x()).arg(p.y());
        sendMove(controls().ShowImage, p, held_, keys);
    }
    note(QStringLiteral("move%1 through%2%3")
             .arg(held_ ? QStringLiteral(" holding") : QString(), path,
                  keys & Qt::ShiftModifier ? QStringLiteral(" with Shift") : QString()));
}

void SessionDriver::releasePicture()
{
    // The loop ends on the last held button in the order left, right, middle; with left and right
    // held it picks right, then half the time left instead. With nothing held it releases left.
    Qt::MouseButton button = Qt::LeftButton;
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        if (held_ & b) button = b;
    if ((held_ & Qt::LeftButton) && chance(50)) button = Qt::LeftButton;
    const QPoint p = chance(80) ? pointOnPicture(true) : pointOnPicture(false);
    const Qt::KeyboardModifiers keys = shiftOrNot();
    note(QStringLiteral("release %1 at %2").arg(QLatin1String(buttonName(button)), at(p, keys)));
    // Only the released button leaves the held set.
    held_ &= ~Qt::MouseButtons(button);
    lastPoint_ = p;
    QTest::mouseRelease(controls().ShowImage, button, keys, p);
}

void SessionDriver::releaseButtons()
{
    while (buttonHeld()) releasePicture();
}

}  // namespace rv::test
