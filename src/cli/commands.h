// The subcommands of the command line (see command_line.h for how they are called).
#pragma once

#include <QStringList>

namespace rv::cli {

// rotavue info [--json] FILE...
int infoCommand(const QStringList& args);
// rotavue export FILE -o OUT.gif|.lbm|.iff|.json [--scale 1..4]
int exportCommand(const QStringList& args);
// rotavue frames FILE -o DIR [--scale 1..4]
int framesCommand(const QStringList& args);
// rotavue recover --list [--json] | rotavue recover ID -o OUT.bmp
int recoverCommand(const QStringList& args);

} // namespace rv::cli
