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
    if (!doc.loaded() || doc.Spinning) return;
    endStroke();
    const int scale = dialogs->exportScale(this);
    if (scale == 0) return;
    // The dialog starts with the last GIF exported, else the picture's name as a GIF beside it (beside
    // the source of a picture imported and not saved), never with the picture's own files.
    const QStringList inputs = {doc.FileName, doc.ImportedFrom};
    const auto isInput = [&](const QString& path) {
        return std::any_of(inputs.begin(), inputs.end(), [&](const QString& input) {
            return !input.isEmpty() && (QFileInfo(path) == QFileInfo(input) || isSameFile(path, input));
        });
    };
    const QFileInfo picture(doc.sourcePath());
    const QString beside = picture.absolutePath() + QLatin1Char('/') + picture.completeBaseName();
    QString start = !exportDialogFileName.isEmpty() ? exportDialogFileName : beside + QStringLiteral(".gif");
    if (isInput(start)) start = beside + QStringLiteral("-spin.gif");
    const QString chosen = dialogs->exportFileName(this, start);
    if (chosen.isEmpty()) return;
    if (isInput(chosen)) {
        dialogs->error(this, kOutputIsInputMessage);
        return;
    }
    exportDialogFileName = chosen;
    const std::optional<AnimationFormat> format = animationFormatOf(chosen);
    if (!format) {
        dialogs->error(this, QStringLiteral("The file's extension names no format: %1.").arg(animationFormatList()));
        return;
    }
    const QCursor cursor = controls.ShowImage->cursor();
    controls.ShowImage->setCursor(Qt::WaitCursor);
    try {
        ExportAnimation(doc, chosen, *format, scale);
        QString done =
            *format == AnimationFormat::Gif
                ? QStringLiteral("Exported %1 frames to %2").arg(doc.spinCount()).arg(fileNamePart(chosen))
                : QStringLiteral("Exported the picture with its color cycling to %1").arg(fileNamePart(chosen));
        if (SpinAnimationIsStill(doc)) done += QStringLiteral("; ") + kNothingMovesMessage;
        controls.StatusPanel2->setText(done);
    } catch (const RejectedFile& e) {
        dialogs->error(this, e.text());
    } catch (const PlatformError& e) {
        dialogs->platformError(this, e.text());
    }
    controls.ShowImage->setCursor(cursor);
}
