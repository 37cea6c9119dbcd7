// Leaves in a recovery folder the journal a window that crashed after a few edits leaves, so that
// bench/startup/measure --leftover-journal can time the start that offers it back.
//
//     leftover_journal RECOVERY_FOLDER [STEPS]
#include "support/journal_files.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: leftover_journal RECOVERY_FOLDER [STEPS]\n");
        return 2;
    }
    const int steps = args.size() > 1 ? args.at(1).toInt() : 5;
    rv::test::JournalledWindow window(args.first());
    for (int i = 0; i < steps; ++i)
        window.edit(i);
    // The window goes without closing its journal, as a crash leaves it.
    return window.journal.folder().isEmpty() ? 1 : 0;
}
