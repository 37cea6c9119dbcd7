// The journal of unsaved work: started with the program, offered back at the next start after a
// crash.
#include "rotavue_main.h"

#include "recovery/recovery.h"

#include <QFileInfo>

using namespace rv;

void TForm1::StartJournal(const QString& firstArgument, const QString& root)
{
    recoveryRoot = root;
    journal.enable(root);
    offerRecovery();
    if (firstArgument.isEmpty() || !QFileInfo(firstArgument).isFile()) return;
    // As a drop: a picture that is no bitmap the editor opens is imported. Recovered work is not
    // dropped without the question, and nothing else on the screen names the file.
    openOrImport(firstArgument, true);
}

void TForm1::RecoverWorkClick()
{
    if (recoveryRoot.isEmpty()) return;
    offerRecovery();
}

void TForm1::offerRecovery()
{
    pointerTakenAway();
    recoveryChosen = dialogs->recoverWork(this, recoveryRoot);
    // The picture's unsaved changes are asked about first; a save they need runs before the
    // recovery, in Timer2's tick.
    if (!recoveryChosen.isEmpty() && saves.mayReplaceDocument(AfterSave::Recover))
        RecoverWork(recoveryRoot, recoveryChosen);
    relistRecovery();
}

void TForm1::relistRecovery()
{
    recoveryOffered = !listRecoverable(recoveryRoot).empty();
    updateRecoverMenu();
}

void TForm1::updateRecoverMenu()
{
    controls.RecoverWorkAction->setEnabled(recoveryOffered && !session.editsLocked());
}

void TForm1::RecoverWork(const QString& root, const QString& id)
{
    std::optional<ClaimedJournal> claimed = claimJournal(root, id);
    if (!claimed) return;
    replaceDocument([&] {
        RecoveredWork& work = claimed->work;
        return session.recover(std::move(work.doc), std::move(work.history), work.fileUnchanged(),
                               [&](const History& history) { journal.adopt(std::move(*claimed), history); });
    });
}
