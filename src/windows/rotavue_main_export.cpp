// Export animation: one cycle of the spinning colours written as an animated GIF, or the picture with
// its colour cycling as an ILBM or the cycling player's JSON.
#include "rotavue_main.h"

#include "document/errors.h"
#include "document/file_access.h"
#include "exporting/animation_gif.h"
#include "exporting/cycling_export.h"
#include "ui/controls.h"

#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <algorithm>

using namespace rv;

void TForm1::ExportAnimation1Click()
{
    // There is nothing to export without a picture, and nothing while the palette spins.
    if (!doc.loaded() || doc.Spinning) return;
    endStroke();
    const int scale = dialogs->exportScale(this);
    // A scale of 0 ends the export before a file is asked for.
    if (scale == 0) return;
    const QString chosen = dialogs->exportFileName(this, exportDialogStart(doc, exportDialogFileName));
    if (chosen.isEmpty()) return;
    // Writing over the picture's own input is refused before any other check.
    if (isPictureInput(doc, chosen)) {
        dialogs->error(this, kOutputIsInputMessage);
        return;
    }
    // The name is kept for the next dialog's start even when its extension then turns out to name
    // no format.
    exportDialogFileName = chosen;
    const std::optional<AnimationFormat> format = animationFormatOf(chosen);
    if (!format) {
        dialogs->error(this, QStringLiteral("The file's extension names no format: %1.").arg(animationFormatList()));
        return;
    }
    // The old cursor comes back after a successful write and after either caught error has been
    // shown.
    const QCursor cursor = controls.ShowImage->cursor();
    controls.ShowImage->setCursor(Qt::WaitCursor);
    try {
        // A RejectedFile goes to the ordinary error box, a PlatformError to platformError.
        ExportAnimation(doc, chosen, *format, scale);
        controls.StatusPanel2->setText(exportDoneMessage(doc, chosen, *format));
    } catch (const RejectedFile& e) {
        dialogs->error(this, e.text());
    } catch (const PlatformError& e) {
        dialogs->platformError(this, e.text());
    }
    controls.ShowImage->setCursor(cursor);
}
