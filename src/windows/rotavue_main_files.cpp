// Saving and the file commands. A save never runs inside a command's handler: the handler shows
// the hourglass and arms Timer2, and the save (with the open that may wait for it) runs in its tick.
#include "rotavue_main.h"

#include "desktop/desktop_files.h"
#include "document/errors.h"
#include "document/saving.h"

#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <utility>

using namespace rv;

void TForm1::Open1Click()
{
    endStroke();
    const QString chosen =
        dialogs->openFileName(this, fileDialogStart(openDialogFileName, doc.loaded() ? doc.sourcePath() : QString()));
    if (!chosen.isEmpty()) openChosenFile(chosen);
}

void TForm1::openChosenFile(const QString& chosen)
{
    openDialogFileName = chosen;
    if (mayReplaceDocument(AfterSave::Open)) LoadPicture(chosen);
}

bool TForm1::mayReplaceDocument(AfterSave step)
{
    switch (askToSaveChanges()) {
    case UnsavedChanges::Discard:
        return true;
    case UnsavedChanges::SaveFirst:
        afterSave = step;
        return false;
    case UnsavedChanges::Keep:
        return false;
    }
    return false;
}

TForm1::UnsavedChanges TForm1::askToSaveChanges()
{
    endStroke();
    if (!session.dirty()) return UnsavedChanges::Discard;
    switch (dialogs->confirm(this, QStringLiteral("Picture has changed. Do you want to save it now?"))) {
    case QMessageBox::Yes:
        // The palette must stand still while the picture is prepared and written.
        StopSpinning();
        if (!chooseSaveTarget(false)) return UnsavedChanges::Keep;
        armDeferredSave();
        repaint();
        return UnsavedChanges::SaveFirst;
    case QMessageBox::No:
        return UnsavedChanges::Discard;
    default:
        return UnsavedChanges::Keep;
    }
}

bool TForm1::chooseSaveTarget(bool askAlways)
{
    if (!askAlways && doc.hasFile()) {
        saveDialogFileName = doc.FileName;
        return true;
    }
    endStroke();
    // A picture imported and not saved is proposed under its source's name as a bitmap.
    const QString start = doc.loaded() && !doc.hasFile()
                              ? importedSaveName(doc.ImportedFrom)
                              : fileDialogStart(saveDialogFileName, doc.loaded() ? doc.sourcePath() : QString());
    const QString chosen = dialogs->saveFileName(this, start);
    if (chosen.isEmpty()) return false;
    saveDialogFileName = chosen;
    return true;
}

void TForm1::Save1Click()
{
    if (!doc.loaded()) return;
    // A picture without a file asks for a name, as Save As does.
    if (!chooseSaveTarget(false)) return;
    armDeferredSave();
    repaint();
}

void TForm1::SaveAs1Click()
{
    if (!doc.loaded()) return;
    if (chooseSaveTarget(true)) armDeferredSave();
}

void TForm1::Exit1Click()
{
    close();
}

void TForm1::armDeferredSave()
{
    controls.ShowImage->setCursor(Qt::WaitCursor);
    // A second command before the tick changes only the name the tick writes to.
    if (!controls.Timer2->isActive()) controls.Timer2->start();
}

void TForm1::Timer2Timer()
{
    controls.Timer2->stop();
    const bool saved = doc.loaded() && savePictureReporting(saveDialogFileName);
    const std::optional<AfterSave> then = std::exchange(afterSave, std::nullopt);
    if (!saved || !then) return;
    switch (*then) {
    case AfterSave::Open:
        LoadPicture(openDialogFileName);
        break;
    case AfterSave::Import:
        ImportPicture(importDialogFileName);
        break;
    case AfterSave::Close:
        close();
        break;
    }
}

void TForm1::SavePicture(const QString& targetPath)
{
    savePictureReporting(targetPath);
}

bool TForm1::savePictureReporting(const QString& targetPath)
{
    const QString oldCaption = windowTitle();
    Recoloring moved;
    SessionUpdate shown;
    try {
        shown = session.save(targetPath, feedback, &moved);
    } catch (const PlatformError& e) {
        setWindowTitle(oldCaption);
        controls.ProgressBar1->hide();
        controls.ShowImage->setCursor(Qt::CrossCursor);
        dialogs->platformError(this, e.text());
        return false;
    }
    noteRecentFile(targetPath);
    controls.ShowImage->setCursor(Qt::CrossCursor);
    showSessionUpdate(shown);
    // The hint under the pointer, unless the save has something to say.
    DoShowHint();
    if (const QString report = RecoloringReport(moved); !report.isEmpty()) controls.StatusPanel2->setText(report);
    return true;
}
