// The session's Undo and Redo, from the Edit menu or by their keys, and the check that undoing every
// step since the last load gives back the picture loaded, and redoing as many the picture left.
#include "ui/session_driver.h"

#include <QAction>
#include <QTest>

namespace rv::test {

namespace {

// What differs between two states of the picture, for the report.
std::string differences(const PictureState& a, const PictureState& b)
{
    std::string what;
    if (a.pixels != b.pixels) what += " pixels";
    if (a.palette != b.palette) what += " palette";
    if (a.count != b.count) what += " N";
    if (a.area != b.area) what += " spin area";
    for (int k = 0; k < kMaxSpinColors; ++k)
        if (a.layers[k] != b.layers[k]) what += " layer " + std::to_string(k);
    if (a.input != b.input) what += " picture";
    return what.empty() ? std::string(" header") : what;
}

} // namespace

void SessionDriver::undoOrRedo(bool redo, bool byKeyboard)
{
    TForm1& f = w_.form1;
    QAction* action = redo ? controls().RedoAction : controls().UndoAction;
    note(QStringLiteral("%1%2%3").arg(action->text().remove(QLatin1Char('&')),
                                      byKeyboard ? QStringLiteral(" by its key") : QString(),
                                      action->isEnabled() ? QString() : QStringLiteral(" (disabled)")));
    if (!byKeyboard) {
        action->trigger();
        return;
    }
    MainWindowDriver::activate(f);
    QTest::keyClick(&f, redo ? Qt::Key_Y : Qt::Key_Z, Qt::ControlModifier);
}

void SessionDriver::undoEverything()
{
    TForm1& f = w_.form1;
    const History& history = f.undoHistory();
    if (!doc().loaded() || !controls().UndoAction->isEnabled()) return undoOrRedo(false, false);
    note(QStringLiteral("undo every step, then redo as many"));
    const PictureState now(doc());
    int undone = 0;
    for (; controls().UndoAction->isEnabled(); ++undone)
        controls().UndoAction->trigger();
    if (history.startKept() && start_ && !(PictureState(doc()) == *start_))
        problem_ =
            "undoing every step did not give back the picture as loaded:" + differences(PictureState(doc()), *start_) +
            "; ";
    for (; undone > 0; --undone)
        controls().RedoAction->trigger();
    if (!(PictureState(doc()) == now))
        problem_ +=
            "redoing the steps undone did not give back the picture:" + differences(PictureState(doc()), now) + "; ";
}

void SessionDriver::noteStart()
{
    // A picture just loaded, and with no step to undo the picture as it is (in a stroke, only once
    // the stroke has become a step), is where undoing every step must end.
    const History& history = w_.form1.undoHistory();
    if (!doc().loaded()) return;
    if (history.resetId() != startReset_ || (!buttonHeld() && !history.canUndo())) start_.emplace(doc());
    startReset_ = history.resetId();
}

} // namespace rv::test
