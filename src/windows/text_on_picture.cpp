/*
 * Passes the Text input window's requests to the session and hands each SessionUpdate it returns
 * to show_. The session's reports that a text started, went on or ended set the picture's cursor
 * and hint, and open or hide the input window.
 */
#include "text_on_picture.h"

#include "main_controls.h"
#include "main_forms.h"
#include "rotavue_text.h"
#include "workspace/text_tool.h"

namespace rv {

TextOnPicture::TextOnPicture(const MainControls& controls, EditSession& session, MainForms& dialogs,
                             std::function<void(const SessionUpdate&)> show)
    : controls_(controls), session_(session), dialogs_(dialogs), show_(std::move(show))
{
}

void TextOnPicture::RenderText(const QString& text, const QFont& font)
{
    show_(session_.renderText(text, font));
}

void TextOnPicture::CommitText()
{
    show_(session_.commitText());
}

void TextOnPicture::CancelText()
{
    show_(session_.finishPending(Pending::Text));
}

void TextOnPicture::started()
{
    controls_.ShowImage->setCursor(Qt::ArrowCursor);
    ui::setHint(controls_.ShowImage, kTextPlacementHint);
    dialogs_.textInput().show();
    // Activation after show raises the window and triggers its WindowActivate handler, which
    // focuses the text box.
    dialogs_.textInput().activateWindow();
}

void TextOnPicture::goesOn()
{
    controls_.ShowImage->unsetCursor();
}

void TextOnPicture::ended()
{
    // Hides the window only when textInputMade returns one; a null result leaves nothing to hide.
    if (TForm3* input = dialogs_.textInputMade()) input->hide();
    controls_.ShowImage->setCursor(Qt::CrossCursor);
    ui::setHint(controls_.ShowImage, kTextToolHint);
}

} // namespace rv
