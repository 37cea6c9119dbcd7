#include "ui/dialogs.h"

#include <QFileDialog>
#include <QFontDialog>

namespace rv::ui {

void Dialogs::error(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok, parent);
    box.exec();
}

void Dialogs::platformError(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Rotavue"), text + QLatin1Char('.'), QMessageBox::Ok, parent);
    box.exec();
}

QMessageBox::StandardButton Dialogs::confirm(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    box.setEscapeButton(QMessageBox::Cancel);
    const int answer = box.exec();
    return answer == QMessageBox::Yes || answer == QMessageBox::No ? QMessageBox::StandardButton(answer)
                                                                   : QMessageBox::Cancel;
}

QString Dialogs::openFileName(QWidget* parent, const QString& current)
{
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Open"), current, QStringLiteral("Bitmaps (*.bmp)"));
}

QString Dialogs::saveFileName(QWidget* parent, const QString& current)
{
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Save As"), current, QStringLiteral("Bitmap (*.bmp)"));
}

bool Dialogs::chooseFont(QWidget* parent, QFont& font)
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, parent);
    if (ok) font = chosen;
    return ok;
}

}  // namespace rv::ui
