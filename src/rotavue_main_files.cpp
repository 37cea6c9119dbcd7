// Saving and the file commands.
#include "rotavue_main.h"

using namespace rv;

void TForm1::Open1Click()
{
    const QString chosen = dialogs->openFileName(this, openDialogFileName);
    if (chosen.isEmpty()) return;
    openDialogFileName = chosen;
    LoadPicture(chosen);
}
void TForm1::Save1Click() {}
void TForm1::SaveAs1Click() {}
void TForm1::Exit1Click() { close(); }
void TForm1::Timer2Timer() { Timer2->stop(); }
void TForm1::SavePicture(const QString&, const QString&) {}
