/*
 * Shows the import form seeded with options; only on acceptance are options replaced by the form's
 * choices and true returned.
 */
#include "import_options.h"

#include "rotavue_import.h"

namespace rv {

bool WindowDialogs::importOptions(QWidget* parent, const ImportSource& source, int spinCount, ImportOptions& options)
{
    TImportForm dialog(parent, source, spinCount);
    dialog.setOptions(options);
    if (dialog.exec() != QDialog::Accepted) return false;
    options = dialog.options();
    return true;
}

} // namespace rv
