// The text tool on the main window: starting a text, its preview, its placement by dragging, and
// its end by OK or Cancel.
#include "rotavue_main.h"

#include "rotavue_text.h"
#include "tools/tool_table.h"
#include "workspace/edit_menu.h"
#include "workspace/text_tool.h"

using namespace rv;

void TForm1::startText(bool inSpinColor)
{
    if (doc.TextPending) {
        controls.ShowImage->unsetCursor();
        return;
    }
    rv::StartText(doc, inSpinColor);
    controls.ShowImage->setCursor(Qt::ArrowCursor);
    setShowImageHint(kTextPlacementHint);
    RedrawWholeView();
    ownDialogs.textInput().show();
    ownDialogs.textInput().activateWindow();
}

void TForm1::RenderText(const QString& text, const QFont& font)
{
    rv::RenderText(doc.TextImage, text, font);
    RedrawWholeView();
}

bool TForm1::ShowImageDragOver() const { return doc.TextPending; }

void TForm1::ShowImageEndDrag(int x, int y)
{
    rv::PlaceText(doc, pictureAt(x, y));
    RedrawWholeView();
}

void TForm1::CommitText()
{
    // Only a pending text has glyphs that belong to the picture.
    if (!doc.TextPending) return;
    closeTextInput();
    showSessionUpdate(session.edit(toolName(ToolCode::Text), rv::CommitText));
}

void TForm1::CancelText()
{
    closeTextInput();
    rv::CancelText(doc);
    RedrawWholeView();
    UpdateToolState();
}

void TForm1::closeTextInput()
{
    // The window belongs to the pending text: whoever ends the text closes it, and the tool's
    // cursor and hint come back.
    if (TForm3* input = ownDialogs.textInputMade()) input->hide();
    controls.ShowImage->setCursor(Qt::CrossCursor);
    setShowImageHint(kTextToolHint);
}

void TForm1::endPendingText()
{
    CancelText();
    if (TForm3* input = ownDialogs.textInputMade()) input->close();
}
