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

#include <QFont>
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
    // Work in a temporary state that began or ended.
    bool textStarted = false;     // a text is pending: its input window opens, the picture shows where it goes
    bool textGoesOn = false;      // the Text tool asked again with a text pending: the picture's own cursor
    bool textEnded = false;       // the pending text was committed or cancelled: its input window closes
    bool spinningEnded = false;   // edits are unlocked: the animation has to stop
    bool pictureReplaced = false; // a new picture (loaded, imported, recovered) took the old one's place

    SessionUpdate& operator|=(const SessionUpdate& other);
    bool empty() const;
    static SessionUpdate everything();
};

// Work in a temporary state, which ends before whatever takes it away.
enum class Pending : unsigned {
    Stroke = 1,   // ends as a release where the pointer was last seen
    Text = 2,     // the pending text is cancelled
    Spinning = 4, // the palette stops; edits are unlocked
    All = 7,
};
constexpr Pending operator|(Pending a, Pending b)
{
    return Pending(unsigned(a) | unsigned(b));
}
constexpr bool operator&(Pending a, Pending b)
{
    return (unsigned(a) & unsigned(b)) != 0;
}

class EditSession {
public:
    explicit EditSession(std::size_t historyBudget = kDefaultHistoryBudget);
    // A session on a picture made elsewhere (a blank document, a test's or a benchmark's), as it
    // stands: the history starts from it, and it counts as saved when clean.
    explicit EditSession(Document picture, bool clean = true, std::size_t historyBudget = kDefaultHistoryBudget);
    EditSession(const EditSession&) = delete;
    EditSession& operator=(const EditSession&) = delete;

    // The document, to read: every change to it is a call of this session.
    const Document& document() const { return doc_; }
    const History& history() const { return history_; }
    // Told of every event of the history, whichever history the session holds (the crash journal).
    void observe(HistoryObserver* observer);
    ToolFrame& tools() { return tools_; }
    const ToolFrame& tools() const { return tools_; }

    // What the tools draw through besides the document: the view, its repaints and the few
    // requests they make of the window. Attached once, before the first stroke.
    void attach(ToolHost& host) { host_ = &host; }

    // ---- How the user edits: page, tool, pen, colours ----
    // The editing state a window starts with: the setup page's Free hand, the thinnest pen, the
    // green spin area, colours 0 to 15, no spin colours of a file.
    void startEditing();
    // The page, tool and pen the window's controls show. A change of page or tool ends a running
    // stroke first. Nothing of this asks for the tools to be shown again.
    SessionUpdate chooseTool(std::uint32_t pageMode, std::uint32_t toolIndex, ToolCode toolCode, int toolSize);
    // The colour the spin area shows in.
    void chooseSpinAreaColor(ColorValue color) { doc_.SpinAreaColor = color; }
    // Begin (the left button's colour) or End, kept within the ramp of spin colours.
    SessionUpdate chooseBegin(int index);
    SessionUpdate chooseEnd(int index);
    // Begin and End span the whole ramp.
    SessionUpdate chooseWholeRamp();
    // The picture as the page that shows wants it: on the colouring page a stroke and a pending
    // text end and the colour layers fit the spin area (a tidy-up).
    SessionUpdate fitToPage(bool coloring);

    // ---- The stroke: press, moves, release at picture pixels ----
    // A left or right press starts a stroke or joins the one running; a middle press only moves the
    // pointer. Nothing happens without a picture or while edits are locked.
    SessionUpdate press(QPoint at, Qt::MouseButton button, bool shift);
    // buttonsHeld: whether the pointer reports a left or right button down. A stroke whose release
    // was lost (no button held any more) ends first, as that release would have ended it.
    SessionUpdate move(QPoint at, bool shift, bool buttonsHeld = true);
    // The first release ends the stroke, whichever button it is; its step is recorded.
    SessionUpdate release(QPoint at, bool shift);
    bool stroking() const { return buttons_ != Qt::NoButton; }
    // The buttons of the running stroke: those pressed since it began (none between strokes).
    Qt::MouseButtons strokeButtons() const { return buttons_; }

    // ---- Pending work ----
    // Ends the work in a temporary state that what comes next would take away: a modal box, focus
    // lost or Play take the pointer (Pending::Stroke); a new picture, undo or closing take the
    // picture (Pending::All). A stroke ends as its release would, a pending text is cancelled, the
    // spinning stops.
    SessionUpdate finishPending(Pending what);
    // The palette spins: pending strokes and texts end, and edits are locked until finishPending
    // ends the spinning.
    SessionUpdate lockForSpinning();
    bool editsLocked() const { return locked_; }

    // ---- The pending text ----
    // The text as typed, in its font, previewed on the picture.
    SessionUpdate renderText(const QString& text, const QFont& font);
    // The pending text dropped at a pixel of the picture.
    SessionUpdate placeText(QPoint at);
    // The pending text becomes a step of its own. Nothing without one.
    SessionUpdate commitText();

    // ---- Changes that are not strokes ----
    // A change that is a step of its own, called name (Palette Edit OK). Nothing changed: no step.
    // Begin and End stay within the ramp it leaves.
    SessionUpdate edit(const QString& name, const std::function<void(Document&)>& change);
    // A change that is no edit (layers fitted to the spin area, Refresh): it joins the current state,
    // and during a stroke it waits for the stroke's step.
    SessionUpdate tidy(const std::function<void(Document&)>& change);
    // Undo and redo wait for a stroke's end and do nothing while edits are locked; a pending text
    // goes first.
    SessionUpdate undo();
    SessionUpdate redo();

    // ---- Replacing the document ----
    // Each reads what can fail first and then leaves everything as it was when it throws; then the
    // pending work ends, the new picture takes the old one's place with a history of its own, and
    // the view starts afresh (Begin and End the whole ramp).
    // Reads path (as LoadPicture does) and makes it the document, saved.
    SessionUpdate load(const QString& path, Feedback& feedback);
    // An imported picture becomes the document, unsaved.
    SessionUpdate adopt(const QuantizedPicture& picture, const QString& sourcePath, Feedback& feedback);
    // Work recovered after a crash becomes the document, with the whole history it had, and is
    // unsaved. takeOver is given that history before anything more is recorded (the crash journal
    // takes it over); the colour layers are then fitted to the spin area as a tidy-up.
    // fileUnchanged: the file under its name is still the one its work was last loaded from or
    // saved to; unless it is, the first save asks for a name.
    SessionUpdate recover(Document&& recovered, History&& recoveredHistory, bool fileUnchanged,
                          const std::function<void(const History&)>& takeOver);
    // Whether Save asks for a name though the picture has one: recovered work whose file was
    // changed or replaced meanwhile, or is no bitmap, until it is saved.
    bool saveAsksForName() const { return saveAsksForName_; }
    // The document is gone (the window closes).
    SessionUpdate close();

    // ---- Files ----
    // Writes the document to path (SavePicture); what the save rearranged belongs to the state it
    // wrote. Throws as SavePicture does, and then nothing changed.
    SessionUpdate save(const QString& path, Feedback& feedback, Recoloring* moved = nullptr);

    // Whether there is work that no file holds: a change since the last load or save, or a stroke
    // in progress.
    bool dirty() const { return doc_.loaded() && (stroking() || doc_.PictureChanged); }

private:
    // The picture data as they are now is the step called name; unsaved work follows the history.
    bool recordStep(const QString& name);
    void newHistory(bool clean);
    // The steps every replacement shares, around adopt, which puts the new picture in.
    SessionUpdate replace(const std::function<void()>& adopt);
    // The tools' context over this session's document, for one event.
    ToolContext toolContext() { return ToolContext(doc_, *host_); }
    // A text the Text tool asked for at its release: started, or gone on with.
    SessionUpdate startText(ToolContext::TextAsked asked);
    SessionUpdate finishStroke();
    SessionUpdate cancelText();
    SessionUpdate stepThroughHistory(bool (History::*step)(PictureData&));

    Document doc_;
    // Every step, undo, redo, tidy-up and save passes through this one history, and only the session
    // calls it: a listener on it (the crash journal) sees every event of the session.
    History history_;
    ToolFrame tools_;
    ToolHost* host_ = nullptr;
    HistoryObserver* observer_ = nullptr;
    Qt::MouseButtons buttons_;             // the stroke's buttons, left and right; none between strokes
    ToolCode strokeTool_ = ToolCode::Text; // the tool the stroke began with: its step's name
    bool changedBeforeStroke_ = false;     // unsaved work as it stood at the stroke's first press
    bool saveAsksForName_ = false;
    bool releasing_ = false; // the tools are ending the stroke
    bool locked_ = false;    // the palette spins
};

} // namespace rv
