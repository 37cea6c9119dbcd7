// "Recover unsaved work": the journals of earlier runs, each with a thumbnail of its picture, its
// name and folder, the time of its last change and its steps; Recover (the default button) opens the
// selected one, Discard deletes it after a question that defaults to No, Later leaves them all for
// File > Recover unsaved work... or the next start. A line beside each button says what it
// does, which is also the button's accessible description.
#pragma once

#include "recovery/recovery.h"

#include <QDialog>
#include <functional>
#include <vector>

class QListWidget;
class QPushButton;

namespace rv::ui {

class RecoverDialog : public QDialog {
    Q_OBJECT
public:
    RecoverDialog(QWidget* parent, const QString& root, std::vector<JournalInfo> found);

    QListWidget* list() const { return list_; }
    QPushButton* recoverButton() const { return recover_; }
    QPushButton* discardButton() const { return discard_; }
    QPushButton* laterButton() const { return later_; }
    // The journal to recover once the dialog is closed; empty for none.
    const QString& chosen() const { return chosen_; }
    // Asked before a journal is deleted; true to delete it. A message box that defaults to No unless
    // replaced (tests).
    std::function<bool(QWidget* parent, const QString& text)> confirmDiscard;

private:
    void selectionChanged();
    void discardSelected();

    QString root_;
    std::vector<JournalInfo> found_;
    QListWidget* list_;
    QPushButton* recover_;
    QPushButton* discard_;
    QPushButton* later_;
    QString chosen_;
};

// The line under a journal's name: "Last change 17 Dec 2026 15:20 · 12 steps".
QString journalSummary(const JournalInfo& info);
// Where a journal's picture is: "in /home/me/pictures" (the folder of its file, or of the picture it
// was imported from); for a damaged journal, the journal's own folder.
QString journalPlace(const JournalInfo& info);
// A journal as the dialog lists it: its title, its place and its summary, a line each.
QString journalItemText(const JournalInfo& info);
// The question before Discard deletes a journal: "Delete the unsaved work of pic.bmp for good?", or
// for a damaged one "Delete the damaged journal from 17 Dec 2026 15:20 for good?".
QString discardQuestion(const JournalInfo& info);

} // namespace rv::ui
