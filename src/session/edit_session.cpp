#include "session/edit_session.h"

#include "document/color_layers.h"
#include "document/loading.h"
#include "tools/tool_table.h"
#include "workspace/text_tool.h"

#include <algorithm>

namespace rv {

namespace {

const QRect kWholeView(0, 0, kPictureWidth, kPictureHeight);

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
    textStarted = (textStarted && !other.textEnded) || other.textStarted;
    textGoesOn = textGoesOn || other.textGoesOn;
    textEnded = (textEnded && !other.textStarted) || other.textEnded;
    spinningEnded = spinningEnded || other.spinningEnded;
    pictureReplaced = pictureReplaced || other.pictureReplaced;
    return *this;
}

bool SessionUpdate::empty() const
{
    return view.isEmpty() && !palette && !tools && !editMenu && !caption && !textStarted && !textGoesOn && !textEnded &&
           !spinningEnded && !pictureReplaced;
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

// ---- How the user edits ----

void EditSession::startEditing()
{
    doc_.editing() = EditingState{};
    doc_.HasSpinInfo = false;
}

SessionUpdate EditSession::chooseTool(std::uint32_t pageMode, std::uint32_t toolIndex, ToolCode toolCode, int toolSize)
{
    SessionUpdate shown;
    const bool pageChanged = pageMode != doc_.PageMode;
    // The stroke's step is named after the tool it began with, and drawn by it.
    if (pageChanged || toolCode != doc_.ToolCode) shown |= finishStroke();
    doc_.PageMode = pageMode;
    doc_.ToolIndex = toolIndex;
    doc_.ToolCode = toolCode;
    doc_.ToolSize = toolSize;
    return shown;
}

SessionUpdate EditSession::chooseBegin(int index)
{
    if (!doc_.loaded() || index < 0 || index >= doc_.SpinColorCount) return {};
    doc_.BeginIndex = index;
    return SessionUpdate{QRect(), true, false, false, false};
}

SessionUpdate EditSession::chooseEnd(int index)
{
    if (!doc_.loaded() || index < 0 || index >= doc_.SpinColorCount) return {};
    doc_.EndIndex = index;
    return SessionUpdate{QRect(), true, false, false, false};
}

SessionUpdate EditSession::chooseWholeRamp()
{
    doc_.selectWholeRamp();
    return SessionUpdate{QRect(), true, false, false, false};
}

// ---- The stroke ----

SessionUpdate EditSession::press(QPoint at, Qt::MouseButton button, bool shift)
{
    const bool running = stroking();
    if (!running) strokeTool_ = doc_.ToolCode;
    if (!doc_.loaded() || locked_ || !host_) return {};
    doc_.PointerX = at.x();
    doc_.PointerY = at.y();
    if (button != Qt::LeftButton && button != Qt::RightButton) return {}; // the middle button draws nothing
    buttons_ |= button;
    // The picture is changed from the press on, until the stroke's step says whether it was.
    if (!running) {
        changedBeforeStroke_ = doc_.PictureChanged;
        doc_.PictureChanged = true;
    }
    ToolContext ctx = toolContext();
    tools_.press(ctx, ToolEvent{at, buttons_, shift, running});
    return {};
}

SessionUpdate EditSession::move(QPoint at, bool shift, bool buttonsHeld)
{
    if (!doc_.loaded() || locked_ || !host_) return {};
    SessionUpdate shown;
    if (stroking() && !buttonsHeld) shown = finishStroke();
    doc_.PointerX = at.x();
    doc_.PointerY = at.y();
    ToolContext ctx = toolContext();
    tools_.move(ctx, ToolEvent{at, buttons_, shift});
    return shown;
}

SessionUpdate EditSession::release(QPoint at, bool shift)
{
    if (!doc_.loaded() || !host_) return {};
    // While edits are locked there is no stroke: locking ended it.
    if (!stroking() || releasing_) return {};
    doc_.PointerX = at.x();
    doc_.PointerY = at.y();
    // What a tool does at its release may take the pointer away, which ends the stroke: this release.
    releasing_ = true;
    ToolContext ctx = toolContext();
    tools_.release(ctx, ToolEvent{at, buttons_, shift});
    releasing_ = false;
    buttons_ = Qt::NoButton;
    if (!recordStep(toolName(strokeTool_))) doc_.PictureChanged = changedBeforeStroke_;
    SessionUpdate shown{kWholeView, false, false, true, false};
    shown |= startText(ctx.textAsked());
    return shown;
}

SessionUpdate EditSession::finishStroke()
{
    if (!stroking()) return {};
    if (!doc_.loaded() || !host_) {
        buttons_ = Qt::NoButton;
        return {};
    }
    return release(QPoint(doc_.PointerX, doc_.PointerY), false);
}

SessionUpdate EditSession::fitToPage(bool coloring)
{
    SessionUpdate shown{kWholeView, true, true, false, false};
    if (!coloring || !doc_.loaded()) return shown;
    // The colouring page: a stroke and a text placed on the setup page end there, and the layers fit
    // the spin area.
    shown |= finishPending(Pending::Stroke | Pending::Text);
    shown |= tidy([](Document& d) {
        RefillFirstColorLayer(d);
        RebuildColorLayers(d, kAllLayers);
    });
    return shown;
}

// ---- Pending work ----

SessionUpdate EditSession::finishPending(Pending what)
{
    SessionUpdate shown;
    if (what & Pending::Stroke) shown |= finishStroke();
    if (what & Pending::Text) shown |= cancelText();
    if ((what & Pending::Spinning) && locked_) {
        locked_ = false;
        SessionUpdate unlocked{kWholeView, false, true, true, false};
        unlocked.spinningEnded = true;
        shown |= unlocked;
    }
    return shown;
}

SessionUpdate EditSession::lockForSpinning()
{
    if (!doc_.loaded()) return {};
    SessionUpdate shown = finishPending(Pending::Stroke | Pending::Text);
    locked_ = true;
    shown.editMenu = true;
    return shown;
}

// ---- The pending text ----

SessionUpdate EditSession::startText(ToolContext::TextAsked asked)
{
    SessionUpdate shown;
    if (asked == ToolContext::TextAsked::No) return shown;
    if (doc_.TextPending) {
        shown.textGoesOn = true;
        return shown;
    }
    StartText(doc_, asked == ToolContext::TextAsked::InSpinColor);
    shown.textStarted = true;
    shown.view = kWholeView;
    return shown;
}

SessionUpdate EditSession::renderText(const QString& text, const QFont& font)
{
    if (!doc_.TextPending) return {};
    RenderText(doc_.TextImage, text, font);
    return SessionUpdate{kWholeView, false, false, false, false};
}

SessionUpdate EditSession::placeText(QPoint at)
{
    if (!doc_.TextPending) return {};
    PlaceText(doc_, at);
    return SessionUpdate{kWholeView, false, false, false, false};
}

SessionUpdate EditSession::commitText()
{
    // Only a pending text has glyphs that belong to the picture.
    if (!doc_.TextPending) return {};
    SessionUpdate shown = edit(toolName(ToolCode::Text), CommitText);
    shown.textEnded = true;
    return shown;
}

SessionUpdate EditSession::cancelText()
{
    if (!doc_.TextPending) return {};
    CancelText(doc_);
    SessionUpdate shown{kWholeView, false, true, false, false};
    shown.textEnded = true;
    return shown;
}

// ---- Changes that are not strokes ----

SessionUpdate EditSession::edit(const QString& name, const std::function<void(Document&)>& change)
{
    SessionUpdate shown = finishStroke();
    if (!doc_.loaded()) return shown;
    change(doc_);
    // Fewer colours than before: Begin and End stay on the ramp.
    const int last = std::max(0, doc_.SpinColorCount - 1);
    doc_.BeginIndex = std::min(doc_.BeginIndex, last);
    doc_.EndIndex = std::min(doc_.EndIndex, last);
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
    if (!doc_.loaded() || locked_ || stroking() || !history_.canUndo()) return {};
    SessionUpdate shown = finishPending(Pending::Text);
    return shown |= stepThroughHistory(&History::undo);
}

SessionUpdate EditSession::redo()
{
    if (!doc_.loaded() || locked_ || stroking() || !history_.canRedo()) return {};
    SessionUpdate shown = finishPending(Pending::Text);
    return shown |= stepThroughHistory(&History::redo);
}

// An undo or redo: a new count leaves Begin and End as Palette Edit leaves them, and the picture is
// unsaved unless it is the state saved last.
SessionUpdate EditSession::stepThroughHistory(bool (History::*step)(PictureData&))
{
    const int oldCount = doc_.SpinColorCount;
    (history_.*step)(doc_);
    if (doc_.SpinColorCount != oldCount) doc_.selectWholeRamp();
    doc_.PictureChanged = !history_.atSavedState();
    return SessionUpdate::everything();
}

// ---- Replacing the document ----

SessionUpdate EditSession::replace(const std::function<void()>& adopt)
{
    SessionUpdate shown = finishPending(Pending::All);
    adopt();
    shown |= SessionUpdate::everything();
    shown.pictureReplaced = true;
    return shown;
}

SessionUpdate EditSession::load(const QString& path, Feedback& feedback)
{
    BitmapFile file = ReadBitmapFile(path);
    return replace([&] {
        AdoptBitmapFile(doc_, std::move(file), path, feedback);
        newHistory(true);
    });
}

SessionUpdate EditSession::adopt(const QuantizedPicture& picture, const QString& sourcePath, Feedback& feedback)
{
    return replace([&] {
        AdoptImportedPicture(doc_, picture, sourcePath, feedback);
        newHistory(false);
    });
}

void EditSession::newHistory(bool clean)
{
    saveAsksForName_ = false;
    // The layers fit the spin area before the history starts from them.
    RebuildColorLayers(doc_, kAllLayers);
    doc_.PictureChanged = !clean;
    history_.reset(doc_, clean, {doc_.FileName, doc_.ImportedFrom});
}

SessionUpdate EditSession::recover(Document&& recovered, History&& recoveredHistory, bool fileUnchanged,
                                   const std::function<void(const History&)>& takeOver)
{
    SessionUpdate shown = replace([&] {
        saveAsksForName_ = !fileUnchanged;
        doc_.picture() = std::move(recovered.picture());
        doc_.PreviewFrame = std::move(recovered.PreviewFrame);
        doc_.FileName = recovered.FileName;
        doc_.ImportedFrom = recovered.ImportedFrom;
        // A load or an import chooses the whole ramp with the picture's fresh layers.
        doc_.selectWholeRamp();
        doc_.PictureChanged = true;
        history_ = std::move(recoveredHistory);
        history_.setObserver(observer_);
    });
    if (takeOver) takeOver(history_);
    // What showing it fits belongs to the state recovered, and is journalled as such.
    shown |= tidy([](Document& d) { RebuildColorLayers(d, kAllLayers); });
    return shown;
}

SessionUpdate EditSession::close()
{
    SessionUpdate shown = finishPending(Pending::All);
    if (!doc_.loaded()) return shown;
    doc_.releaseLayers();
    // No document any more: every handler that may still run (a redraw, a pointer event, a timer
    // tick) finds none and returns.
    doc_.FileName.clear();
    doc_.ImportedFrom.clear();
    doc_.PictureChanged = false;
    return shown;
}

// ---- Files ----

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

bool EditSession::recordStep(const QString& name)
{
    if (!doc_.loaded() || !history_.record(doc_, name)) return false;
    doc_.PictureChanged = !history_.atSavedState();
    return true;
}

} // namespace rv
