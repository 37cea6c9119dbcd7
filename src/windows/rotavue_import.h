// The Import picture dialog: how the picture fits the 320x200 frame, how many colours it keeps and
// whether it is dithered (or, for a picture with colour cycling, which cycle range spins), with a
// live preview of the result exactly as OK makes it the document.
#pragma once

#include "importing/import_picture.h"

#include <QDialog>
#include <QImage>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;

class TImportForm : public QDialog {
    Q_OBJECT
public:
    // spinCount: the spin colours the picture is to leave room for besides all 32.
    TImportForm(QWidget* parent, const rv::ImportSource& source, int spinCount);

    rv::ImportOptions options() const;
    void setOptions(const rv::ImportOptions& options);
    // The preview as shown at 1x: the imported picture in its palette's colours.
    const QImage& previewImage() const { return preview; }

    QLabel* Preview = nullptr;
    QScrollArea* PreviewArea = nullptr; // the preview, scrolling where the screen has no room for it whole
    QCheckBox* ZoomCheck = nullptr;
    QRadioButton* FitInsideRadio = nullptr;
    QRadioButton* FillRadio = nullptr;
    QRadioButton* StretchRadio = nullptr;
    QPushButton* BorderButton = nullptr;
    QSpinBox* ColorsSpin = nullptr;
    QPushButton* AllSpinButton = nullptr;
    QPushButton* CurrentSpinButton = nullptr;
    QCheckBox* DitherCheck = nullptr;
    // Of a picture with cycle ranges: the one that becomes the spin colours, or none.
    QComboBox* RangeCombo = nullptr;
    QLabel* InfoLabel = nullptr;
    QDialogButtonBox* Buttons = nullptr;

private:
    void UpdatePreview();
    // The preview area as large as the preview, or smaller so that the dialog stays on its screen.
    void fitPreviewArea();
    void BorderButtonClick();
    void showBorderColor();

    const rv::ImportSource& source;
    rv::ColorValue border = rv::kBlack;
    QImage preview;
    bool settingOptions = false;
};
