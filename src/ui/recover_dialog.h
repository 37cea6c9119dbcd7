// "Recover unsaved work": the journals of earlier runs, each with a thumbnail of its picture, its
// name, the time of its last change and its steps; Recover opens the selected one, Discard deletes it
// after a question, Later leaves them all for the next start.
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
    // Asked before a journal is deleted; true to delete it. A message box unless replaced (tests).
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

} // namespace rv::ui
