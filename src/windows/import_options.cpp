// The default dialogs' Import picture step: the import dialog is a window of its own, so it lives
// with the windows, and the controls and dialogs below them never include a window.
#include "rotavue_import.h"
#include "ui/dialogs.h"

namespace rv::ui {

bool Dialogs::importOptions(QWidget* parent, const ImportSource& source, int spinCount, ImportOptions& options)
{
    TImportForm dialog(parent, source, spinCount);
    dialog.setOptions(options);
    if (dialog.exec() != QDialog::Accepted) return false;
    options = dialog.options();
    return true;
}

} // namespace rv::ui
