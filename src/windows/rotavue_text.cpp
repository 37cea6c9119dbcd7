/*
 * Builds the text tool's small input window and forwards each edit to the main window's pending
 * text. Every change of the text, and every use of Style, renders the preview again with the box's
 * font. OK and Cancel both hide the window first, then commit or drop the text. Showing clears the
 * box and each activation focuses it, so every opening starts empty and ready for typing.
 */
#include "rotavue_text.h"

#include "rotavue_main.h"
#include "ui/screen_room.h"
#include "workspace/text_tool.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

// A tool window with the stay-on-top hint floats above the main window, and being modeless lets
// the picture keep taking clicks.
TForm3::TForm3(TForm1* owner) : QDialog(owner, Qt::Tool | Qt::WindowStaysOnTopHint), owner_(owner)
{
    setWindowTitle(QStringLiteral("Text input"));
    setModal(false);
    setFixedSize(222, 95);
    setFont(rv::defaultTextFont());
    move(458, 170);
    rv::ui::keepFrameOnScreen(this);

    Edit1 = new QLineEdit(this);
    Edit1->setGeometry(8, 8, 161, 49);
    Button3 = new QPushButton(QStringLiteral("Style"), this);
    Button3->setGeometry(176, 16, 41, 33);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setGeometry(32, 64, 75, 25);
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button2->setGeometry(112, 64, 75, 25);

    // textChanged also fires on programmatic changes, so the clear() in FormShow renders an empty
    // preview when the box held text.
    connect(Edit1, &QLineEdit::textChanged, this, &TForm3::Edit1Change);
    connect(Button3, &QPushButton::clicked, this, &TForm3::Button3Click);
    connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm3::Button2Click);
}

void TForm3::showEvent(QShowEvent* event)
{
    // Where a small screen has no room for it at its place, it moves inside.
    rv::ui::keepOnScreen(this, size());
    QDialog::showEvent(event);
    FormShow();
}

bool TForm3::event(QEvent* event)
{
    // WindowActivate arrives on every activation, not only the first, so the focus returns to the
    // box whenever the window is reactivated.
    if (event->type() == QEvent::WindowActivate) FormActivate();
    return QDialog::event(event);
}

void TForm3::FormShow() { Edit1->clear(); }

void TForm3::FormActivate() { Edit1->setFocus(); }

void TForm3::Edit1Change() { owner_->pictureText().RenderText(Edit1->text(), Edit1->font()); }

void TForm3::Button3Click()
{
    QFont font = Edit1->font();
    if (owner_->dialogProvider().chooseFont(this, font)) Edit1->setFont(font);
    // Runs whether or not the font dialog was accepted; a cancelled choice renders the same text
    // in the unchanged font.
    owner_->pictureText().RenderText(Edit1->text(), Edit1->font());
}

void TForm3::Button1Click()
{
    hide();
    owner_->pictureText().CommitText();
}

void TForm3::Button2Click()
{
    hide();
    owner_->pictureText().CancelText();
}

// QDialog::reject is not called; Button2Click's hide closes the window instead.
void TForm3::reject() { Button2Click(); }
