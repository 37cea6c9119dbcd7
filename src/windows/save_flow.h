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
struct MainControls;
namespace ui {
class Dialogs;
}

class SaveFlow {
public:
    // The step that waits for the deferred save to succeed: opening the file Open chose, importing
    // the one Import chose, recovering the journal Recover unsaved work chose, or closing the window.
    enum class AfterSave { Open, Import, Recover, Close };

    // What the flow asks of the window it serves.
    struct Window {
        // A stroke in progress ends before a question or a dialog takes the pointer away.
        std::function<void()> endStroke;
        // The palette stands still while the picture is prepared and written.
        std::function<void()> stopSpinning;
        // The window's side of a save that wrote path: the recent files, what the session changed and
        // the hint under the pointer (a report of recoloured pixels then replaces the hint).
        std::function<void(const QString& path, const SessionUpdate& shown)> saved;
        // Runs the step that waited for the save.
        std::function<void(AfterSave step)> runStep;
    };

    SaveFlow(QWidget& window, const MainControls& controls, EditSession& session, Feedback& feedback,
             const std::unique_ptr<ui::Dialogs>& dialogs, Window calls);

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

    QWidget& window_;
    const MainControls& controls_;
    EditSession& session_;
    Feedback& feedback_;
    const std::unique_ptr<ui::Dialogs>& dialogs_; // the window's, which tests may replace
    Window calls_;
    QString target_; // SaveDialog1's file name: what the deferred save writes
    std::optional<AfterSave> afterSave_;
};

} // namespace rv
