// How every file is reached: inputs opened without waiting and only when they are regular files,
// outputs that may only replace a regular file and never one of the inputs, and file names that keep
// their bytes when those are not UTF-8.
#pragma once

#include "document/errors.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <string>

namespace rv {

inline const QString kOutputIsInputMessage = QStringLiteral("Output is the input file");
inline const QString kNotRegularFileMessage = QStringLiteral("Not a regular file");
inline const QString kIsFolderMessage = QStringLiteral("Is a folder");

// A name as the system holds it, in bytes, and back. Bytes that are not UTF-8 become the code units
// U+DC80..U+DCFF on the way in and the same bytes again on the way out, so that a name read from the
// command line opens the file it names whatever its encoding.
QByteArray localFileName(const QString& path);
QString fileNameFromLocal(const QByteArray& bytes);

// Whether a symbolic link as the last part of a name is followed: the program's own folders are
// never reached through one.
enum class LastLink { Follow, Refuse };

// Opens path for reading without waiting on a FIFO or a device, and returns the descriptor (in
// blocking mode again); the caller closes it. Throws PlatformError: "Is a folder", "Not a regular
// file", or the platform's text ("File not found", ...; a refused link is "Not a regular file").
int openInputFile(const QString& path, LastLink link = LastLink::Follow);
// The same opened into file, which owns the descriptor from then on.
void openInputFile(QFile& file, const QString& path);

// True when both names reach the same existing file (device and inode), whatever their spelling.
bool isSameFile(const QString& a, const QString& b);

// What an output name may stand for: nothing yet, or a regular file that is none of inputs. Throws
// RejectedFile (kOutputIsInputMessage) or PlatformError ("File access denied" for a folder, "Not a
// regular file" for a FIFO, a device or a socket).
void checkOutputFile(const QString& path, const QStringList& inputs = {});

// The folder of the running program as the system found it (/proc/self/exe, links followed), where
// the program's own libraries are looked for; empty when the system does not say.
std::string programFolder();

} // namespace rv
