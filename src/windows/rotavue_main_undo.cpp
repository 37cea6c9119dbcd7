// Undo and redo: the Edit menu and the window after a step is undone or redone; and the one place
// where the window shows what a session call changed.
#include "rotavue_main.h"

#include "workspace/edit_menu.h"

#include <QAction>

using namespace rv;

void TForm1::updateEditMenu()
{
    const History& history = session.history();
    controls.Undo1->setText(undoActionText(history));
    controls.Redo1->setText(redoActionText(history));
    controls.Undo1->setEnabled(!doc.Spinning && history.canUndo());
    controls.Redo1->setEnabled(!doc.Spinning && history.canRedo());
}

void TForm1::showSessionUpdate(const SessionUpdate& shown)
{
    if (shown.tools) UpdateToolState();
    if (!shown.view.isEmpty()) RedrawView(shown.view.x(), shown.view.y(), shown.view.width(), shown.view.height());
    if (shown.palette) DrawPalettes();
    if (shown.editMenu) updateEditMenu();
    if (shown.caption && doc.loaded())
        setWindowTitle(doc.hasFile() ? documentCaption(doc.FileName) : importedCaption(doc.ImportedFrom));
}

void TForm1::endStroke()
{
    showSessionUpdate(session.endStroke());
}

void TForm1::Undo1Click()
{
    stepThroughHistory(true);
}

void TForm1::Redo1Click()
{
    stepThroughHistory(false);
}

void TForm1::stepThroughHistory(bool undo)
{
    // Not in the middle of a stroke; a pending text goes first.
    const History& history = session.history();
    if (!doc.loaded() || doc.Spinning || session.stroking() || !(undo ? history.canUndo() : history.canRedo())) return;
    if (doc.TextPending) text.CancelText();
    SessionUpdate shown = undo ? session.undo() : session.redo();
    // As after Palette Edit: on the colouring page the layers fit the spin area and frame 0 shows them.
    shown |= fitToPage();
    showSessionUpdate(shown);
}
