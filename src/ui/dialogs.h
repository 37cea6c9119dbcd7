// The modal questions and file choosers the main window asks. The default implementation shows
// Qt's boxes and dialogs; tests put a scripted one in its place.
#pragma once

#include "document/document.h"
#include "importing/import_picture.h"

#include <QFileDialog>
#include <QFont>
#include <QMessageBox>
#include <QString>

class QLabel;
class QRadioButton;
class QSpinBox;
class QTimer;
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

// What the options of Export animation chose; scale 0 when they were cancelled.
struct ExportChoice {
    int scale = 0;   // 1 to 4
    int smooth = 1;  // sub-frames a step, 1 to 8
    int seconds = 6; // a video's shortest length
};

// The options of Export animation: the size (1x to 4x, every pixel repeated), the sub-frames a step
// (smooth blending), a video's length, and, for a picture, a preview of the animation as it will be
// written, the size fitted to the dialog.
class ExportOptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit ExportOptionsDialog(QWidget* parent, const Document* doc = nullptr);
    QRadioButton* singleSize() const { return sizes_[0]; }
    QRadioButton* doubleSize() const { return sizes_[1]; }
    // scale 1..4
    QRadioButton* sizeButton(int scale) const { return sizes_[scale - 1]; }
    QSpinBox* smoothBox() const { return smooth_; }
    QSpinBox* secondsBox() const { return seconds_; }
    QLabel* previewLabel() const { return preview_; }
    int scale() const; // 1 to 4
    ExportChoice choice() const;
    // The frame the preview shows now; the next one comes after its sub-frame's time.
    int previewFrame() const { return frame_; }
    void showNextFrame();

private:
    void showFrame();
    const Document* doc_;
    QRadioButton* sizes_[4];
    QSpinBox* smooth_;
    QSpinBox* seconds_;
    QLabel* preview_ = nullptr;
    QTimer* timer_ = nullptr;
    int frame_ = 0;
};

// The file of Export animation, its format by its type: "GIF animation (*.gif)", "Animated WebP
// (*.webp)", "MP4 video, H.264 (*.mp4)", "WebM video, VP9 (*.webm)", "ILBM picture with colour
// cycling (*.lbm *.iff)", "Colour cycling player JSON (*.json)". Asks before replacing an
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
    // Export animation: the options chosen for doc (scale 0 when cancelled); then the file to write.
    virtual ExportChoice exportOptions(QWidget* parent, const Document& doc);
    virtual QString exportFileName(QWidget* parent, const QString& current);
    // True when the user accepts; font then holds the choice.
    virtual bool chooseFont(QWidget* parent, QFont& font);
    // The picture to import: any format Qt reads. Empty when cancelled.
    virtual QString importFileName(QWidget* parent, const QString& current);
    // The import dialog for source; true when the user accepts, options then hold the choice.
    // spinCount: the document's spin colours, which the picture may leave room for. The dialog is a
    // window of its own, so the windows show it (WindowDialogs), not this library.
    virtual bool importOptions(QWidget* parent, const ImportSource& source, int spinCount, ImportOptions& options) = 0;
    // "Recover unsaved work" for the journals in root that no running program owns, shown only when
    // there are any: the one to recover, empty for none.
    virtual QString recoverWork(QWidget* parent, const QString& root);
};

} // namespace rv::ui
