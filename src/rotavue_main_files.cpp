// Saving and the file commands. A save never runs inside a command's handler: the handler shows
// the hourglass and arms Timer2, and the save (with the open that may wait for it) runs in its tick.
#include "rotavue_main.h"

#include "document/errors.h"
#include "document/saving.h"

#include <QFileInfo>
#include <QProgressBar>

using namespace rv;

namespace {

// Where a file dialog starts: its remembered name, or while it has none the folder of the picture
// on screen (of its source, for a picture imported and not saved).
QString dialogStart(const QString& remembered, const Document& doc)
{
    if (!remembered.isEmpty() || !doc.loaded()) return remembered;
    return QFileInfo(doc.hasFile() ? doc.FileName : doc.ImportedFrom).absolutePath() + QLatin1Char('/');
}

}  // namespace

void TForm1::Open1Click()
{
    const QString chosen = dialogs->openFileName(this, dialogStart(openDialogFileName, doc));
    if (chosen.isEmpty()) return;
    openDialogFileName = chosen;
    switch (askToSaveChanges()) {
    case GoOn::Now:
        LoadPicture(chosen);
        break;
    case GoOn::AfterSave:
        doc.OpenAfterSave = true;
        break;
    case GoOn::Cancel:
        break;
    }
}

TForm1::GoOn TForm1::askToSaveChanges()
{
    if (!doc.PictureChanged) return GoOn::Now;
    switch (dialogs->confirm(this, QStringLiteral("Picture has changed. Do you want to save it now?"))) {
    case QMessageBox::Yes:
        if (!chooseSaveTarget(false)) return GoOn::Cancel;
        armDeferredSave();
        repaint();
        return GoOn::AfterSave;
    case QMessageBox::No:
        return GoOn::Now;
    default:
        return GoOn::Cancel;
    }
}

bool TForm1::chooseSaveTarget(bool askAlways)
{
    if (!askAlways && doc.hasFile()) {
        saveDialogFileName = doc.FileName;
        return true;
    }
    const QString chosen = dialogs->saveFileName(this, dialogStart(saveDialogFileName, doc));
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

void TForm1::Exit1Click() { close(); }

void TForm1::armDeferredSave()
{
    ShowImage->setCursor(Qt::WaitCursor);
    // A second command before the tick changes only the name the tick writes to.
    if (!Timer2->isActive()) Timer2->start();
}

void TForm1::Timer2Timer()
{
    Timer2->stop();
    const bool saved = doc.loaded() && savePictureReporting(doc.FileName, saveDialogFileName);
    if (saved && doc.OpenAfterSave) LoadPicture(openDialogFileName);
    if (saved && importAfterSave) ImportPicture(importDialogFileName);
    doc.OpenAfterSave = false;
    importAfterSave = false;
}

void TForm1::SavePicture(const QString& templatePath, const QString& targetPath)
{
    savePictureReporting(templatePath, targetPath);
}

bool TForm1::savePictureReporting(const QString& templatePath, const QString& targetPath)
{
    const QString oldCaption = windowTitle();
    try {
        rv::SavePicture(doc, templatePath, targetPath, *this);
    } catch (const PlatformError& e) {
        setWindowTitle(oldCaption);
        ProgressBar1->hide();
        ShowImage->setCursor(Qt::CrossCursor);
        dialogs->platformError(this, e.text());
        return false;
    }
    DrawPalettes();
    RedrawView(0, 0, 320, 200);
    ShowImage->setCursor(Qt::CrossCursor);
    UpdateToolState();
    return true;
}
