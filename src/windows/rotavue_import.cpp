/*
 * Builds and runs the Import picture dialog: fit, colour count, dither and cycle-range controls on
 * the right, and a scrollable preview with a zoom box and an info line on the left. Every control
 * change leads to UpdatePreview, which reads the controls back through options(), runs
 * ImportResult on the source and shows the quantized picture. setOptions writes all the controls
 * while settingOptions is raised, so the signals it triggers do not each rebuild the preview, then
 * rebuilds it once. fitPreviewArea shrinks the scroll area when the dialog would not fit on its
 * screen.
 */
#include "rotavue_import.h"

#include "document/document.h"
#include "importing/cycle_import.h"
#include "ui/controls.h"
#include "ui/screen_room.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

using namespace rv;

namespace {

// ColorValue holds red in the low byte, green in the next and blue in the third; the top byte is
// ignored. For example, 0x0080FF gives (255, 128, 0).
QColor toQColor(ColorValue c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}
// The inverse of toQColor, leaving the top byte zero: QColor(255, 128, 0) gives 0x0080FF.
ColorValue fromQColor(const QColor& c)
{
    return ColorValue(c.red()) | ColorValue(c.green()) << 8 | ColorValue(c.blue()) << 16;
}

} // namespace

// source is held by reference, so the ImportSource passed in must outlive the dialog.
TImportForm::TImportForm(QWidget* parent, const ImportSource& source_, int spinCount) : QDialog(parent), source(source_)
{
    setWindowTitle(QStringLiteral("Import picture"));
    ui::keepFrameOnScreen(this);

    Preview = new QLabel(this);
    Preview->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Preview->setAlignment(Qt::AlignCenter);
    PreviewArea = new QScrollArea(this);
    PreviewArea->setFrameShape(QFrame::NoFrame);
    PreviewArea->setAlignment(Qt::AlignCenter);
    PreviewArea->setWidget(Preview);
    ZoomCheck = new QCheckBox(QStringLiteral("&Zoom 2x"), this);
    ui::setHint(ZoomCheck, QStringLiteral("Zoom|Show the preview at twice its size."));
    InfoLabel = new QLabel(this);

    auto* fitBox = new QGroupBox(QStringLiteral("Fit"), this);
    FitInsideRadio = new QRadioButton(QStringLiteral("&Inside, on a border"), fitBox);
    FillRadio = new QRadioButton(QStringLiteral("&Fill, middle cropped"), fitBox);
    StretchRadio = new QRadioButton(QStringLiteral("&Stretch"), fitBox);
    BorderButton = new QPushButton(QStringLiteral("&Border color..."), fitBox);
    ui::setHint(FitInsideRadio,
                QStringLiteral("Inside|The whole picture, on the border color where it leaves the frame free."));
    ui::setHint(FillRadio, QStringLiteral("Fill|The picture fills the frame; what sticks out is cropped evenly."));
    ui::setHint(StretchRadio, QStringLiteral("Stretch|The picture is stretched to 320x200."));
    ui::setHint(BorderButton, QStringLiteral("Border color|The color around a picture fitted inside."));
    auto* fitGroup = new QButtonGroup(this);
    for (QRadioButton* r : {FitInsideRadio, FillRadio, StretchRadio})
        fitGroup->addButton(r);
    auto* fitLayout = new QVBoxLayout(fitBox);
    for (QWidget* w : std::initializer_list<QWidget*>{FitInsideRadio, FillRadio, StretchRadio, BorderButton})
        fitLayout->addWidget(w);

    auto* colorBox = new QGroupBox(QStringLiteral("Colors"), this);
    auto* colorsLabel = new QLabel(QStringLiteral("&Picture colors:"), colorBox);
    ColorsSpin = new QSpinBox(colorBox);
    ColorsSpin->setRange(kMinImportColors, 256);
    colorsLabel->setBuddy(ColorsSpin);
    ui::setHint(ColorsSpin,
                QStringLiteral(
                    "Picture colors|The palette entries the picture takes; the spin colors take the entries above."));
    // Both shortcut buttons set the spin box to 256 less a spin-colour count; with spinCount 20,
    // the second one offers 236.
    AllSpinButton = new QPushButton(
        QStringLiteral("%1: room for all %2 spin colors").arg(256 - kMaxSpinColors).arg(kMaxSpinColors), colorBox);
    CurrentSpinButton = new QPushButton(
        QStringLiteral("%1: room for the current %2 spin colors").arg(256 - spinCount).arg(spinCount), colorBox);
    DitherCheck = new QCheckBox(QStringLiteral("&Dither"), colorBox);
    ui::setHint(DitherCheck, QStringLiteral("Dither|Mix palette colors in fine patterns for the colors between them."));
    auto* colorLayout = new QGridLayout(colorBox);
    colorLayout->addWidget(colorsLabel, 0, 0);
    colorLayout->addWidget(ColorsSpin, 0, 1);
    colorLayout->addWidget(AllSpinButton, 1, 0, 1, 2);
    colorLayout->addWidget(CurrentSpinButton, 2, 0, 1, 2);
    colorLayout->addWidget(DitherCheck, 3, 0, 1, 2);

    auto* cycleBox = new QGroupBox(QStringLiteral("Color cycling"), this);
    RangeCombo = new QComboBox(cycleBox);
    ui::setHint(RangeCombo, QStringLiteral("Cycle range|The picture's cycle range that becomes the spin colors: its "
                                           "palette is kept, and so is its motion."));
    // A copy of the picture's cycle ranges, or an empty list when the source has no cycling data.
    const std::vector<CycleRange> cycles = source.cycling ? source.cycling->cycles : std::vector<CycleRange>{};
    for (std::size_t i = 0; i < cycles.size(); ++i) {
        // The item text counts from 1, while its data is the range's index from 0, which is what
        // options() returns.
        RangeCombo->addItem(QStringLiteral("%1: %2").arg(i + 1).arg(describeCycleRange(cycles[i])), int(i));
        // A range that cannot spin stays listed but disabled. The cast relies on the combo's
        // default model, a QStandardItemModel.
        if (!isSpinnableRange(cycles[i]))
            qobject_cast<QStandardItemModel*>(RangeCombo->model())->item(int(i))->setEnabled(false);
    }
    // "None" is always the last item; setOptions falls back to it when the wanted range is not
    // listed.
    RangeCombo->addItem(QStringLiteral("None: a new palette"), kNoCycleRange);
    (new QVBoxLayout(cycleBox))->addWidget(RangeCombo);
    // Without cycle ranges the combo holds only "None", and options() recognises that case by the
    // item count.
    cycleBox->setVisible(!cycles.empty());

    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto* left = new QVBoxLayout;
    left->addWidget(PreviewArea);
    left->addWidget(ZoomCheck);
    left->addWidget(InfoLabel);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(fitBox);
    right->addWidget(colorBox);
    right->addWidget(cycleBox);
    right->addStretch(1);
    right->addWidget(Buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Runs before the signals are connected, and it ends in UpdatePreview, which builds the first
    // preview.
    setOptions(ImportOptions{});

    // Each of these changes rebuilds the whole preview from the source.
    connect(fitGroup, &QButtonGroup::buttonClicked, this, [this] { UpdatePreview(); });
    connect(ColorsSpin, &QSpinBox::valueChanged, this, [this] { UpdatePreview(); });
    connect(DitherCheck, &QCheckBox::toggled, this, [this] { UpdatePreview(); });
    connect(RangeCombo, &QComboBox::currentIndexChanged, this, [this] { UpdatePreview(); });
    connect(ZoomCheck, &QCheckBox::toggled, this, [this] { UpdatePreview(); });
    connect(BorderButton, &QPushButton::clicked, this, [this] { BorderButtonClick(); });
    // Setting the value fires valueChanged, which rebuilds the preview.
    connect(AllSpinButton, &QPushButton::clicked, this, [this] { ColorsSpin->setValue(256 - kMaxSpinColors); });
    connect(CurrentSpinButton, &QPushButton::clicked, this,
            [this, spinCount] { ColorsSpin->setValue(256 - spinCount); });
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

ImportOptions TImportForm::options() const
{
    ImportOptions o;
    // Inside is the result whenever neither Fill nor Stretch is checked.
    o.fit = FillRadio->isChecked()      ? ImportFit::Fill
            : StretchRadio->isChecked() ? ImportFit::Stretch
                                        : ImportFit::Inside;
    o.colors = ColorsSpin->value();
    o.dither = DitherCheck->isChecked();
    o.border = border;
    // For a picture without cycle ranges, the "None" item's data is ignored and kDefaultCycleRange
    // is returned.
    o.cycleRange = RangeCombo->count() > 1 ? RangeCombo->currentData().toInt() : kDefaultCycleRange;
    return o;
}

void TImportForm::setOptions(const ImportOptions& o)
{
    // While this is raised, the signals from each setter skip UpdatePreview, so no preview is
    // built from half-set controls.
    settingOptions = true;
    FitInsideRadio->setChecked(o.fit == ImportFit::Inside);
    FillRadio->setChecked(o.fit == ImportFit::Fill);
    StretchRadio->setChecked(o.fit == ImportFit::Stretch);
    ColorsSpin->setValue(o.colors);
    DitherCheck->setChecked(o.dither);
    border = o.border;
    // kDefaultCycleRange on a cycling picture is resolved to defaultCycleRange of its cycles; an
    // explicit range, or a picture without cycling, passes through unchanged.
    const int range = o.cycleRange != kDefaultCycleRange || !source.cycling ? o.cycleRange
                                                                            : defaultCycleRange(source.cycling->cycles);
    const int item = RangeCombo->findData(range);
    RangeCombo->setCurrentIndex(item >= 0 ? item : RangeCombo->count() - 1);
    settingOptions = false;
    UpdatePreview();
}

void TImportForm::UpdatePreview()
{
    if (settingOptions) return;
    const ImportOptions o = options();
    // The border colour matters only for the Inside fit.
    BorderButton->setEnabled(o.fit == ImportFit::Inside);
    showBorderColor();
    const QuantizedPicture result = ImportResult(source, o);
    // A cycling picture keeps its own palette: nothing to reduce or dither.
    for (QWidget* w : std::initializer_list<QWidget*>{ColorsSpin, AllSpinButton, CurrentSpinButton, DitherCheck})
        w->setEnabled(result.spinCount == 0);
    preview = QuantizedImage(result);
    const int zoom = ZoomCheck->isChecked() ? 2 : 1;
    // Room for the picture at the zoom plus the frame on both sides: a 320x200 picture at zoom 2
    // with a frame width of 2 gives 644x404.
    Preview->setFixedSize(kPictureWidth * zoom + 2 * Preview->frameWidth(),
                          kPictureHeight * zoom + 2 * Preview->frameWidth());
    // QImage::scaled defaults to fast, unsmoothed scaling, so each pixel becomes a sharp 2x2
    // block.
    Preview->setPixmap(QPixmap::fromImage(zoom == 1 ? preview : preview.scaled(preview.size() * zoom)));
    fitPreviewArea();
    const QString colors =
        result.spinCount > 0 ? QStringLiteral("its palette, %1 spin colors from its cycle range").arg(result.spinCount)
                             : QStringLiteral("%1 colors in use").arg(result.palette.size());
    InfoLabel->setText(QStringLiteral("%1: %2x%3 pixels, %4")
                           .arg(fileNamePart(source.path))
                           .arg(source.size.width())
                           .arg(source.size.height())
                           .arg(colors) +
                       (result.note.isEmpty() ? QString() : QLatin1Char('\n') + result.note));
}

void TImportForm::fitPreviewArea()
{
    // The scroll area starts as large as the whole preview.
    const QSize whole = Preview->size();
    PreviewArea->setFixedSize(whole);
    const QScreen* shownOn = screen();
    // Without a screen yet, the full size stays.
    if (!shownOn) return;
    // The room on the screen, less the window frame the parent window has.
    QSize room = shownOn->availableGeometry().size();
    // The owner window's frame margins stand in for this dialog's own frame.
    if (const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr)
        room -= owner->frameGeometry().size() - owner->geometry().size();
    // Brings sizeHint up to date with the new fixed size of the area.
    layout()->activate();
    // A negative component is how far the dialog overshoots its screen.
    const QSize spare = room - sizeHint();
    if (spare.width() < 0 || spare.height() < 0) {
        // Cut to the room; a scroll bar along one side then needs room across it.
        QSize area = whole;
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, PreviewArea);
        if (spare.width() < 0) area.rwidth() += spare.width();
        if (spare.height() < 0) area.rheight() += spare.height();
        // For example, with a spare of (-100, 30) and a 16-pixel bar, the area loses 100 in width
        // and gains min(16, 30) = 16 in height for the horizontal bar; with a spare height of 5 it
        // gains only 5.
        if (spare.width() < 0 && spare.height() >= 0) area.rheight() += std::min(bar, spare.height());
        if (spare.height() < 0 && spare.width() >= 0) area.rwidth() += std::min(bar, spare.width());
        // The area never shrinks below four scroll-bar widths on each side.
        PreviewArea->setFixedSize(area.expandedTo(QSize(4 * bar, 4 * bar)));
        layout()->activate();
    }
    // A dialog on the screen that grew keeps its edges on the screen too.
    if (isVisible()) ui::keepOnScreen(this, sizeHint());
}

void TImportForm::BorderButtonClick()
{
    // Cancel returns an invalid colour, and the border then stays as it was.
    const QColor chosen = QColorDialog::getColor(toQColor(border), this, QStringLiteral("Border color"));
    if (!chosen.isValid()) return;
    border = fromQColor(chosen);
    UpdatePreview();
}

void TImportForm::showBorderColor()
{
    // The button's icon is a 16x16 swatch of the current border colour.
    QPixmap swatch(16, 16);
    swatch.fill(toQColor(border));
    BorderButton->setIcon(QIcon(swatch));
}
