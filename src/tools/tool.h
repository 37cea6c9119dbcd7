// A picture tool as the pointer frame drives it: press, move and release at a picture pixel, and
// the narrow context through which it reaches the document, the view and the few requests it makes
// of the window.
#pragma once

#include "document/document.h"
#include "document/feedback.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <Qt>

namespace rv {

// What the window gives the tools: the view, its repaints and the few requests they make. The main
// window implements it over its controls; tests and benchmarks over a view of their own.
class ToolHost {
public:
    virtual ~ToolHost() = default;
    // The 320x200 view the picture control shows.
    virtual LayerBitmap& view() = 0;
    // Caption and progress of long operations (the gradients).
    virtual Feedback& feedback() = 0;
    // Recomposes a picture rectangle of the view from the document and shows it.
    virtual void redrawView(const QRect& r) = 0;
    // Shows a picture rectangle of the view that a tool drew into.
    virtual void repaint(const QRect& r) = 0;
    // The picture's hint; its long part shows in the status bar.
    virtual void setPictureHint(const QString& hint) = 0;
    // BeginIndex or EndIndex changed: the palette strip and the swatches follow.
    virtual void paletteChanged() = 0;
};

// What a tool may reach during one event: the document it edits and the host's view and requests.
// The editing session makes one for each event it hands the tools, over its own document.
class ToolContext {
public:
    ToolContext(Document& doc, ToolHost& host) : doc_(doc), host_(host) {}

    Document& document() { return doc_; }
    LayerBitmap& view() { return host_.view(); }
    Feedback& feedback() { return host_.feedback(); }
    void redrawView(const QRect& r) { host_.redrawView(r); }
    void repaint(const QRect& r) { host_.repaint(r); }
    void setPictureHint(const QString& hint) { host_.setPictureHint(hint); }
    void paletteChanged() { host_.paletteChanged(); }

    // Asks for a text to be placed, in the spin colour or (inSpinColor false) the clear colour; the
    // one who made the context starts it, or goes on with the text already pending.
    void startText(bool inSpinColor) { textAsked_ = inSpinColor ? TextAsked::InSpinColor : TextAsked::InClearColor; }
    enum class TextAsked { No, InSpinColor, InClearColor };
    TextAsked textAsked() const { return textAsked_; }

private:
    Document& doc_;
    ToolHost& host_;
    TextAsked textAsked_ = TextAsked::No;
};

// One pointer event at a picture pixel, with the buttons of the stroke it belongs to: those pressed
// since the stroke began, none for a move between strokes. A tool that tells the buttons apart
// tests the left one first.
struct ToolEvent {
    QPoint at;
    Qt::MouseButtons buttons;
    bool shift = false;
    bool joinsStroke = false; // a press of a second button while the stroke of the first runs on
};

// A tool does nothing unless it overrides a step. One object of each tool lives as long as the
// pointer frame, so a stroke's state (the brush's unsettled colour) outlives a change of tool.
class Tool {
public:
    virtual ~Tool() = default;
    virtual void press(ToolContext&, const ToolEvent&) {}
    // Every move over the picture, with or without a button.
    virtual void hover(ToolContext&, const ToolEvent&) {}
    // A move with a button of the stroke held.
    virtual void move(ToolContext&, const ToolEvent&) {}
    virtual void release(ToolContext&, const ToolEvent&) {}
    // The end of every stroke, whichever tool is chosen by then: the tool at the release need not
    // be the one at the press (a page chosen from the keyboard changes it).
    virtual void endStroke(ToolContext&) {}
};

} // namespace rv
