// The program run without a window: `rotavue SUBCOMMAND ARGS...`, `rotavue --help`, `rotavue --version`.
// This part needs Qt Core alone: the program answers the help, the version, a mistyped command and
// `info` itself, and loads the application library (application_library.h) for the rest.
#pragma once

#include <QStringList>
#include <span>

namespace rv::cli {

struct Subcommand {
    const char* name;
    const char* summary;
};

// Every subcommand, in the order `rotavue --help` lists them.
std::span<const Subcommand> subcommands();

// How a program runs the subcommands it has. args: the words after the subcommand's name. Returns the
// exit status: 0 done, 1 a file failed, 2 a usage error.
struct CommandRunner {
    const char* name;
    int (*run)(const QStringList& args);
};

// True when the first argument names a subcommand, is "help" or an option of two dashes (--help,
// --version), -h or -v, or is a word that names no file and can only be meant as a command (reported
// as unknown): the program then runs on the command line, without a display.
bool wantsCommandLine(int argc, char* argv[]);

// True when the command line wants nothing that runners lacks: the help, the version, a mistyped
// command, or a subcommand that one of runners runs.
bool runnersAnswer(int argc, char* argv[], std::span<const CommandRunner> runners);

// Runs the command line under the QCoreApplication there is, or one of its own (no GUI, no platform
// plugin), and returns the exit status. A subcommand runs through its runner.
int runCommandLine(int argc, char* argv[], std::span<const CommandRunner> runners);

} // namespace rv::cli
