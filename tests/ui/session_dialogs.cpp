// The session's dialogs: Palette Edit, opened by a double click on the strip and driven from inside
// its modal loop, and the Text input window of a pending text.
#include "ui/session_driver.h"

#include "workspace/text_tool.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

namespace rv::test {

void SessionDriver::editPalette()
{
    ui::ImageControl* strip = controls().PaletteImage;
    const QPoint p(pick(0, strip->width() - 1), pick(0, 24));
    const Qt::MouseButton button = chance(80) ? Qt::LeftButton : Qt::RightButton;
    // Only the left button's double click opens Palette Edit.
    const bool opens = doc().loaded() && strip->isEnabled() && button == Qt::LeftButton;
    note(QStringLiteral("double click the strip at x %1%2").arg(p.x()).arg(opens ? QString() : QStringLiteral(" (no dialog)")));
    // The edits run inside the dialog's modal loop; they always end it.
    bool ran = false;
    // The timer fires inside the dialog's modal loop, the only place the edits can reach the open
    // dialog; ran shows afterwards whether that happened.
    QTimer inside;
    inside.setSingleShot(true);
    QObject::connect(&inside, &QTimer::timeout, &w_.form2, [this, &ran] {
        ran = true;
        randomPaletteEdits();
        if (w_.form2.isVisible()) w_.form2.reject();
    });
    // Started only when the dialog should open, so the edits never run without it.
    if (opens) inside.start(0);
    // The press and release form the first click; the double click event with its own release
    // follows, the order in which a real double click arrives.
    QTest::mousePress(strip, button, {}, p);
    QTest::mouseRelease(strip, button, {}, p);
    QTest::mouseDClick(strip, button, {}, p);
    QTest::mouseRelease(strip, button, {}, p);
    // ran is still false when no modal loop processed the timer, that is when the dialog never
    // opened.
    if (opens && !ran) problem_ = "the Palette Edit dialog did not open";
    // The timer ends with reject, so a dialog still visible here was not closed by it.
    if (w_.form2.isVisible()) problem_ = "the Palette Edit dialog is still open";
}

void SessionDriver::randomPaletteEdits()
{
    TForm2& d = w_.form2;
    const std::array<QScrollBar*, 6> bars{d.RScroll1, d.GScroll1, d.BScroll1, d.RScroll2, d.GScroll2, d.BScroll2};
    // bars and boxes share their index b; the boxes are reported numbered from 1, so box b is
    // Edit(b + 1).
    const std::array<QLineEdit*, 6> boxes{d.Edit1, d.Edit2, d.Edit3, d.Edit4, d.Edit5, d.Edit6};
    // Zero edits is possible, so the dialog can be closed straight after opening.
    const int edits = pick(0, 8);
    for (int i = 0; i < edits; ++i) {
        // Seven equal cases: 0 and 6 step the colour count, 1 and 2 drag a selection, 3 acts on a
        // scroll bar, 4 sets one, 5 types into a box.
        switch (pick(0, 6)) {
        case 0:
        case 6: {
            // Arrow keys step by one, Page Up and Page Down by ten.
            const bool pages = chance(30);
            // Page steps run from -2 to 2 and single steps from -6 to 6; 0 steps is noted as "up
            // 0" and sends no key.
            const int steps = pages ? pick(-2, 2) : pick(-6, 6);
            note(QStringLiteral("  palette: number of colours %1 %2 %3")
                     .arg(steps >= 0 ? "up" : "down")
                     .arg(std::abs(steps))
                     .arg(pages ? "pages" : "steps"));
            // A step count of 0 picks a down key, but the loop below then sends none.
            const Qt::Key key = pages ? (steps > 0 ? Qt::Key_PageUp : Qt::Key_PageDown) : (steps > 0 ? Qt::Key_Up : Qt::Key_Down);
            for (int k = 0; k < std::abs(steps); ++k) QTest::keyClick(d.SpinEdit1, key);
            break;
        }
        case 1:
        case 2: {
            // A press on a cell, a drag that may leave the strip, a release.
            const int width = d.Image1->width();
            const QPoint from(pick(0, width - 1), 10);
            // The press is always on the strip at y 10; three times in ten the release is on the
            // same point, otherwise up to 20 pixels beyond either end and from 10 above to 35
            // below.
            const QPoint to = chance(30) ? from : QPoint(pick(-20, width + 20), pick(-10, 35));
            note(QStringLiteral("  palette: select from x %1 to x %2").arg(from.x()).arg(to.x()));
            QTest::mousePress(d.Image1, Qt::LeftButton, {}, from);
            // The move to the midpoint adds a move between press and release, with the left button
            // held throughout.
            sendMove(d.Image1, (from + to) / 2, Qt::LeftButton, {});
            sendMove(d.Image1, to, Qt::LeftButton, {});
            QTest::mouseRelease(d.Image1, Qt::LeftButton, {}, to);
            break;
        }
        case 3: {
            const int b = pick(0, 5);
            QScrollBar* bar = bars[b];
            static constexpr QAbstractSlider::SliderAction kActions[] = {
                QAbstractSlider::SliderSingleStepAdd, QAbstractSlider::SliderSingleStepSub, QAbstractSlider::SliderPageStepAdd,
                QAbstractSlider::SliderPageStepSub, QAbstractSlider::SliderToMinimum, QAbstractSlider::SliderToMaximum};
            const int a = pick(0, 5);
            note(QStringLiteral("  palette: scroll bar %1 action %2%3").arg(b).arg(a).arg(bar->isEnabled() ? QString() : " (disabled)"));
            // triggerAction and setValue change a disabled scroll bar too, so the check keeps to
            // what a user could do; a disabled bar is only noted.
            if (bar->isEnabled()) bar->triggerAction(kActions[a]);
            break;
        }
        case 4: {
            const int b = pick(0, 5);
            QScrollBar* bar = bars[b];
            const int value = pick(0, 255);
            note(QStringLiteral("  palette: drag scroll bar %1 to %2").arg(b).arg(value));
            if (bar->isEnabled()) bar->setValue(value);
            break;
        }
        default: {
            const int b = pick(0, 5);
            QLineEdit* box = boxes[b];
            // Besides ordinary values the list holds an empty text, values above 255, a leading
            // zero and text that is not a number.
            static const char* const kTyped[] = {"", "0", "7", "42", "255", "300", "999", "007", "x1"};
            const QString typed = QString::fromLatin1(kTyped[pick(0, 8)]);
            note(QStringLiteral("  palette: type \"%1\" into number box %2").arg(typed).arg(b + 1));
            if (!box->isEnabled()) break;
            box->setFocus();
            // Selecting all makes the typing replace the box's whole text; for the empty text a
            // single Backspace deletes the selection.
            box->selectAll();
            if (typed.isEmpty()) QTest::keyClick(box, Qt::Key_Backspace);
            else QTest::keyClicks(box, typed);
            break;
        }
        }
    }
    // Seven equal cases: 0, 5 and 6 press OK, 1 presses Return, 2 clicks Cancel, 3 presses Esc and
    // 4 closes the window.
    switch (pick(0, 6)) {
    case 0:
    case 5:
    case 6:
        note(QStringLiteral("  palette: OK with %1 colours").arg(d.work().WorkCount));
        QTest::mouseClick(d.Button1, Qt::LeftButton);
        break;
    case 1:
        note(QStringLiteral("  palette: Return with %1 colours").arg(d.work().WorkCount));
        QTest::keyClick(&d, Qt::Key_Return);
        break;
    case 2: note(QStringLiteral("  palette: Cancel")); QTest::mouseClick(d.Button2, Qt::LeftButton); break;
    case 3: note(QStringLiteral("  palette: Esc")); QTest::keyClick(&d, Qt::Key_Escape); break;
    default: note(QStringLiteral("  palette: close box")); d.close(); break;
    }
}

void SessionDriver::typeText()
{
    static const QString kLetters = QStringLiteral("AbcWxyz019 .#@Mg");
    QString text;
    // One time in ten the text is long, 25 to 60 characters, otherwise 0 to 8; the empty case
    // becomes 1 to 4 backspaces below.
    const int length = chance(10) ? pick(25, 60) : pick(0, 8);
    // Sixteen letters, so the index runs from 0 to 15.
    for (int i = 0; i < length; ++i) text += kLetters[pick(0, int(kLetters.size()) - 1)];
    QLineEdit* edit = w_.form3.Edit1;
    if (text.isEmpty()) {
        const int back = pick(1, 4);
        note(QStringLiteral("Text input: %1 backspaces").arg(back));
        for (int i = 0; i < back; ++i) QTest::keyClick(edit, Qt::Key_Backspace);
        return;
    }
    note(QStringLiteral("Text input: type \"%1\"").arg(text));
    QTest::keyClicks(edit, text);
}

void SessionDriver::styleText()
{
    const bool accept = chance(75);
    QFont font = defaultTextFont();
    font.setPixelSize(pick(4, 90));
    font.setBold(chance(30));
    font.setItalic(chance(20));
    note(QStringLiteral("Text input: Style, %1").arg(accept ? QStringLiteral("%1 pixels").arg(font.pixelSize()) : QStringLiteral("cancelled")));
    // When the style is not accepted the answer list stays empty, the case the note reports as
    // cancelled.
    if (accept) w_.dialogs.fontAnswers = {font};
    QTest::mouseClick(w_.form3.Button3, Qt::LeftButton);
    // Cleared after the click, so an answer left unused does not carry over to a later dialog.
    w_.dialogs.fontAnswers.clear();
}

void SessionDriver::endText(bool byKeyboard)
{
    TForm3& t = w_.form3;
    // By keyboard the draw is 0 or 1, Return or Esc in the edit box; by mouse it is 2 to 5, where
    // 2 and 3 press OK, 4 Cancel and 5 closes the window.
    switch (pick(byKeyboard ? 0 : 2, byKeyboard ? 1 : 5)) {
    case 0: note(QStringLiteral("Text input: Return")); QTest::keyClick(t.Edit1, Qt::Key_Return); break;
    case 1: note(QStringLiteral("Text input: Esc")); QTest::keyClick(t.Edit1, Qt::Key_Escape); break;
    case 2:
    case 3: note(QStringLiteral("Text input: OK")); QTest::mouseClick(t.Button1, Qt::LeftButton); break;
    case 4: note(QStringLiteral("Text input: Cancel")); QTest::mouseClick(t.Button2, Qt::LeftButton); break;
    default: note(QStringLiteral("Text input: close box")); t.close(); break;
    }
}

}  // namespace rv::test
