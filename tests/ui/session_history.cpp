// The session's Undo and Redo, from the Edit menu or by their keys, and the check that undoing every
// step since the last load gives back the picture loaded, and redoing them all the picture left.
#include "ui/session_driver.h"

#include <QAction>
#include <QTest>

namespace rv::test {

void SessionDriver::undoOrRedo(bool redo, bool byKeyboard)
{
    TForm1& f = w_.form1;
    QAction* action = redo ? f.Redo1 : f.Undo1;
    note(QStringLiteral("%1%2%3").arg(action->text().remove(QLatin1Char('&')),
                                      byKeyboard ? QStringLiteral(" by its key") : QString(),
                                      action->isEnabled() ? QString() : QStringLiteral(" (disabled)")));
    if (!byKeyboard) {
        action->trigger();
        return;
    }
    f.activateWindow();
    QTest::keyClick(&f, redo ? Qt::Key_Y : Qt::Key_Z, Qt::ControlModifier);
}

void SessionDriver::undoEverything()
{
    TForm1& f = w_.form1;
    const History& history = f.undoHistory();
    if (!doc().loaded() || !f.Undo1->isEnabled()) return undoOrRedo(false, false);
    note(QStringLiteral("undo every step, then redo them all"));
    const PictureState now(doc());
    while (f.Undo1->isEnabled()) f.Undo1->trigger();
    if (history.startKept() && start_ && !(PictureState(doc()) == *start_))
        problem_ = "undoing every step did not give back the picture as loaded; ";
    while (f.Redo1->isEnabled()) f.Redo1->trigger();
    if (!(PictureState(doc()) == now)) problem_ += "redoing every step did not give back the picture; ";
}

void SessionDriver::noteStart()
{
    // With no step to undo, the picture is where undoing every step must end.
    if (doc().loaded() && !w_.form1.undoHistory().canUndo()) start_.emplace(doc());
}

}  // namespace rv::test
