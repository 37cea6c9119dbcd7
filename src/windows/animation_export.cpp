/*
 * Runs Export animation from start to finish. It asks for the options and then the file name, and
 * checks that the name is not the picture's own input, that its extension names a format and that
 * the format allows the chosen scale; each failed check ends with its message. Only then does it
 * set the wait cursor, export with progress, and report the outcome in HintPanel and a notice,
 * restoring the cursor afterwards.
 */
#include "animation_export.h"

#include "document/errors.h"
#include "document/file_access.h"
#include "exporting/animation_gif.h"
#include "exporting/cycling_export.h"
#include "main_controls.h"
#include "ui/dialogs.h"

#include <QLabel>
#include <QProgressDialog>

namespace rv {

void exportAnimation(QWidget& window, const MainControls& controls, ui::Dialogs& dialogs, const Document& doc,
                     QString& lastExported)
{
    const ui::ExportChoice options = dialogs.exportOptions(&window, doc);
    // A scale of 0 from the options dialog ends the export with nothing done.
    if (options.scale == 0) return;
    const QString chosen = dialogs.exportFileName(&window, exportDialogStart(doc, lastExported));
    if (chosen.isEmpty()) return;
    if (isPictureInput(doc, chosen)) {
        dialogs.error(&window, kOutputIsInputMessage);
        return;
    }
    // Remembered before the format checks, so even a refused extension starts the next file dialog
    // at this name.
    lastExported = chosen;
    const std::optional<AnimationFormat> format = animationFormatOf(chosen);
    if (!format) {
        dialogs.error(&window, QStringLiteral("The file's extension names no format: %1.").arg(animationFormatList()));
        return;
    }
    if (!allowsScale(*format, options.scale)) {
        dialogs.error(&window, kVideoScaleMessage);
        return;
    }
    const QCursor cursor = controls.ShowImage->cursor();
    controls.ShowImage->setCursor(Qt::WaitCursor);
    // An export that takes long shows its progress, which Cancel stops, leaving no file.
    QProgressDialog progress(QStringLiteral("Exporting %1...").arg(fileNamePart(chosen)), QStringLiteral("Cancel"), 0,
                             1, &window);
    progress.setWindowTitle(QStringLiteral("Export animation"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(kProgressAfterMs);
    // Without auto reset, reaching the maximum does not reset the dialog in the middle of an
    // export.
    progress.setAutoReset(false);
    ExportSettings settings;
    settings.scale = options.scale;
    settings.smooth = options.smooth;
    settings.lengthMs = options.seconds * 1000;
    // The exporter reports its own total, so the maximum is set on each call; returning false
    // after Cancel stops it.
    settings.progress = [&progress](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
        return !progress.wasCanceled();
    };
    try {
        if (ExportAnimation(doc, chosen, *format, settings)) {
            controls.HintPanel->setText(exportDoneMessage(doc, chosen, *format, settings));
            showNotice(controls, exportedNotice(chosen, exportedFrameCount(doc, *format, settings)));
        } else {
            controls.HintPanel->setText(QStringLiteral("Export cancelled"));
        }
    } catch (const RejectedFile& e) {
        dialogs.error(&window, e.text());
    } catch (const PlatformError& e) {
        dialogs.platformError(&window, e.text());
    }
    controls.ShowImage->setCursor(cursor);
}

} // namespace rv
