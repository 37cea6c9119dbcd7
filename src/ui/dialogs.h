// The modal questions and file choosers the main window asks. The default implementation shows
// Qt's boxes and dialogs; tests put a scripted one in its place.
#pragma once

#include "importing/import_picture.h"

#include <QFileDialog>
#include <QFont>
#include <QMessageBox>
#include <QString>

class QLabel;
class QRadioButton;
class QWidget;

namespace rv::ui {

// The Open dialog: existing bitmaps only ("Bitmaps (*.bmp)", any letter case), with a preview of
// the selected picture and its size beside the file list.
class OpenPictureDialog : public QFileDialog {
    Q_OBJECT
public:
    OpenPictureDialog(QWidget* parent, const QString& current);
    QLabel* previewLabel() const { return preview_; }
    QLabel* sizeLabel() const { return size_; }
    // Shows path's picture, or nothing when it is not a picture that can be read.
    void showPreview(const QString& path);

private:
    QLabel* preview_;
    QLabel* size_;
};

// The Save As dialog: "Bitmap (*.bmp)", asks before replacing an existing file, and adds ".bmp" to a
// typed name without an extension (a name with another one is returned as typed).
class SavePictureDialog : public QFileDialog {
    Q_OBJECT
public:
    SavePictureDialog(QWidget* parent, const QString& current);
};

// The options of Export animation: the size of the GIF, 1x to 4x (every pixel repeated).
class ExportOptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit ExportOptionsDialog(QWidget* parent);
    QRadioButton* singleSize() const { return sizes_[0]; }
    QRadioButton* doubleSize() const { return sizes_[1]; }
    // scale 1..4
    QRadioButton* sizeButton(int scale) const { return sizes_[scale - 1]; }
    int scale() const; // 1 to 4

private:
    QRadioButton* sizes_[4];
};

// The file of Export animation, its format by its type: "GIF animation (*.gif)", "ILBM picture with
// colour cycling (*.lbm *.iff)", "Colour cycling player JSON (*.json)". Asks before replacing an
// existing file, and adds the chosen type's extension to a name typed without one.
class ExportAnimationDialog : public QFileDialog {
    Q_OBJECT
public:
    ExportAnimationDialog(QWidget* parent, const QString& current);
};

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
    // "Confirm" with Yes and No: true for Yes, false for No or when the box is closed otherwise.
    virtual bool question(QWidget* parent, const QString& text);
    // Empty when cancelled.
    virtual QString openFileName(QWidget* parent, const QString& current);
    virtual QString saveFileName(QWidget* parent, const QString& current);
    // Export animation: the scale chosen (1 to 4), 0 when cancelled; then the file to write.
    virtual int exportScale(QWidget* parent);
    virtual QString exportFileName(QWidget* parent, const QString& current);
    // True when the user accepts; font then holds the choice.
    virtual bool chooseFont(QWidget* parent, QFont& font);
    // The picture to import: any format Qt reads. Empty when cancelled.
    virtual QString importFileName(QWidget* parent, const QString& current);
    // The import dialog for source; true when the user accepts, options then hold the choice.
    // spinCount: the document's spin colours, which the picture may leave room for.
    virtual bool importOptions(QWidget* parent, const ImportSource& source, int spinCount, ImportOptions& options);
    // "Recover unsaved work" for the journals in root that no running program owns, shown only when
    // there are any: the one to recover, empty for none.
    virtual QString recoverWork(QWidget* parent, const QString& root);
};

}  // namespace rv::ui
