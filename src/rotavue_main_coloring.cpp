// The palette strip and the colouring tools.
#include "rotavue_main.h"

using namespace rv;

void TForm1::DrawPalettes() {}
void TForm1::PaletteImageMouseUp(Qt::MouseButton, int, int) {}
void TForm1::ColoringPress() {}
void TForm1::ColoringMove() {}
void TForm1::ColoringRelease() {}
