// What the subcommands share: their output and their errors.
#pragma once

#include "document/errors.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

namespace rv::cli {

// Exit statuses.
constexpr int kSuccess = 0;
constexpr int kFileFailed = 1;
constexpr int kUsageError = 2;

void printOut(const QString& text);

// The failure's text on the command line: the window's text, but for a failure of the system the
// system's own words where the window has no words of its own ("Input/output error" rather than
// "I/O error 5") and "Is a folder" for a folder; a platform error is followed by a full stop.
QString failureText(const FileFailure& failure);
// "rotavue: FILE: text" on standard error.
void reportFailure(const QString& file, const QString& text);
// "rotavue: FILE: warning: text" on standard error: something the user may want to know about work
// that was done all the same.
void reportWarning(const QString& file, const QString& text);

// Throws PlatformError "Is a folder" when path names a folder, so that a folder is refused as such
// before its name is judged (its extension, the format it names).
void refuseFolder(const QString& path);

// "1 thing", "2 things": count and the noun, singular or plural.
QString counted(qsizetype count, const char* singular, const char* plural);
// "rotavue COMMAND: text" and a pointer to the help on standard error; returns kUsageError.
int usageError(const QString& command, const QString& text);

// Parses args (the words after the subcommand) with parser, which holds the command's options and
// positional arguments; adds --help. Returns -1 when the command is to run, else the exit status
// (kSuccess after printing the help, kUsageError after reporting a usage error).
int parseCommand(QCommandLineParser& parser, const QString& command, const QStringList& args);

// The value of -o: a usage error when it is empty (reported; returns kUsageError), else -1.
int requireOutputName(const QString& command, const QString& output, const QString& placeholder);

// 0 when path is a folder, -1 when nothing has that name, 1 when something else has it.
int folderState(const QString& path);

// The output file, checked before anything is read or written: its folder exists, nothing or a
// regular file has its name, and it is none of inputs (compared as files, not as names). Reports a
// refusal and returns kFileFailed, else -1.
int checkOutput(const QString& output, const QStringList& inputs);

// The value of --scale: 1 to 4, 0 for anything else.
int scaleOption(const QString& value);

} // namespace rv::cli
