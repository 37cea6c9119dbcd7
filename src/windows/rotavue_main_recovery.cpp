// The journal of unsaved work: started with the program, offered back at the next start after a
// crash.
#include "rotavue_main.h"

#include "recovery/recovery.h"

#include <QFileInfo>

using namespace rv;

void TForm1::StartJournal(const QString& firstArgument, const QString& root)
{
    journal.enable(root);
    if (const QString id = dialogs->recoverWork(this, root); !id.isEmpty()) RecoverWork(root, id);
    if (firstArgument.isEmpty() || !QFileInfo(firstArgument).isFile()) return;
    // Recovered work is not dropped without the question.
    if (doc.loaded())
        openChosenFile(firstArgument);
    else
        LoadPicture(firstArgument);
}

void TForm1::RecoverWork(const QString& root, const QString& id)
{
    std::optional<ClaimedJournal> claimed = claimJournal(root, id);
    if (!claimed) return;
    Document& recovered = claimed->work.doc;
    const bool textWasPending = doc.TextPending;
    doc.picture() = std::move(recovered.picture());
    doc.SpinFrames = std::move(recovered.SpinFrames);
    doc.SpinFrameCount = 1;
    doc.SpinPhase = 0;
    doc.ZoomPercent = 100;
    doc.BeginIndex = 0;
    doc.EndIndex = doc.SpinColorCount - 1;
    doc.FileName = recovered.FileName;
    doc.ImportedFrom = recovered.ImportedFrom;
    doc.PictureChanged = true;
    setWindowTitle(doc.hasFile() ? documentCaption(doc.FileName) : importedCaption(doc.ImportedFrom));
    history = std::move(claimed->work.history);
    history.setObserver(&journal);
    showNewPicture(textWasPending, false);
    journal.adopt(std::move(*claimed), history);
    // What showing it fitted (the colour layers to the spin area) belongs to the state recovered.
    keepTidyUp();
}
