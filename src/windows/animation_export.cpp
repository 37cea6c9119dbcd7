#include "animation_export.h"

#include "document/errors.h"
#include "document/file_access.h"
#include "exporting/animation_gif.h"
#include "exporting/cycling_export.h"
#include "main_controls.h"
#include "ui/dialogs.h"

#include <QLabel>

namespace rv {

void exportAnimation(QWidget& window, const MainControls& controls, ui::Dialogs& dialogs, const Document& doc,
                     QString& lastExported)
{
    const int scale = dialogs.exportScale(&window);
    if (scale == 0) return;
    const QString chosen = dialogs.exportFileName(&window, exportDialogStart(doc, lastExported));
    if (chosen.isEmpty()) return;
    if (isPictureInput(doc, chosen)) {
        dialogs.error(&window, kOutputIsInputMessage);
        return;
    }
    lastExported = chosen;
    const std::optional<AnimationFormat> format = animationFormatOf(chosen);
    if (!format) {
        dialogs.error(&window, QStringLiteral("The file's extension names no format: %1.").arg(animationFormatList()));
        return;
    }
    const QCursor cursor = controls.ShowImage->cursor();
    controls.ShowImage->setCursor(Qt::WaitCursor);
    try {
        ExportAnimation(doc, chosen, *format, scale);
        controls.StatusPanel2->setText(exportDoneMessage(doc, chosen, *format));
        showNotice(controls, exportedNotice(chosen, *format == AnimationFormat::Gif ? doc.spinCount() : 0));
    } catch (const RejectedFile& e) {
        dialogs.error(&window, e.text());
    } catch (const PlatformError& e) {
        dialogs.platformError(&window, e.text());
    }
    controls.ShowImage->setCursor(cursor);
}

} // namespace rv
