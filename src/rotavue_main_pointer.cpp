// Pointer handling on the picture, the spin-area tools and the text tool.
#include "rotavue_main.h"

using namespace rv;

void TForm1::ShowImageMouseDown(Qt::MouseButton, bool, int, int) {}
void TForm1::ShowImageMouseMove(bool, int, int) {}
void TForm1::ShowImageMouseUp(Qt::MouseButton, bool, int, int) {}
bool TForm1::ShowImageDragOver() const { return doc.TextPending; }
void TForm1::ShowImageEndDrag(int, int) {}
void TForm1::RenderText(const QString&, const QFont&) {}
void TForm1::CommitText() {}
void TForm1::CancelText() { doc.TextPending = false; }
