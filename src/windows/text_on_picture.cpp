#include "text_on_picture.h"

#include "main_controls.h"
#include "main_dialogs.h"
#include "rotavue_text.h"
#include "tools/tool_table.h"
#include "workspace/text_tool.h"

namespace rv {

TextOnPicture::TextOnPicture(const MainControls& controls, EditSession& session, MainDialogs& dialogs,
                             Window calls)
    : controls_(controls), session_(session), dialogs_(dialogs), calls_(std::move(calls))
{
}

void TextOnPicture::start(bool inSpinColor)
{
    Document& doc = session_.document();
    if (doc.TextPending) {
        controls_.ShowImage->unsetCursor();
        return;
    }
    StartText(doc, inSpinColor);
    controls_.ShowImage->setCursor(Qt::ArrowCursor);
    ui::setHint(controls_.ShowImage, kTextPlacementHint);
    calls_.redrawView();
    dialogs_.textInput().show();
    dialogs_.textInput().activateWindow();
}

void TextOnPicture::RenderText(const QString& text, const QFont& font)
{
    rv::RenderText(session_.document().TextImage, text, font);
    calls_.redrawView();
}

void TextOnPicture::place(QPoint at)
{
    PlaceText(session_.document(), at);
    calls_.redrawView();
}

void TextOnPicture::CommitText()
{
    // Only a pending text has glyphs that belong to the picture.
    if (!session_.document().TextPending) return;
    closeInput();
    calls_.show(session_.edit(toolName(ToolCode::Text), rv::CommitText));
}

void TextOnPicture::CancelText()
{
    closeInput();
    rv::CancelText(session_.document());
    calls_.redrawView();
    calls_.updateToolState();
}

void TextOnPicture::end()
{
    CancelText();
    if (TForm3* input = dialogs_.textInputMade()) input->close();
}

void TextOnPicture::closeInput()
{
    if (TForm3* input = dialogs_.textInputMade()) input->hide();
    controls_.ShowImage->setCursor(Qt::CrossCursor);
    ui::setHint(controls_.ShowImage, kTextToolHint);
}

} // namespace rv
