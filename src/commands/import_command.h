// rotavue import IN -o OUT.bmp [--colors K] [--fit|--fill|--stretch] [--dither|--no-dither] [--range K]
#pragma once

#include <QStringList>

namespace rv::cli {

// Imports the picture IN as the picture editor's Import does and saves it as the spin bitmap OUT.
// args: the arguments after "import". Errors go to stderr as "rotavue: FILE: text". Returns 0 on
// success, 1 when a file could not be read or written (nothing is written then), 2 on a usage error.
// Needs only a QCoreApplication.
int importCommand(const QStringList& args);

} // namespace rv::cli
