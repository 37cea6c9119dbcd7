// Saving from the main window: the name a save writes, the question about unsaved changes before
// the document goes, and the deferred save with the step that waits for it. A save never runs inside
// a command's handler: the command shows the hourglass and arms Timer2, and the save (with the open,
// import or close that may wait for it) runs in its tick.
#pragma once

#include "session/edit_session.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace rv {
namespace ui {
class Dialogs;
}

// The step that waits for the deferred save to succeed: opening the file Open chose, importing
// the one Import chose, recovering the journal Recover unsaved work chose, or closing the window.
enum class AfterSave { Open, Import, Recover, Close };

// What the save flow reaches of the window it serves.
class SaveFlowHost {
public:
    virtual ~SaveFlowHost() = default;
    // The window the boxes belong to, whose caption a save sets.
    virtual QWidget& window() = 0;
    // The message boxes and file dialogs in use.
    virtual ui::Dialogs& dialogs() = 0;
    // Caption and progress of the save.
    virtual Feedback& feedback() = 0;
    // A stroke in progress ends before a question or a dialog takes the pointer away.
    virtual void pointerTakenAway() = 0;
    // The palette stands still while the picture is prepared and written.
    virtual void stopSpinning() = 0;
    // The hourglass over the picture while a save waits or runs; the tool's cursor when it is over.
    virtual void showBusy(bool busy) = 0;
    // The deferred save's timer (Timer2): started unless it runs, and stopped by its tick.
    virtual void armDeferredSave() = 0;
    virtual void disarmDeferredSave() = 0;
    // A save that failed: its progress goes.
    virtual void hideProgress() = 0;
    // The window's side of a save that wrote path: the recent files, what the session changed and
    // the hint under the pointer; report (recoloured pixels, empty for none) then replaces the hint.
    virtual void saved(const QString& path, const SessionUpdate& shown, const QString& report) = 0;
    // Runs the step that waited for the save.
    virtual void runStep(AfterSave step) = 0;
};

class SaveFlow {
public:
    using AfterSave = rv::AfterSave;

    SaveFlow(SaveFlowHost& host, EditSession& session) : host_(host), session_(session) {}

    // Save (askAlways false: a picture without a file asks for a name) and Save As (always asks).
    void save(bool askAlways);
    // Whether a step that replaces or closes the document may run now. Without changes it may.
    // Otherwise the "Confirm" question: Yes arms the deferred save, asking for a name first when the
    // picture has no file, and the step runs once that save succeeded (false now); No discards (true);
    // Cancel, or cancelling the name, keeps the document (false).
    bool mayReplaceDocument(AfterSave step);
    // Timer2's tick: the deferred save, then the step that waited for it, if the save succeeded.
    void runDeferredSave();
    // Writes the document to path now; a failure has been reported and the document, the caption and
    // the cursor are as they were before the save.
    bool saveNow(const QString& path);

    std::optional<AfterSave> pendingStep() const { return afterSave_; }

private:
    // Sets the name the deferred save writes: the document's file, or a name the Save As dialog asks
    // for, with ".bmp" where it has no extension (another extension asks before ".bmp" is added, and
    // No opens the dialog again), also when the session says a save must ask, proposing the file's
    // name. False when cancelled.
    bool chooseTarget(bool askAlways);
    // The hourglass over the picture, then the save in Timer2's tick.
    void arm();

    SaveFlowHost& host_;
    EditSession& session_;
    QString target_; // SaveDialog1's file name: what the deferred save writes
    std::optional<AfterSave> afterSave_;
};

} // namespace rv
