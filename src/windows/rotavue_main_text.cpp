// The text tool on the main window: the text's own window side is TextOnPicture's
// (text_on_picture.h); here it is dropped on the picture and shown.
#include "rotavue_main.h"

using namespace rv;

bool TForm1::ShowImageDragOver() const { return doc.TextPending; }

void TForm1::ShowImageEndDrag(int x, int y)
{
    text.place(pictureAt(x, y));
}

TextOnPicture::Window TForm1::textCalls()
{
    TextOnPicture::Window calls;
    calls.redrawView = [this] { RedrawWholeView(); };
    calls.updateToolState = [this] { UpdateToolState(); };
    calls.show = [this](const SessionUpdate& shown) { showSessionUpdate(shown); };
    return calls;
}
