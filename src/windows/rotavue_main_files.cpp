// The file commands. Saving, and the question about unsaved changes before the document goes, are
// the save flow's (save_flow.h); the window opens, imports or closes once the flow says it may.
// Export animation's dialogs and writing are animation_export.h's.
#include "rotavue_main.h"

#include "animation_export.h"
#include "desktop/desktop_files.h"

using namespace rv;

void TForm1::Open1Click()
{
    pointerTakenAway();
    const QString chosen =
        dialogs->openFileName(this, fileDialogStart(openDialogFileName, doc.loaded() ? doc.sourcePath() : QString()));
    if (!chosen.isEmpty()) openChosenFile(chosen);
}

void TForm1::openChosenFile(const QString& chosen, bool nameFile)
{
    openDialogFileName = chosen;
    if (saves.mayReplaceDocument(AfterSave::Open)) openPicture(chosen, nameFile);
}

void TForm1::Save1Click()
{
    // A picture without a file asks for a name, as Save As does.
    saves.save(false);
}

void TForm1::SaveAs1Click()
{
    saves.save(true);
}

void TForm1::ExportAnimationClick()
{
    if (!doc.loaded()) return;
    pointerTakenAway();
    exportAnimation(*this, controls, *dialogs, doc, exportDialogFileName);
}

void TForm1::Exit1Click()
{
    close();
}

void TForm1::Timer2Timer()
{
    saves.runDeferredSave();
}

void TForm1::saveNow(const QString& targetPath)
{
    saves.saveNow(targetPath);
}

void TForm1::runStepAfterSave(AfterSave step)
{
    switch (step) {
    case AfterSave::Open:
        openPicture(openDialogFileName);
        break;
    case AfterSave::Import:
        ImportPicture(importDialogFileName);
        break;
    case AfterSave::Recover:
        RecoverWork(recoveryRoot, recoveryChosen);
        relistRecovery();
        break;
    case AfterSave::Close:
        close();
        break;
    }
}
