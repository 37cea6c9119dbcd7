// The subcommands that need more than Qt Core: the pictures they make or decode go through Qt Gui.
// The program loads them with the application library (see cli/command_line.h for how they are called).
#pragma once

#include "cli/command_line.h"
#include "document/document.h"

#include <QCommandLineOption>
#include <QStringList>
#include <span>

namespace rv::cli {

// The subcommands the application library runs: every one, info among them for the files that
// the program itself does not describe.
std::span<const CommandRunner> applicationCommands();

// rotavue info [--json] FILE...: every file, the IFF pictures and the bitmaps for the image decoder too.
int infoCommand(const QStringList& args);
// The same for files alone; returns the worst exit status.
int describeFiles(const QStringList& files, bool json);
// rotavue export FILE -o OUT.gif|.webp|.mp4|.webm|.lbm|.iff|.json [--scale N] [--smooth K] [--seconds S]
int exportCommand(const QStringList& args);
// rotavue frames FILE -o DIR [--scale 1..4] [--smooth K]
int framesCommand(const QStringList& args);
// --smooth K of export and frames, and its value: 1 to 8, or 0 for anything else (a usage error
// that says kSmoothUsage).
QCommandLineOption smoothOption();
int smoothValue(const QString& value);
inline const QString kSmoothUsage = QStringLiteral("--smooth must be a whole number from 1 to 8.");
// rotavue recover --list [--json] | rotavue recover ID -o OUT.bmp
int recoverCommand(const QStringList& args);

// Reads the bitmap at path into doc as the window opens it and returns an empty text. On failure
// reports it and returns its text, doc as it was.
QString loadDocument(Document& doc, const QString& path);

} // namespace rv::cli
