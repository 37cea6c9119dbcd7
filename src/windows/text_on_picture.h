// The main window's side of the text tool: a text started on the picture, its preview while it is
// typed in the Text input window, its placement by dragging, and its end by OK or Cancel. The text
// itself (its glyphs, place and merge) is workspace/text_tool's.
#pragma once

#include "session/edit_session.h"

#include <QFont>
#include <QPoint>
#include <QString>
#include <functional>

class MainDialogs;

namespace rv {
struct MainControls;

class TextOnPicture {
public:
    // What the text asks of the window it is on.
    struct Window {
        std::function<void()> redrawView;      // the whole view, with the text's preview
        std::function<void()> updateToolState; // the tool's cursor and hint back after the text
        std::function<void(const SessionUpdate&)> show;
    };

    TextOnPicture(const MainControls& controls, EditSession& session, MainDialogs& dialogs, Window calls);

    // The Text tool's release on the picture: a text becomes pending, the picture shows the arrow and
    // the placement hint, and the Text input window opens. With a text pending already, the cursor
    // goes back to the control's own.
    void start(bool inSpinColor);
    // The text as typed in the Text input window, in its font, previewed on the picture.
    void RenderText(const QString& text, const QFont& font);
    // The pending text dropped at a pixel of the picture.
    void place(QPoint at);
    // OK: the pending text becomes a step of its own. Nothing without one.
    void CommitText();
    // Cancel: the pending text goes without a trace.
    void CancelText();
    // The pending text cancelled and its window closed, by whatever ends it from outside (a new
    // picture, the colouring page, closing the window).
    void end();

private:
    // The window belongs to the pending text: whoever ends the text closes it, and the tool's cursor
    // and hint come back.
    void closeInput();

    const MainControls& controls_;
    EditSession& session_;
    MainDialogs& dialogs_;
    Window calls_;
};

} // namespace rv
