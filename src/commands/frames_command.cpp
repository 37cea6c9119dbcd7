// rotavue frames: one cycle of the spinning as numbered PNG pictures.
#include "cli/output.h"
#include "commands/commands.h"
#include "document/file_access.h"
#include "document/saving.h"
#include "exporting/animation_gif.h"
#include "exporting/frame_images.h"
#include "exporting/smooth_frames.h"

#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace rv::cli {

namespace {

// The folders mkpath would make for dir, the outermost first.
QStringList missingFolders(const QString& dir)
{
    QStringList missing;
    // Walks up from dir while nothing has the name, prepending each, so for a/b/c with only a
    // existing the list is a/b, then a/b/c.
    for (QString folder = QDir::cleanPath(dir); folderState(folder) < 0;) {
        missing.prepend(folder);
        const QString parent = QFileInfo(folder).path();
        // A root's parent is the root itself; stopping there ends the loop even when the root
        // cannot be stat'ed.
        if (parent == folder) break;
        folder = parent;
    }
    return missing;
}

// The names of every frame a sequence may have in dir, in two digits and in three.
QStringList frameNames(const QDir& dir)
{
    // The most frames any sequence can have, kMaxSpinColors times kMaxSmooth, so frames left by
    // any earlier run are found.
    constexpr int most = kMaxSpinColors * kMaxSmooth;
    QStringList names;
    for (int frame = 0; frame < most; ++frame) {
        names << dir.filePath(SpinFrameFileName(frame, most));
        // Each frame is listed under the name the longest sequence gives it and, below 100, under
        // the one-argument form, so old files of either width are found.
        if (frame < 100) names << dir.filePath(SpinFrameFileName(frame));
    }
    return names;
}

} // namespace

int framesCommand(const QStringList& args)
{
    const QString name = QStringLiteral("rotavue frames");
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Writes the N frames of one cycle of the spinning colors of FILE as DIR/frame-00.png, DIR/frame-01.png, ... "
        "(DIR/frame-000.png, ... for more than 100 frames) "
        "(DIR is created when missing). Frames of an earlier, longer sequence in DIR are removed, so that DIR holds "
        "this sequence only; when a frame cannot be written or put in place, DIR is left as it was."));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("The folder to write to."), QStringLiteral("DIR"));
    const QCommandLineOption scale(QStringLiteral("scale"), QStringLiteral("1 to 4: every pixel repeated N times."),
                                   QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption smooth = smoothOption();
    parser.addOptions({output, scale, smooth});
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The bitmap."));
    if (const int status = parseCommand(parser, QStringLiteral("frames"), args); status >= 0) return status;
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1) return usageError(name, QStringLiteral("give exactly one FILE."));
    const QString folder = parser.value(output);
    if (const int status = requireOutputName(QStringLiteral("frames"), folder, QStringLiteral("DIR")); status >= 0)
        return status;
    // --scale defaults to "1", so an unset option passes as 1.
    const int factor = scaleOption(parser.value(scale));
    if (factor == 0) return usageError(name, QStringLiteral("--scale must be 1, 2, 3 or 4."));
    const int subframes = smoothValue(parser.value(smooth));
    if (subframes == 0) return usageError(name, kSmoothUsage);
    // Only an existing thing that is not a folder is refused here; a missing folder is made later,
    // after every frame is rendered.
    if (folderState(folder) > 0) {
        reportFailure(folder, QStringLiteral("Not a folder: %1").arg(folder));
        return kFileFailed;
    }

    Document doc;
    if (!loadDocument(doc, files.front()).isEmpty()) return kFileFailed;
    const QDir dir(folder);
    std::vector<OutputFile> frames;
    const int count = SmoothFrameCount(doc, subframes);
    // Every frame is made in memory before the folder is touched, and ReplaceFrameFiles then
    // writes them together.
    for (int frame = 0; frame < count; ++frame) {
        const QString path = dir.filePath(SpinFrameFileName(frame, count));
        // Only an existing folder can already hold something under a frame's name, so a missing
        // one needs no check.
        if (folderState(folder) == 0)
            if (const int status = checkOutput(path, files); status >= 0) return status;
        frames.push_back({path, SpinFramePng(doc, frame, factor, subframes)});
    }

    // A folder that cannot be made shows as the failure to write its first frame.
    const QStringList made = missingFolders(folder);
    for (const QString& missing : made)
        ::mkdir(localFileName(missing).constData(), 0777);
    QString failed;
    try {
        // ReplaceFrameFiles fills failed, and the report names that file.
        ReplaceFrameFiles(folder, frames, frameNames(dir), failed);
    } catch (const FileFailure& e) {
        reportFailure(failed, failureText(e));
        // What this run made goes again, the innermost folder first.
        for (auto it = made.crbegin(); it != made.crend(); ++it)
            ::rmdir(localFileName(*it).constData());
        return kFileFailed;
    }
    // Warned only after the frames are in place: they are written, but all alike.
    if (SpinAnimationIsStill(doc)) reportWarning(files.front(), kNothingMovesMessage);
    return kSuccess;
}

} // namespace rv::cli
