/*
 * Builds the fixed-size About dialog: a sunken panel with the application icon beside three
 * labels, the title in bold 24-pixel type and the title and version in red, above a centred OK
 * button that is the default and accepts the dialog.
 */
#include "rotavue_about.h"

#include "ui/glyphs.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Rotavue"));
    // Drops the context-help button from the title bar.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* picture = new QLabel(panel);
    picture->setPixmap(rv::ui::glyphs::appIcon(64, picture->devicePixelRatioF()));
    auto* title = new QLabel(QStringLiteral("Rotavue"), panel);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(24);
    title->setFont(titleFont);
    auto* version = new QLabel(QStringLiteral("1.2.00"), panel);
    auto* blurb = new QLabel(QStringLiteral("Palette-animated bitmap editor"), panel);
    // Only the title and version turn red; the blurb keeps its text colour. Each label's palette
    // is copied, changed and set back on that label alone.
    for (QLabel* l : {title, version}) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, Qt::red);
        l->setPalette(pal);
    }
    auto* texts = new QVBoxLayout;
    texts->addWidget(title);
    texts->addWidget(version);
    texts->addWidget(blurb);
    texts->addStretch();
    auto* panelLayout = new QHBoxLayout(panel);
    panelLayout->addWidget(picture, 0, Qt::AlignTop);
    panelLayout->addLayout(texts);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    // Pins the dialog to its layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
