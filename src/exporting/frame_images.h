// The frames of one spin cycle as separate pictures, for tools that take a numbered image sequence.
#pragma once

#include "document/document.h"
#include "document/saving.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace rv {

// "frame-00.png", "frame-01.png", ... for frame of a sequence of count frames: three digits
// ("frame-000.png") when it has more than 100, so that the names sort in the frames' order.
QString SpinFrameFileName(int frame, int count = 0);

// The picture as frame `frame` of the cycle shows it when each step has smooth sub-frames (at
// phase `frame` when smooth is 1), as a PNG of 24-bit colour, every pixel repeated scale times
// (1 to 4) across and down.
QByteArray SpinFramePng(const Document& doc, int frame, int scale = 1, int smooth = 1);

// Called before each step ReplaceFrameFiles takes on the file system (writing a frame beside its
// name, making the folder for the old frames, moving an old frame, renaming a new one into place);
// 0 lets the step run, an errno makes it fail so. Tests make each step fail in turn with it.
using FileStepFault = std::function<int()>;

// Puts the frames (files in folder) in place of the sequence there: the regular files of folder
// named in replaced (an earlier sequence, whatever its length) go, the frames come. All or
// nothing: the new frames are written beside their names, the old ones moved into a folder of
// their own in folder, and only when every new frame is in place are the old ones deleted; a
// failure at any step puts everything back, sets failedPath to the name it concerns and throws
// FileFailure, the folder as it was.
void ReplaceFrameFiles(const QString& folder, const std::vector<OutputFile>& frames, const QStringList& replaced,
                       QString& failedPath, const FileStepFault& fault = {});

} // namespace rv
