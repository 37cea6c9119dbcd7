// The editing session: the one document being edited, its undo history and the picture tools, and
// the only way in for a change to the picture data. A stroke (press, move, release), an edit that is
// a step of its own, a tidy-up that is no edit, undo, redo, a load and a save each enter here, so
// the rules of steps and of unsaved work live in one place and run without a window. Each call says
// what the window has to show afresh; the window applies that and nothing else.
#pragma once

#include "document/document.h"
#include "document/feedback.h"
#include "document/history.h"
#include "document/saving.h"
#include "importing/import_picture.h"
#include "tools/tool.h"
#include "tools/tool_frame.h"

#include <QRect>
#include <QString>
#include <Qt>
#include <functional>

namespace rv {

// What a session call changed, for the window to show.
struct SessionUpdate {
    QRect view;            // picture pixels of the view to recompose
    bool palette = false;  // the palette strip and the Begin/End swatches
    bool tools = false;    // the tool buttons, the size list and the picture's hint
    bool editMenu = false; // Undo and Redo, their names and states
    bool caption = false;  // the window's caption

    SessionUpdate& operator|=(const SessionUpdate& other);
    bool empty() const { return view.isEmpty() && !palette && !tools && !editMenu && !caption; }
    static SessionUpdate everything();
};

class EditSession {
public:
    explicit EditSession(std::size_t historyBudget = kDefaultHistoryBudget);
    // A session on a picture made elsewhere (a blank document, a test's or a benchmark's), as it
    // stands: the history starts from it, and it counts as saved when clean.
    explicit EditSession(Document picture, bool clean = true, std::size_t historyBudget = kDefaultHistoryBudget);
    EditSession(const EditSession&) = delete;
    EditSession& operator=(const EditSession&) = delete;

    Document& document() { return doc_; }
    const Document& document() const { return doc_; }
    const History& history() const { return history_; }
    // Told of every event of the history, whichever history the session holds (the crash journal).
    void observe(HistoryObserver* observer);
    ToolFrame& tools() { return tools_; }
    const ToolFrame& tools() const { return tools_; }

    // What the tools draw through: the view, its repaints and the few requests they make of the
    // window. Attached once, before the first stroke; its document() is this session's document.
    void attach(ToolContext& context) { context_ = &context; }

    // ---- The stroke: press, moves, release at picture pixels ----
    // A left or right press starts a stroke or joins the one running; a middle press only moves the
    // pointer. Nothing happens without a picture or while the palette spins.
    SessionUpdate press(QPoint at, Qt::MouseButton button, bool shift);
    // buttonsHeld: whether the pointer reports a left or right button down. A stroke whose release
    // was lost (no button held any more) ends first, as that release would have ended it.
    SessionUpdate move(QPoint at, bool shift, bool buttonsHeld = true);
    // The first release ends the stroke, whichever button it is; its step is recorded.
    SessionUpdate release(QPoint at, bool shift);
    // Ends a running stroke where the pointer was last seen, as a release there would: for whatever
    // takes the pointer away (a modal box, focus lost, a load, the close question).
    SessionUpdate endStroke();
    bool stroking() const { return buttons_ != Qt::NoButton; }
    // The buttons of the running stroke: those pressed since it began (none between strokes).
    Qt::MouseButtons strokeButtons() const { return buttons_; }

    // ---- Changes that are not strokes ----
    // A change that is a step of its own, called name (Palette Edit OK, a committed text). Nothing
    // changed: no step.
    SessionUpdate edit(const QString& name, const std::function<void(Document&)>& change);
    // A change that is no edit (layers fitted to the spin area, Refresh): it joins the current state,
    // and during a stroke it waits for the stroke's step.
    SessionUpdate tidy(const std::function<void(Document&)>& change);
    SessionUpdate undo();
    SessionUpdate redo();

    // ---- Files ----
    // Reads path and makes it the document with a new history; throws as LoadPicture does and then
    // leaves everything as it was. A running stroke ends first.
    SessionUpdate load(const QString& path, Feedback& feedback);
    // An imported picture becomes the document, unsaved, with a new history.
    SessionUpdate adopt(const QuantizedPicture& picture, const QString& sourcePath, Feedback& feedback);
    // Writes the document to path (SavePicture); what the save rearranged belongs to the state it
    // wrote. Throws as SavePicture does, and then nothing changed.
    SessionUpdate save(const QString& path, Feedback& feedback, Recoloring* moved = nullptr);
    // Work recovered after a crash becomes the document, with the whole history it had, and is
    // unsaved; the view starts afresh (frame 0, Begin and End the whole ramp). The colour
    // layers are not fitted yet: a tidy-up does that once the journal has taken the history over.
    // fileUnchanged: the file under its name is still the one its work was last loaded from or
    // saved to; unless it is, the first save asks for a name.
    SessionUpdate recover(Document&& recovered, History&& recoveredHistory, bool fileUnchanged);
    // Whether Save asks for a name though the picture has one: recovered work whose file was
    // changed or replaced meanwhile, or is no bitmap, until it is saved.
    bool saveAsksForName() const { return saveAsksForName_; }
    // The document is gone (the window closes).
    void close();

    // Whether there is work that no file holds: a change since the last load or save, or a stroke
    // in progress.
    bool dirty() const { return doc_.loaded() && (stroking() || doc_.PictureChanged); }

private:
    // The picture data as they are now is the step called name; unsaved work follows the history.
    bool recordStep(const QString& name);
    void newHistory(bool clean);

    Document doc_;
    // Every step, undo, redo, tidy-up and save passes through this one history, and only the session
    // calls it: a listener on it (the crash journal) sees every event of the session.
    History history_;
    ToolFrame tools_;
    ToolContext* context_ = nullptr;
    HistoryObserver* observer_ = nullptr;
    Qt::MouseButtons buttons_;             // the stroke's buttons, left and right; none between strokes
    ToolCode strokeTool_ = ToolCode::Text; // the tool the stroke began with: its step's name
    bool changedBeforeStroke_ = false;     // unsaved work as it stood at the stroke's first press
    bool saveAsksForName_ = false;
    bool releasing_ = false; // the tools are ending the stroke
};

} // namespace rv
