// Export animation: one cycle of the spinning colours written as an animated GIF.
#include "rotavue_main.h"

#include "document/errors.h"
#include "exporting/animation_gif.h"
#include "ui/controls.h"

#include <QFileInfo>
#include <QLabel>
#include <QMenu>

using namespace rv;

void TForm1::buildExportAction()
{
    ExportAnimation1 = FileMenu->addAction(QStringLiteral("&Export animation..."));
    ExportAnimation1->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
    ExportAnimation1->setData(QStringLiteral("|Export one cycle of the spinning colors as an animated GIF."));
    ExportAnimation1->setEnabled(false);
    connect(ExportAnimation1, &QAction::triggered, this, &TForm1::ExportAnimation1Click);
}

void TForm1::ExportAnimation1Click()
{
    if (!doc.loaded() || doc.Spinning) return;
    endStroke();
    const int scale = dialogs->exportScale(this);
    if (scale == 0) return;
    // The dialog starts with the last GIF exported, else the picture's name as a GIF beside it (beside
    // the source of a picture imported and not saved).
    const QFileInfo picture(doc.sourcePath());
    const QString start = !exportDialogFileName.isEmpty() ? exportDialogFileName
                                                          : picture.absolutePath() + QLatin1Char('/') +
                                                                picture.completeBaseName() + QStringLiteral(".gif");
    const QString chosen = dialogs->exportFileName(this, start);
    if (chosen.isEmpty()) return;
    exportDialogFileName = chosen;
    const QCursor cursor = ShowImage->cursor();
    ShowImage->setCursor(Qt::WaitCursor);
    try {
        ExportSpinAnimation(doc, chosen, scale);
        StatusPanel2->setText(
            QStringLiteral("Exported %1 frames to %2").arg(doc.spinCount()).arg(fileNamePart(chosen)));
    } catch (const RejectedFile& e) {
        dialogs->error(this, e.text());
    } catch (const PlatformError& e) {
        dialogs->platformError(this, e.text());
    }
    ShowImage->setCursor(cursor);
}
