/*
 * Builds the recovery dialog and the text it lists for each journal. List row n always stands for
 * found_[n]: the constructor adds rows in found_ order, and Discard removes from both. Recover
 * stores the selected journal's id in chosen_ and accepts; Later, or discarding the last journal,
 * rejects with chosen_ left empty.
 */
#include "ui/recover_dialog.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace rv::ui {

QString journalSummary(const JournalInfo& info)
{
    // A damaged journal gets no time or step count, only this sentence.
    if (info.damaged) return QStringLiteral("It cannot be opened.");
    const QString when = QLocale().toString(info.lastChange, QLocale::ShortFormat);
    return QStringLiteral("Last change %1 \u00b7 %2").arg(when, info.stepsText());
}

QString journalPlace(const JournalInfo& info)
{
    if (info.damaged) return QStringLiteral("in %1").arg(QDir::toNativeSeparators(info.folder));
    // A name kept as it was typed, relative to a folder the journal does not know.
    if (info.pictureFolder.isEmpty() || QFileInfo(info.pictureFolder).isRelative())
        return QStringLiteral("in a folder not recorded");
    return QStringLiteral("in %1").arg(QDir::toNativeSeparators(info.pictureFolder));
}

QString journalItemText(const JournalInfo& info)
{
    return info.title() + QLatin1Char('\n') + journalPlace(info) + QLatin1Char('\n') + journalSummary(info);
}

QString discardQuestion(const JournalInfo& info)
{
    // Three cases, in order: a damaged journal is named by the time of its last change, one with
    // no file name by the picture it was imported from, and any other by its file name.
    if (info.damaged)
        return QStringLiteral("Delete the damaged journal from %1 for good?")
            .arg(QLocale().toString(info.lastChange, QLocale::ShortFormat));
    if (info.fileName.isEmpty())
        return QStringLiteral("Delete the unsaved work imported from %1 for good?")
            .arg(fileNamePart(info.importedFrom));
    return QStringLiteral("Delete the unsaved work of %1 for good?").arg(fileNamePart(info.fileName));
}

RecoverDialog::RecoverDialog(QWidget* parent, const QString& root, std::vector<JournalInfo> found)
    : QDialog(parent), root_(root), found_(std::move(found))
{
    setWindowTitle(QStringLiteral("Recover unsaved work"));
    confirmDiscard = [](QWidget* parent, const QString& text) {
        // True only when Yes is clicked; No is the default button.
        return QMessageBox::question(parent, QStringLiteral("Recover unsaved work"), text,
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    };
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Rotavue ended without saving this work:"), this));
    list_ = new QListWidget(this);
    list_->setIconSize(QSize(kPictureWidth / 2, kPictureHeight / 2));
    list_->setMinimumWidth(480);
    // One item per journal, in found_ order, so every row index below is also an index into
    // found_.
    for (const JournalInfo& info : found_)
        new QListWidgetItem(journalItemText(info), list_);
    // A thumbnail replays its journal: made only for the items in sight, the first ones at once
    // and the others as they come into it.
    auto showThumbnails = [this](bool first) {
        for (int row = 0; row < list_->count(); ++row) {
            QListWidgetItem* item = list_->item(row);
            // Before the list is laid out, the first four rows count as in sight; later calls test
            // each row's rectangle against the viewport.
            const bool inSight = first ? row < 4 : list_->viewport()->rect().intersects(list_->visualItemRect(item));
            // A row with an icon is skipped, so each thumbnail is made once; a null thumbnail
            // leaves its row to be tried again on the next call.
            if (!inSight || !item->icon().isNull()) continue;
            if (const QImage thumbnail = journalThumbnail(found_[row]); !thumbnail.isNull())
                item->setIcon(QIcon(QPixmap::fromImage(thumbnail)));
        }
    };
    showThumbnails(true);
    connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, [showThumbnails] { showThumbnails(false); });
    // Runs once the event loop resumes and the dialog is laid out, giving thumbnails to any
    // further rows already in sight.
    QTimer::singleShot(0, this, [showThumbnails] { showThumbnails(false); });
    layout->addWidget(list_, 1);
    // Each button with the line that says what it does beside it.
    auto* buttons = new QGridLayout;
    buttons->setColumnStretch(1, 1);
    auto addButton = [&](const QString& text, const QString& caption) {
        auto* button = new QPushButton(text, this);
        button->setAccessibleDescription(caption);
        auto* label = new QLabel(caption, this);
        label->setWordWrap(true);
        const int row = buttons->rowCount();
        buttons->addWidget(button, row, 0);
        buttons->addWidget(label, row, 1);
        return button;
    };
    recover_ = addButton(QStringLiteral("&Recover"),
                         QStringLiteral("Opens the selected work with its whole undo history, not yet saved."));
    discard_ =
        addButton(QStringLiteral("&Discard"), QStringLiteral("Deletes the selected work for good, after a question."));
    later_ = addButton(QStringLiteral("&Later"),
                       QStringLiteral("Keeps all of it: File > Recover unsaved work... brings this back."));
    layout->addLayout(buttons);
    recover_->setDefault(true);
    connect(list_, &QListWidget::currentRowChanged, this, &RecoverDialog::selectionChanged);
    // A double-click goes through Recover's click, and so through the same checks.
    connect(list_, &QListWidget::itemDoubleClicked, recover_, &QPushButton::click);
    connect(recover_, &QPushButton::clicked, this, [this] {
        const int row = list_->currentRow();
        if (row < 0 || found_[row].damaged) return;
        // Set before accept, so a caller reads chosen() after exec returns.
        chosen_ = found_[row].id;
        accept();
    });
    connect(discard_, &QPushButton::clicked, this, &RecoverDialog::discardSelected);
    connect(later_, &QPushButton::clicked, this, &QDialog::reject);
    list_->setCurrentRow(0);
    // Called directly as well: on an empty list, setCurrentRow(0) leaves the row at -1 and emits
    // nothing, yet both buttons must still be disabled.
    selectionChanged();
    list_->setFocus();
}

void RecoverDialog::selectionChanged()
{
    const int row = list_->currentRow();
    recover_->setEnabled(row >= 0 && !found_[row].damaged);
    discard_->setEnabled(row >= 0);
}

void RecoverDialog::discardSelected()
{
    const int row = list_->currentRow();
    if (row < 0) return;
    const JournalInfo& info = found_[row];
    if (!confirmDiscard(this, discardQuestion(info))) return;
    // found_ is erased before the row is taken: takeItem moves the current row, and the
    // currentRowChanged it emits runs selectionChanged, which indexes found_ by the new row.
    removeJournal(root_, info.id);
    found_.erase(found_.begin() + row);
    delete list_->takeItem(row);
    // Discarding the last journal closes the dialog as Later does, with nothing chosen.
    if (found_.empty()) reject();
    selectionChanged();
    // Return goes on to Recover, never to a second Discard.
    if (recover_->isEnabled())
        recover_->setFocus();
    else
        list_->setFocus();
}

} // namespace rv::ui
