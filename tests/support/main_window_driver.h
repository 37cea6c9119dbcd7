// How the tests and benchmarks reach the main window's controls, and the real events a user sends
// them: presses, moves and releases on the picture, clicks of buttons, keys.
#pragma once

#include "windows/rotavue_main.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace rv::test {

class MainWindowDriver {
public:
    explicit MainWindowDriver(TForm1& form) : form_(form) {}

    static const MainControls& controls(const TForm1& form) { return form.controls; }
    const MainControls& controls() const { return form_.controls; }
    QWidget* picture() const { return form_.controls.ShowImage; }

    // A press, a move with the buttons held now (the picture keeps the pointer while one is) and a
    // release on the picture control, at its pixel at.
    void press(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {})
    {
        held_ |= button;
        QTest::mousePress(picture(), button, keys, at);
    }
    void move(QPoint to, Qt::KeyboardModifiers keys = {}) { sendMove(picture(), to, held_, keys); }
    void release(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {})
    {
        held_ &= ~Qt::MouseButtons(button);
        QTest::mouseRelease(picture(), button, keys, at);
    }
    Qt::MouseButtons held() const { return held_; }

    // A move over target as the platform sends it with buttons held (QTest's own move holds none).
    static void sendMove(QWidget* target, QPoint at, Qt::MouseButtons buttons, Qt::KeyboardModifiers keys = {})
    {
        QMouseEvent e(QEvent::MouseMove, at, target->mapToGlobal(at), Qt::NoButton, buttons, keys,
                      QPointingDevice::primaryPointingDevice());
        QApplication::sendEvent(target, &e);
    }

    // A left click of a button, as the pointer makes it.
    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Makes the window the active one, as a click on it would. Without a window manager (the offscreen
    // tests), a modal dialog that closes leaves the widgets' active window on the hidden dialog, and
    // the window's keys reach nothing.
    static void activate(TForm1& form)
    {
        if (QApplication::activeWindow() != &form) QApplication::setActiveWindow(&form);
        form.activateWindow();
    }
    // A key typed into the window.
    void key(QKeySequence keys) { QTest::keySequence(&form_, keys); }
    // A double click on target at `at` as the platform sends it: a click, then the second press as
    // a double click. Its release is not sent: what the double click opens (a modal dialog) has the
    // pointer by then.
    static void doubleClick(QWidget* target, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(target, button, {}, at);
        QMouseEvent e(QEvent::MouseButtonDblClick, at, target->mapToGlobal(at), button, button, {},
                      QPointingDevice::primaryPointingDevice());
        QApplication::sendEvent(target, &e);
    }
    // One tick of timer, as its timeout delivers it.
    static void tick(QTimer* timer) { QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection); }

private:
    TForm1& form_;
    Qt::MouseButtons held_;
};

} // namespace rv::test
