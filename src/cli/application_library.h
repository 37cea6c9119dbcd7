// The application library: the windows and the subcommands that make or decode pictures, with Qt
// Gui and Qt Widgets. The program loads it from its own installation, never from a folder or a
// variable that someone else chooses, only when the command line asks for more than Qt Core.
#pragma once

#include <QStringList>

extern "C" {
// The library's entry: the window, or any command line. Returns the exit status.
int rotavue_application_main(int argc, char* argv[]);
// The release it was built for: the program and the library must be of the same build.
extern const char rotavue_application_version[];
}

namespace rv::cli {

// Loads the application library and runs its entry on argc and argv. A library that is missing or
// of another release is said on standard error (exit status 1).
int runApplication(int argc, char* argv[]);

// rotavue info's files from the first that the program does not describe itself, described by the
// application library.
int describeInApplication(const QStringList& files, bool json);

} // namespace rv::cli
