// The modal questions and file choosers the main window asks. The default implementation shows
// Qt's boxes and dialogs; tests put a scripted one in its place.
#pragma once

#include <QFont>
#include <QMessageBox>
#include <QString>

class QWidget;

namespace rv::ui {

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A file the program refused: a box titled "Error" with one OK button.
    virtual void error(QWidget* parent, const QString& text);
    // A failure to open, read, write or decode a file: a box titled "Rotavue" with the stop icon,
    // the text followed by a full stop.
    virtual void platformError(QWidget* parent, const QString& text);
    // "Confirm" with Yes, No and Cancel; Cancel when the box is closed otherwise.
    virtual QMessageBox::StandardButton confirm(QWidget* parent, const QString& text);
    // Empty when cancelled.
    virtual QString openFileName(QWidget* parent, const QString& current);
    virtual QString saveFileName(QWidget* parent, const QString& current);
    // True when the user accepts; font then holds the choice.
    virtual bool chooseFont(QWidget* parent, QFont& font);
};

}  // namespace rv::ui
