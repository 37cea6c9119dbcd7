// The dialogs the main window asks unless tests put others in their place: those of src/ui/, and
// the Import picture dialog, which is a window of its own and so lives with the windows.
#pragma once

#include "ui/dialogs.h"

namespace rv {

class WindowDialogs : public ui::Dialogs {
public:
    bool importOptions(QWidget* parent, const ImportSource& source, int spinCount, ImportOptions& options) override;
};

} // namespace rv
