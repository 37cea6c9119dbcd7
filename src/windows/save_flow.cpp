#include "save_flow.h"

#include "desktop/desktop_files.h"
#include "document/errors.h"
#include "document/saving.h"
#include "main_controls.h"
#include "ui/dialogs.h"

#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <utility>

namespace rv {

SaveFlow::SaveFlow(QWidget& window, const MainControls& controls, EditSession& session, Feedback& feedback,
                   const std::unique_ptr<ui::Dialogs>& dialogs, Window calls)
    : window_(window), controls_(controls), session_(session), feedback_(feedback), dialogs_(dialogs),
      calls_(std::move(calls))
{
}

void SaveFlow::save(bool askAlways)
{
    if (!session_.document().loaded() || !chooseTarget(askAlways)) return;
    arm();
    window_.repaint();
}

bool SaveFlow::mayReplaceDocument(AfterSave step)
{
    calls_.endStroke();
    if (!session_.dirty()) return true;
    switch (dialogs_->confirm(&window_, QStringLiteral("Picture has changed. Do you want to save it now?"))) {
    case QMessageBox::Yes:
        calls_.stopSpinning();
        if (!chooseTarget(false)) return false;
        arm();
        window_.repaint();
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
    calls_.endStroke();
    // A picture imported and not saved is proposed under its source's name as a bitmap.
    // Recovered work whose file changed is proposed under its own name.
    const QString start = session_.saveAsksForName() ? doc.FileName
                          : doc.loaded() && !doc.hasFile()
                              ? importedSaveName(doc.ImportedFrom)
                              : fileDialogStart(target_, doc.loaded() ? doc.sourcePath() : QString());
    QString named = start;
    for (;;) {
        const QString chosen = dialogs_->saveFileName(&window_, named);
        if (chosen.isEmpty()) return false;
        named = chosen;
        const BitmapSaveName bitmap = bitmapSaveName(chosen);
        // No goes back to the dialog, at the name the user chose.
        if (bitmap.askFirst && !dialogs_->question(&window_, bitmapSaveQuestion(bitmap.path))) continue;
        // The dialog asked about replacing the name it returned, not about this one.
        if (bitmap.path != chosen && QFileInfo::exists(bitmap.path) &&
            !dialogs_->question(&window_, QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                              .arg(QFileInfo(bitmap.path).fileName())))
            continue;
        target_ = bitmap.path;
        return true;
    }
}

void SaveFlow::arm()
{
    controls_.ShowImage->setCursor(Qt::WaitCursor);
    // A second command before the tick changes only the name the tick writes to.
    if (!controls_.Timer2->isActive()) controls_.Timer2->start();
}

void SaveFlow::runDeferredSave()
{
    controls_.Timer2->stop();
    const bool saved = session_.document().loaded() && saveNow(target_);
    const std::optional<AfterSave> then = std::exchange(afterSave_, std::nullopt);
    if (saved && then) calls_.runStep(*then);
}

bool SaveFlow::saveNow(const QString& path)
{
    const QString oldCaption = window_.windowTitle();
    Recoloring moved;
    SessionUpdate shown;
    try {
        shown = session_.save(path, feedback_, &moved);
    } catch (const PlatformError& e) {
        window_.setWindowTitle(oldCaption);
        controls_.ProgressBar1->hide();
        controls_.ShowImage->setCursor(Qt::CrossCursor);
        dialogs_->platformError(&window_, e.text());
        return false;
    }
    controls_.ShowImage->setCursor(Qt::CrossCursor);
    calls_.saved(path, shown);
    if (const QString report = RecoloringReport(moved); !report.isEmpty()) controls_.StatusPanel2->setText(report);
    return true;
}

} // namespace rv
