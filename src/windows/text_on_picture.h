// The main window's side of the text tool: the Text input window and the picture's cursor and hint
// while a text is pending. The pending text itself is the session's: it starts at the Text tool's
// release, is previewed, placed, committed or cancelled by session calls, and the window shows what
// they say (SessionUpdate). The text's glyphs, place and merge are workspace/text_tool's.
#pragma once

#include "session/edit_session.h"

#include <QFont>
#include <QPoint>
#include <QString>
#include <functional>

class MainForms;

namespace rv {
struct MainControls;

class TextOnPicture {
public:
    // show: the window shows what a session call changed.
    TextOnPicture(const MainControls& controls, EditSession& session, MainForms& dialogs,
                  std::function<void(const SessionUpdate&)> show);

    // ---- What the Text input window asks ----
    // The text as typed, in its font, previewed on the picture.
    void RenderText(const QString& text, const QFont& font);
    // OK: the pending text becomes a step of its own. Nothing without one.
    void CommitText();
    // Cancel: the pending text goes without a trace.
    void CancelText();

    // ---- What the session said ----
    // A text became pending: the picture shows the arrow and the placement hint, and the Text input
    // window opens.
    void started();
    // The Text tool's release with a text pending already: the cursor goes back to the control's own.
    void goesOn();
    // The pending text ended, whatever ended it: its window closes, the tool's cursor and hint come back.
    void ended();

private:
    const MainControls& controls_;
    EditSession& session_;
    MainForms& dialogs_;
    std::function<void(const SessionUpdate&)> show_;
};

} // namespace rv
