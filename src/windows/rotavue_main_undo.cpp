// Undo and redo: the Edit menu, where steps begin and end, and the window after a step is undone
// or redone.
#include "rotavue_main.h"

#include "tools/tool_table.h"
#include "workspace/edit_menu.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>

using namespace rv;

void TForm1::buildEditMenu()
{
    EditMenu = menuBar()->addMenu(QStringLiteral("&Edit"));
    Undo1 = EditMenu->addAction(QStringLiteral("&Undo"));
    Redo1 = EditMenu->addAction(QStringLiteral("&Redo"));
    Undo1->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    Redo1->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))});
    Undo1->setData(undoHint());
    Redo1->setData(redoHint());
    Undo1->setEnabled(false);
    Redo1->setEnabled(false);
    connect(Undo1, &QAction::triggered, this, [this] { Undo1Click(); });
    connect(Redo1, &QAction::triggered, this, [this] { Redo1Click(); });
}

void TForm1::updateEditMenu()
{
    Undo1->setText(undoActionText(history));
    Redo1->setText(redoActionText(history));
    Undo1->setEnabled(!doc.Spinning && history.canUndo());
    Redo1->setEnabled(!doc.Spinning && history.canRedo());
}

void TForm1::noteStrokeStart()
{
    if (!doc.LeftButtonDown && !doc.RightButtonDown) strokeToolCode = doc.ToolCode;
}

void TForm1::endStroke()
{
    if (!doc.LeftButtonDown && !doc.RightButtonDown) recordStep(toolName(strokeToolCode));
}

void TForm1::recordStep(const QString& name)
{
    if (!doc.loaded() || !history.record(doc, name)) return;
    doc.PictureChanged = !history.atSavedState();
    updateEditMenu();
}

void TForm1::keepTidyUp()
{
    if (doc.loaded() && !doc.LeftButtonDown && !doc.RightButtonDown) history.absorb(doc);
}

void TForm1::noteSaved()
{
    // What the save rearranged belongs to the state it wrote. In a stroke, the file holds a state
    // between two steps.
    if (doc.LeftButtonDown || doc.RightButtonDown) {
        history.forgetSavedState(doc.FileName);
        return;
    }
    history.absorb(doc);
    history.markSaved(doc.FileName);
}

void TForm1::Undo1Click()
{
    stepThroughHistory(&History::canUndo, &History::undo);
}

void TForm1::Redo1Click()
{
    stepThroughHistory(&History::canRedo, &History::redo);
}

void TForm1::stepThroughHistory(bool (History::*can)() const, bool (History::*step)(PictureData&))
{
    // Not in the middle of a stroke; a pending text goes first.
    if (!doc.loaded() || doc.Spinning || doc.LeftButtonDown || doc.RightButtonDown || !(history.*can)()) return;
    if (doc.TextPending) CancelText();
    const int oldCount = doc.SpinColorCount;
    (history.*step)(doc);
    // A new count leaves Begin and End as Palette Edit leaves them.
    if (doc.SpinColorCount != oldCount) {
        doc.BeginIndex = 0;
        doc.EndIndex = doc.SpinColorCount - 1;
    }
    doc.PictureChanged = !history.atSavedState();
    // As after Palette Edit: on the colouring page the layers fit the spin area and frame 0 shows
    // them; the view and the palette strip are drawn afresh.
    PageControl1Change();
    updateEditMenu();
}
