#include "session/edit_session.h"

#include "document/color_layers.h"
#include "document/loading.h"
#include "tools/tool_table.h"

namespace rv {

namespace {

const QRect kWholeView(0, 0, kPictureWidth, kPictureHeight);

// An undo or redo: a new count leaves Begin and End as Palette Edit leaves them, and the picture is
// unsaved unless it is the state saved last.
SessionUpdate stepThroughHistory(Document& doc, History& history, bool (History::*step)(PictureData&))
{
    const int oldCount = doc.SpinColorCount;
    (history.*step)(doc);
    if (doc.SpinColorCount != oldCount) {
        doc.BeginIndex = 0;
        doc.EndIndex = doc.SpinColorCount - 1;
    }
    doc.PictureChanged = !history.atSavedState();
    return SessionUpdate::everything();
}

} // namespace

SessionUpdate SessionUpdate::everything()
{
    return SessionUpdate{kWholeView, true, true, true, true};
}

SessionUpdate& SessionUpdate::operator|=(const SessionUpdate& other)
{
    view |= other.view;
    palette = palette || other.palette;
    tools = tools || other.tools;
    editMenu = editMenu || other.editMenu;
    caption = caption || other.caption;
    return *this;
}

EditSession::EditSession(std::size_t historyBudget) : history_(historyBudget) {}

EditSession::EditSession(Document picture, bool clean, std::size_t historyBudget)
    : doc_(std::move(picture)), history_(historyBudget)
{
    doc_.PictureChanged = !clean;
    history_.reset(doc_, clean, {doc_.FileName, doc_.ImportedFrom});
}

void EditSession::observe(HistoryObserver* observer)
{
    observer_ = observer;
    history_.setObserver(observer);
}

SessionUpdate EditSession::press(QPoint at, Qt::MouseButton button, bool shift)
{
    const bool running = stroking();
    if (!running) strokeTool_ = doc_.ToolCode;
    if (!doc_.loaded() || doc_.Spinning || !context_) return {};
    doc_.PointerX = at.x();
    doc_.PointerY = at.y();
    if (button != Qt::LeftButton && button != Qt::RightButton) return {}; // the middle button draws nothing
    buttons_ |= button;
    // The picture is changed from the press on, until the stroke's step says whether it was.
    if (!running) {
        changedBeforeStroke_ = doc_.PictureChanged;
        doc_.PictureChanged = true;
    }
    tools_.press(*context_, ToolEvent{at, buttons_, shift, running});
    return {};
}

SessionUpdate EditSession::move(QPoint at, bool shift, bool buttonsHeld)
{
    if (!doc_.loaded() || doc_.Spinning || !context_) return {};
    SessionUpdate shown;
    if (stroking() && !buttonsHeld) shown = endStroke();
    doc_.PointerX = at.x();
    doc_.PointerY = at.y();
    tools_.move(*context_, ToolEvent{at, buttons_, shift});
    return shown;
}

SessionUpdate EditSession::release(QPoint at, bool shift)
{
    if (!doc_.loaded() || doc_.Spinning || !context_) return {};
    doc_.PointerX = at.x();
    doc_.PointerY = at.y();
    if (!stroking() || releasing_) return {};
    // What a tool does at its release may take the pointer away (the text tool opens its window),
    // which ends the stroke: this release.
    releasing_ = true;
    tools_.release(*context_, ToolEvent{at, buttons_, shift});
    releasing_ = false;
    buttons_ = Qt::NoButton;
    if (!recordStep(toolName(strokeTool_))) doc_.PictureChanged = changedBeforeStroke_;
    return SessionUpdate{kWholeView, false, false, true, false};
}

SessionUpdate EditSession::endStroke()
{
    if (!stroking()) return {};
    if (!doc_.loaded() || !context_) {
        buttons_ = Qt::NoButton;
        return {};
    }
    return release(QPoint(doc_.PointerX, doc_.PointerY), false);
}

SessionUpdate EditSession::edit(const QString& name, const std::function<void(Document&)>& change)
{
    SessionUpdate shown = endStroke();
    if (!doc_.loaded()) return shown;
    change(doc_);
    recordStep(name);
    shown |= SessionUpdate{kWholeView, true, true, true, false};
    return shown;
}

SessionUpdate EditSession::tidy(const std::function<void(Document&)>& change)
{
    if (!doc_.loaded()) return {};
    change(doc_);
    // In a stroke the tidy-up becomes part of the stroke's step.
    if (!stroking()) history_.absorb(doc_);
    return SessionUpdate{kWholeView, true, false, false, false};
}

SessionUpdate EditSession::undo()
{
    if (!doc_.loaded() || doc_.Spinning || stroking() || !history_.canUndo()) return {};
    return stepThroughHistory(doc_, history_, &History::undo);
}

SessionUpdate EditSession::redo()
{
    if (!doc_.loaded() || doc_.Spinning || stroking() || !history_.canRedo()) return {};
    return stepThroughHistory(doc_, history_, &History::redo);
}

SessionUpdate EditSession::load(const QString& path, Feedback& feedback)
{
    endStroke();
    LoadPicture(doc_, path, feedback);
    newHistory(true);
    return SessionUpdate::everything();
}

SessionUpdate EditSession::adopt(const QuantizedPicture& picture, const QString& sourcePath, Feedback& feedback)
{
    endStroke();
    AdoptImportedPicture(doc_, picture, sourcePath, feedback);
    newHistory(false);
    return SessionUpdate::everything();
}

void EditSession::newHistory(bool clean)
{
    saveAsksForName_ = false;
    // The layers fit the spin area before the history starts from them.
    RebuildColorLayers(doc_, kAllLayers);
    doc_.PictureChanged = !clean;
    history_.reset(doc_, clean, {doc_.FileName, doc_.ImportedFrom});
}

SessionUpdate EditSession::recover(Document&& recovered, History&& recoveredHistory, bool fileUnchanged)
{
    endStroke();
    saveAsksForName_ = !fileUnchanged;
    doc_.picture() = std::move(recovered.picture());
    doc_.SpinFrames = std::move(recovered.SpinFrames);
    doc_.SpinFrameCount = 1;
    doc_.SpinPhase = 0;
    doc_.BeginIndex = 0;
    doc_.EndIndex = doc_.SpinColorCount - 1;
    doc_.FileName = recovered.FileName;
    doc_.ImportedFrom = recovered.ImportedFrom;
    doc_.PictureChanged = true;
    history_ = std::move(recoveredHistory);
    history_.setObserver(observer_);
    return SessionUpdate::everything();
}

SessionUpdate EditSession::save(const QString& path, Feedback& feedback, Recoloring* moved)
{
    const Recoloring recoloured = SavePicture(doc_, path, feedback);
    if (moved) *moved = recoloured;
    saveAsksForName_ = false;
    if (stroking()) {
        // The file holds a state between two steps, which no undo or redo comes back to; the
        // stroke goes on as unsaved work, and its step will be.
        history_.forgetSavedState(doc_.FileName);
        changedBeforeStroke_ = true;
    } else {
        // What the save rearranged belongs to the state it wrote; a step redone later goes on top.
        history_.absorb(doc_, History::RedoAfterAbsorb::OnTop);
        history_.markSaved(doc_.FileName);
    }
    doc_.PictureChanged = false;
    return SessionUpdate::everything();
}

void EditSession::close()
{
    endStroke();
    if (!doc_.loaded()) return;
    doc_.releaseLayers();
    // No document any more: every handler that may still run (a redraw, a pointer event, a timer
    // tick) finds none and returns.
    doc_.FileName.clear();
    doc_.ImportedFrom.clear();
    doc_.PictureChanged = false;
}

bool EditSession::recordStep(const QString& name)
{
    if (!doc_.loaded() || !history_.record(doc_, name)) return false;
    doc_.PictureChanged = !history_.atSavedState();
    return true;
}

} // namespace rv
