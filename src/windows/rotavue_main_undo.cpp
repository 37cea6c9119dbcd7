// Undo and redo: the Edit menu and the window after a step is undone or redone; and the one place
// where the window shows what a session call changed.
#include "rotavue_main.h"

#include "workspace/edit_menu.h"

#include <QAction>

using namespace rv;

void TForm1::updateEditMenu()
{
    const History& history = session.history();
    controls.UndoAction->setText(undoActionText(history));
    controls.RedoAction->setText(redoActionText(history));
    controls.UndoAction->setEnabled(!session.editsLocked() && history.canUndo());
    controls.RedoAction->setEnabled(!session.editsLocked() && history.canRedo());
}

void TForm1::showSessionUpdate(const SessionUpdate& shown)
{
    if (shown.spinningEnded) animationStopped();
    if (shown.textEnded) text.ended();
    if (shown.pictureReplaced) {
        zoom = 100;
        showPictureControls(controls);
        // The new picture's journal is being written: a warning about an earlier one goes.
        if (!journal.folder().isEmpty()) showBackupWarning(controls, QString(), recoveryRoot);
    }
    if (shown.tools) UpdateToolState();
    if (!shown.view.isEmpty()) RedrawView(shown.view.x(), shown.view.y(), shown.view.width(), shown.view.height());
    if (shown.palette) DrawPalettes();
    if (shown.editMenu) updateEditMenu();
    if (shown.caption && doc.loaded())
        setWindowTitle(doc.hasFile() ? documentCaption(doc.FileName) : importedCaption(doc.ImportedFrom));
    if (shown.textStarted) text.started();
    if (shown.textGoesOn) text.goesOn();
}

void TForm1::pointerTakenAway()
{
    showSessionUpdate(session.finishPending(Pending::Stroke));
}

void TForm1::UndoClick()
{
    stepThroughHistory(true);
}

void TForm1::RedoClick()
{
    stepThroughHistory(false);
}

void TForm1::stepThroughHistory(bool undo)
{
    SessionUpdate shown = undo ? session.undo() : session.redo();
    if (shown.empty()) return;
    // As after Palette Edit: on the colouring page the layers fit the spin area and frame 0 shows them.
    shown |= fitToPage();
    showSessionUpdate(shown);
}
