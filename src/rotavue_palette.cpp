/*
 * Builds the fixed-size Palette Edit dialog as a child of the main window, kept in owner_.
 */
#include "rotavue_palette.h"

#include "rotavue_main.h"

TForm2::TForm2(TForm1* owner) : QDialog(owner), owner_(owner)
{
    setWindowTitle(QStringLiteral("Palette Edit"));
    setFixedSize(425, 245);
}
