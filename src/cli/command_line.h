// The program run without a window: `rotavue SUBCOMMAND ARGS...`, `rotavue --help`, `rotavue --version`.
#pragma once

#include <QStringList>
#include <span>

namespace rv::cli {

struct Subcommand {
    const char* name;
    const char* summary;
    // args: the words after the subcommand's name. Returns the exit status: 0 done, 1 a file failed,
    // 2 a usage error.
    int (*run)(const QStringList& args);
};

// Every subcommand, in the order `rotavue --help` lists them.
std::span<const Subcommand> subcommands();

// True when the first argument names a subcommand, is "help" or an option of two dashes (--help,
// --version), -h or -v, or is a word that names no file and can only be meant as a command (reported
// as unknown): the program then runs on the command line, without a display.
bool wantsCommandLine(int argc, char* argv[]);

// Runs the command line under a QCoreApplication (no GUI, no platform plugin) and returns the exit status.
int runCommandLine(int argc, char* argv[]);

} // namespace rv::cli
