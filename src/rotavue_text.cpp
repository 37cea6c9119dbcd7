/*
 * Builds the Text input window: a tool window kept above others, fixed at 222 by 95.
 */
#include "rotavue_text.h"

#include "rotavue_main.h"

TForm3::TForm3(TForm1* owner) : QDialog(owner, Qt::Tool | Qt::WindowStaysOnTopHint), owner_(owner)
{
    setWindowTitle(QStringLiteral("Text input"));
    setFixedSize(222, 95);
}
