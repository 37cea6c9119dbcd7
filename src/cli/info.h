// rotavue info: the bitmaps that the byte rules read are described by the program itself; the
// application library describes the other files with the same words.
#pragma once

#include "document/spin_bitmap.h"

#include <QJsonObject>
#include <QStringList>

namespace rv::cli {

// Describes the first file that the byte rules do not read (an IFF picture, a bitmap for the image
// decoder, a file that cannot be read) and every file after it; returns the worst exit status.
using DescribeOthers = int (*)(const QStringList& files, bool json);

// rotavue info [--json] FILE...: the files in order, from the first that the byte rules do not
// read on by others.
int runInfo(const QStringList& args, DescribeOthers others);

// One bitmap's line, or its JSON object, on standard output.
void printDescription(const QString& path, const BitmapFile& file, bool json);
// A file that could not be described: on standard error, and with json as {"file", "error"} too.
void printFailure(const QString& path, const QString& text, bool json);
// One object on a line of its own.
void printJson(const QJsonObject& object);

} // namespace rv::cli
