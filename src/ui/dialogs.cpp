/*
 * Builds the program's file and message dialogs and wraps each in a Dialogs function. Each
 * function runs its dialog modally and returns a plain result: a path (empty on cancel), a button,
 * a font or the export settings. The open dialog adds a preview column that reads each regular
 * file the user highlights. The export options dialog plays the picture's colour cycle at the
 * chosen size and smoothing, stepping frames with a single-shot timer.
 */
#include "ui/dialogs.h"

#include "exporting/cycling_export.h"
#include "exporting/smooth_frames.h"
#include "ui/first_paint.h"
#include "ui/recover_dialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace rv::ui {

namespace {

constexpr QSize kPreviewSize(160, 100);

// Starts a file dialog at current: its folder, with its name filled in.
void startAt(QFileDialog& dialog, const QString& current)
{
    // Qt's own dialog is used, so the dialog has a widget layout for the open dialog's preview
    // column to join.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // An empty current path leaves the dialog at its default folder.
    if (current.isEmpty()) return;
    const QFileInfo info(current);
    dialog.setDirectory(info.absolutePath());
    dialog.selectFile(info.fileName());
}

QString chosenFile(QFileDialog& dialog)
{
    // A cancel and an accept with no selection both give an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

OpenPictureDialog::OpenPictureDialog(QWidget* parent, const QString& current)
    : QFileDialog(parent, QStringLiteral("Open")), preview_(new QLabel), size_(new QLabel)
{
    setAcceptMode(AcceptOpen);
    setFileMode(ExistingFile);
    setNameFilter(QStringLiteral("Bitmaps (*.bmp)"));
    startAt(*this, current);

    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    preview_->setFixedSize(kPreviewSize);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    size_->setAlignment(Qt::AlignCenter);
    column->addWidget(preview_);
    column->addWidget(size_);
    column->addStretch(1);
    // The dialog's own widgets sit in a grid; the preview takes a column of its own on the right.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(box, 0, grid->columnCount(), grid->rowCount(), 1);
    // Highlighting a file, not only choosing it, refreshes the preview.
    connect(this, &QFileDialog::currentChanged, this, &OpenPictureDialog::showPreview);
}

void OpenPictureDialog::showPreview(const QString& path)
{
    // Both labels are cleared first, so a folder or an unreadable file shows an empty preview
    // rather than the previous file's.
    preview_->clear();
    size_->clear();
    // Only regular files: reading a pipe or a device would hang the dialog.
    if (!QFileInfo(path).isFile()) return;
    QImageReader reader(path);
    // Caps the reader's allocation at 64 MB, so a larger image fails to read and shows no preview.
    reader.setAllocationLimit(64);
    QImage image;
    if (!reader.read(&image)) return;
    // Fast scaling keeps the preview quick; the size label still reports the image's full
    // dimensions.
    preview_->setPixmap(QPixmap::fromImage(image.scaled(kPreviewSize, Qt::KeepAspectRatio, Qt::FastTransformation)));
    size_->setText(QStringLiteral("%1 x %2").arg(image.width()).arg(image.height()));
}

SavePictureDialog::SavePictureDialog(QWidget* parent, const QString& current)
    : QFileDialog(parent, QStringLiteral("Save As"))
{
    setAcceptMode(AcceptSave);
    setFileMode(AnyFile);
    setNameFilter(QStringLiteral("Bitmap (*.bmp)"));
    // When no extension is typed, "bmp" is appended to the name.
    setDefaultSuffix(QStringLiteral("bmp"));
    startAt(*this, current);
}

ExportOptionsDialog::ExportOptionsDialog(QWidget* parent, const Document* doc) : QDialog(parent), doc_(doc)
{
    setWindowTitle(QStringLiteral("Export animation"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* row = new QHBoxLayout(this);
    auto* column = new QVBoxLayout;
    row->addLayout(column);
    column->addWidget(new QLabel(QStringLiteral("One cycle of the spinning colors as an animated GIF or WebP, or a "
                                                "video (2x or 4x only).\nAn ILBM or player JSON is always 320 x 200.\n"
                                                "Size:")));
    // One radio button per scale from 1 to 4, stored at sizes_[scale - 1]; scale() reads them back
    // the same way.
    for (int scale = 1; scale <= 4; ++scale) {
        sizes_[scale - 1] = new QRadioButton(
            QStringLiteral("&%1x (%2 x %3)").arg(scale).arg(kPictureWidth * scale).arg(kPictureHeight * scale));
        column->addWidget(sizes_[scale - 1]);
        connect(sizes_[scale - 1], &QRadioButton::toggled, this, [this](bool on) {
            // Only the button that turns on redraws, so switching sizes draws the frame once, not
            // twice.
            if (on) showFrame();
        });
    }
    // Checking 1x here fires toggled before any preview exists, which showFrame's early return on
    // preview_ covers.
    sizes_[0]->setChecked(true);
    auto* form = new QFormLayout;
    smooth_ = new QSpinBox;
    smooth_->setRange(1, kMaxSmooth);
    const auto smoothSuffix = [this](int frames) {
        smooth_->setSuffix(frames == 1 ? QStringLiteral(" frame a step") : QStringLiteral(" frames a step"));
    };
    smoothSuffix(smooth_->value());
    connect(smooth_, &QSpinBox::valueChanged, this, smoothSuffix);
    smooth_->setToolTip(QStringLiteral("Each 120 ms step as frames that blend every spin color into the next one"));
    form->addRow(QStringLiteral("S&mooth:"), smooth_);
    seconds_ = new QSpinBox;
    seconds_->setRange(1, kMaxVideoMs / 1000);
    seconds_->setValue(kDefaultVideoMs / 1000);
    seconds_->setSuffix(QStringLiteral(" s, whole cycles"));
    form->addRow(QStringLiteral("&Video length:"), seconds_);
    column->addLayout(form);
    column->addStretch();
    column->addWidget(buttons);
    // Without a loaded document, the dialog offers only the settings: no preview label or timer is
    // made.
    if (!doc_ || !doc_->loaded()) return;
    preview_ = new QLabel;
    preview_->setFixedSize(kPictureWidth * 2, kPictureHeight * 2);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setToolTip(QStringLiteral("The animation as it will be written"));
    row->addWidget(preview_);
    timer_ = new QTimer(this);
    // Single-shot, because frames may last different times: each showFrame restarts the timer with
    // its own frame's length.
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &ExportOptionsDialog::showNextFrame);
    // A new smoothing changes the frame count, so frame_ restarts at zero to stay inside the new
    // cycle.
    connect(smooth_, &QSpinBox::valueChanged, this, [this] {
        frame_ = 0; // the cycle from its start at the new rate
        showFrame();
    });
    showFrame();
}

void ExportOptionsDialog::showNextFrame()
{
    // Wraps at the cycle's frame count for the current smoothing; if that count is 8, frame 7 goes
    // back to 0.
    frame_ = (frame_ + 1) % SmoothFrameCount(*doc_, smooth_->value());
    showFrame();
}

void ExportOptionsDialog::showFrame()
{
    if (!preview_) return;
    const int smooth = smooth_->value();
    const int s = scale();
    // Tightly packed RGB, three bytes a pixel, matching the row stride kPictureWidth * s * 3 given
    // to QImage below.
    std::vector<std::uint8_t> rgb(std::size_t(kPictureWidth) * s * kPictureHeight * s * 3);
    SmoothFrameRgb(*doc_, frame_, smooth, s, rgb.data());
    // This QImage wraps rgb without copying, so it is valid only within this call; scaled() makes
    // the copy the pixmap keeps.
    const QImage frame(rgb.data(), kPictureWidth * s, kPictureHeight * s, kPictureWidth * s * 3, QImage::Format_RGB888);
    // The written size, fitted to the preview: shrunk smoothly, never enlarged.
    const QSize fitted = frame.size().scaled(preview_->size(), Qt::KeepAspectRatio).boundedTo(frame.size());
    // Smooth scaling here, unlike the open dialog's preview, because a 3x or 4x frame is shrunk
    // into the 2x-sized label.
    preview_->setPixmap(QPixmap::fromImage(frame.scaled(fitted, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    // The next frame comes after this frame's length, computed from its index, the smoothing and
    // kStepMs.
    timer_->start(SubframeLength(frame_, smooth, kStepMs));
}

ExportAnimationDialog::ExportAnimationDialog(QWidget* parent, const QString& current)
    : QFileDialog(parent, QStringLiteral("Export animation"))
{
    setAcceptMode(AcceptSave);
    setFileMode(AnyFile);
    const QStringList filters{QStringLiteral("GIF animation (*.gif)"),
                              QStringLiteral("Animated WebP (*.webp)"),
                              QStringLiteral("MP4 video, H.264 (*.mp4)"),
                              QStringLiteral("WebM video, VP9 (*.webm)"),
                              QStringLiteral("ILBM picture with colour cycling (*.lbm *.iff)"),
                              QStringLiteral("Colour cycling player JSON (*.json)")};
    const QStringList suffixes{QStringLiteral("gif"),  QStringLiteral("webp"), QStringLiteral("mp4"),
                               QStringLiteral("webm"), QStringLiteral("lbm"),  QStringLiteral("json")};
    setNameFilters(filters);
    setDefaultSuffix(suffixes[0]);
    // Choosing a filter makes its suffix the default; filters and suffixes are parallel lists, and
    // value() yields an empty suffix for an unknown filter.
    connect(this, &QFileDialog::filterSelected, this, [this, filters, suffixes](const QString& filter) {
        setDefaultSuffix(suffixes.value(filters.indexOf(filter)));
    });
    const QString suffix = QFileInfo(current).suffix().toLower();
    // Preselects the filter matching current's extension. The isEmpty check stops a file with no
    // extension from matching every filter through "*.".
    for (int i = 0; i < filters.size(); ++i)
        if (filters[i].contains(QStringLiteral("*.") + suffix) && !suffix.isEmpty()) {
            selectNameFilter(filters[i]);
            setDefaultSuffix(suffixes[i]);
        }
    startAt(*this, current);
}

void Dialogs::error(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok, parent);
    box.exec();
}

void Dialogs::platformError(QWidget* parent, const QString& text)
{
    // Platform errors get the program's name as title and a full stop appended to the text.
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Rotavue"), text + QLatin1Char('.'), QMessageBox::Ok, parent);
    box.exec();
}

QMessageBox::StandardButton Dialogs::confirm(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    // Escape, or closing the box, answers Cancel.
    box.setEscapeButton(QMessageBox::Cancel);
    const int answer = box.exec();
    // Any result other than Yes or No is reported as Cancel.
    return answer == QMessageBox::Yes || answer == QMessageBox::No ? QMessageBox::StandardButton(answer)
                                                                   : QMessageBox::Cancel;
}

bool Dialogs::question(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), text, QMessageBox::Yes | QMessageBox::No, parent);
    // Escape counts as No.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString Dialogs::openFileName(QWidget* parent, const QString& current)
{
    OpenPictureDialog dialog(parent, current);
    return chosenFile(dialog);
}

QString Dialogs::saveFileName(QWidget* parent, const QString& current)
{
    SavePictureDialog dialog(parent, current);
    return chosenFile(dialog);
}

int ExportOptionsDialog::scale() const
{
    // Checks from 4 downward; if no button above 1x is checked, the scale is 1.
    for (int scale = 4; scale > 1; --scale)
        if (sizes_[scale - 1]->isChecked()) return scale;
    return 1;
}

ExportChoice ExportOptionsDialog::choice() const
{
    return ExportChoice{scale(), smooth_->value(), seconds_->value()};
}

ExportChoice Dialogs::exportOptions(QWidget* parent, const Document& doc)
{
    ExportOptionsDialog dialog(parent, &doc);
    // A cancelled dialog returns a default-constructed ExportChoice.
    return dialog.exec() == QDialog::Accepted ? dialog.choice() : ExportChoice{};
}

QString Dialogs::exportFileName(QWidget* parent, const QString& current)
{
    ExportAnimationDialog dialog(parent, current);
    return chosenFile(dialog);
}

bool Dialogs::chooseFont(QWidget* parent, QFont& font)
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, parent);
    // The caller's font changes only if the user accepts the dialog.
    if (ok) font = chosen;
    return ok;
}

QString Dialogs::importFileName(QWidget* parent, const QString& current)
{
    OpenPictureDialog dialog(parent, current);
    // Reuses the bitmap open dialog with its preview, replacing its title and filters.
    dialog.setWindowTitle(QStringLiteral("Import picture"));
    QStringList patterns;
    // Colour cycling pictures: ILBM and PBM, read by the program itself.
    for (const QByteArray& suffix : QImageReader::supportedImageFormats() + QList<QByteArray>{"lbm", "iff", "ilbm"}) {
        const QString pattern = QStringLiteral("*.") + QString::fromLatin1(suffix);
        // Each suffix gets a lower-case and an upper-case pattern, so both "*.bmp" and "*.BMP"
        // files are listed on case-sensitive file systems.
        patterns << pattern << pattern.toUpper();
    }
    dialog.setNameFilters(
        {QStringLiteral("Pictures (%1)").arg(patterns.join(QLatin1Char(' '))), QStringLiteral("All files (*)")});
    return chosenFile(dialog);
}

QString Dialogs::recoverWork(QWidget* parent, const QString& root)
{
    std::vector<JournalInfo> found = cleanAndListRecoverable(root);
    // With nothing recoverable, no dialog appears and the returned path is empty.
    if (found.empty()) return {};
    RecoverDialog dialog(parent, root, std::move(found));
    // At the window's start the offer is the first thing on the screen.
    exitAfterFirstPaintIfAsked(&dialog);
    dialog.exec();
    // chosen() is read after exec returns, whichever button closed the dialog.
    return dialog.chosen();
}

} // namespace rv::ui
