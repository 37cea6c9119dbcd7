#include "save_flow.h"

#include "desktop/desktop_files.h"
#include "document/errors.h"
#include "document/saving.h"
#include "ui/dialogs.h"

#include <QFileInfo>
#include <QWidget>
#include <utility>

namespace rv {

void SaveFlow::save(bool askAlways)
{
    if (!session_.document().loaded() || !chooseTarget(askAlways)) return;
    arm();
    host_.window().repaint();
}

bool SaveFlow::mayReplaceDocument(AfterSave step)
{
    host_.pointerTakenAway();
    if (!session_.dirty()) return true;
    switch (
        host_.dialogs().confirm(&host_.window(), QStringLiteral("Picture has changed. Do you want to save it now?"))) {
    case QMessageBox::Yes:
        host_.stopSpinning();
        if (!chooseTarget(false)) return false;
        arm();
        host_.window().repaint();
        afterSave_ = step;
        return false;
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

bool SaveFlow::chooseTarget(bool askAlways)
{
    const Document& doc = session_.document();
    if (!askAlways && doc.hasFile() && !session_.saveAsksForName()) {
        target_ = doc.FileName;
        return true;
    }
    host_.pointerTakenAway();
    // A picture imported and not saved is proposed under its source's name as a bitmap.
    // Recovered work whose file changed is proposed under its own name.
    const QString start = session_.saveAsksForName() ? doc.FileName
                          : doc.loaded() && !doc.hasFile()
                              ? importedSaveName(doc.ImportedFrom)
                              : fileDialogStart(target_, doc.loaded() ? doc.sourcePath() : QString());
    QString named = start;
    for (;;) {
        const QString chosen = host_.dialogs().saveFileName(&host_.window(), named);
        if (chosen.isEmpty()) return false;
        named = chosen;
        const BitmapSaveName bitmap = bitmapSaveName(chosen);
        // No goes back to the dialog, at the name the user chose.
        if (bitmap.askFirst && !host_.dialogs().question(&host_.window(), bitmapSaveQuestion(bitmap.path))) continue;
        // The dialog asked about replacing the name it returned, not about this one.
        if (bitmap.path != chosen && QFileInfo::exists(bitmap.path) &&
            !host_.dialogs().question(&host_.window(), QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                                           .arg(QFileInfo(bitmap.path).fileName())))
            continue;
        target_ = bitmap.path;
        return true;
    }
}

void SaveFlow::arm()
{
    host_.showBusy(true);
    // A second command before the tick changes only the name the tick writes to.
    host_.armDeferredSave();
}

void SaveFlow::runDeferredSave()
{
    host_.disarmDeferredSave();
    const bool saved = session_.document().loaded() && saveNow(target_);
    const std::optional<AfterSave> then = std::exchange(afterSave_, std::nullopt);
    if (saved && then) host_.runStep(*then);
}

bool SaveFlow::saveNow(const QString& path)
{
    const QString oldCaption = host_.window().windowTitle();
    Recoloring moved;
    SessionUpdate shown;
    try {
        shown = session_.save(path, host_.feedback(), &moved);
    } catch (const PlatformError& e) {
        host_.window().setWindowTitle(oldCaption);
        host_.hideProgress();
        host_.showBusy(false);
        host_.dialogs().platformError(&host_.window(), e.text());
        return false;
    }
    host_.showBusy(false);
    host_.saved(path, shown, RecoloringReport(moved));
    return true;
}

} // namespace rv
