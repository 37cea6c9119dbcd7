// rotavue export: one cycle of the spinning as an animated GIF or WebP, whole cycles of it as an
// MP4 or WebM video, or the picture with its colour cycling as an ILBM or as the cycling player's JSON.
#include "cli/output.h"
#include "commands/commands.h"
#include "exporting/animation_gif.h"
#include "exporting/cycling_export.h"
#include "exporting/smooth_frames.h"

#include <QElapsedTimer>
#include <cmath>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace rv::cli {

namespace {

// The value of --seconds in milliseconds: more than 0 and at most kMaxVideoMs; 0 for anything else.
int lengthOption(const QString& value)
{
    bool ok = false;
    const double seconds = value.toDouble(&ok);
    if (!ok || !std::isfinite(seconds) || seconds <= 0 || seconds * 1000 > kMaxVideoMs) return 0;
    // Rounding can bring a tiny positive length to 0 ms, e.g. 0.0001 s gives lround(0.1) = 0; max
    // keeps it at 1, since 0 means a bad value.
    return std::max(1, int(std::lround(seconds * 1000)));
}

// "rotavue: encoding frame D of T" on standard error when that is a terminal and the export has
// taken half a second, the line wiped when done.
ExportProgress terminalProgress()
{
    // When standard error is a pipe or file, an empty progress is returned and no line is printed.
    if (!::isatty(STDERR_FILENO)) return {};
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    // The timer and the shown flag sit in shared_ptrs so every copy of the callback shares them;
    // each call gets the frames done and the total, and returns true.
    return [started, shown = std::make_shared<bool>(false)](int done, int total) {
        // Nothing is printed before kProgressAfterMs, so a quick export leaves the terminal
        // untouched; the \r rewrites the same line for each frame.
        if (done < total && started->elapsed() >= kProgressAfterMs) {
            std::fprintf(stderr, "\rrotavue: encoding frame %d of %d", done, total);
            *shown = true;
        } else if (done == total && *shown) {
            std::fprintf(stderr, "\r\033[K");
        }
        std::fflush(stderr);
        return true;
    };
}

} // namespace

QCommandLineOption smoothOption()
{
    // The default "1" makes value() return "1" when --smooth is not given, so smoothValue gives 1
    // without an isSet test.
    return QCommandLineOption(QStringLiteral("smooth"),
                              QStringLiteral("1 to 8 (default 1): each 120 ms step as K frames that blend every "
                                             "spin color into the next one."),
                              QStringLiteral("K"), QStringLiteral("1"));
}

int smoothValue(const QString& value)
{
    bool ok = false;
    const int smooth = value.toInt(&ok);
    return ok && smooth >= 1 && smooth <= kMaxSmooth ? smooth : 0;
}

int exportCommand(const QStringList& args)
{
    const QString name = QStringLiteral("rotavue export");
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Writes the spinning colors of FILE in the format OUT's extension names: .gif or .webp, one cycle as "
        "an animated picture that loops forever, 120 ms a step; .mp4 (H.264) or .webm (VP9), whole cycles as "
        "a video of at least --seconds that a looping player repeats seamlessly; .lbm or .iff, an ILBM "
        "picture whose color cycling spins them; .json, the same for the web player of color cycling."));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("The file to write."), QStringLiteral("OUT"));
    const QCommandLineOption scale(QStringLiteral("scale"),
                                   QStringLiteral("Every pixel repeated N times: 1 to 4 (default 1) for GIF and "
                                                  "WebP, 2 or 4 (default 4) for a video."),
                                   QStringLiteral("N"));
    const QCommandLineOption smooth = smoothOption();
    const QCommandLineOption seconds(QStringLiteral("seconds"),
                                     QStringLiteral("A video's shortest length (default 6, at most 600): it holds "
                                                    "whole cycles."),
                                     QStringLiteral("S"));
    parser.addOptions({output, scale, smooth, seconds});
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The bitmap."));
    if (const int status = parseCommand(parser, QStringLiteral("export"), args); status >= 0) return status;
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1) return usageError(name, QStringLiteral("give exactly one FILE."));
    // requireOutputName, checkOutput and the checks after them return -1 to go on, anything else
    // being the exit status.
    if (const int status = requireOutputName(QStringLiteral("export"), parser.value(output), QStringLiteral("OUT.gif"));
        status >= 0)
        return status;
    // The input under another name is refused before its extension is read: "-o a.bmp" names no format.
    if (const int status = checkOutput(parser.value(output), files); status >= 0) return status;
    // The format is chosen by OUT's extension alone.
    const std::optional<AnimationFormat> format = animationFormatOf(parser.value(output));
    if (!format)
        return usageError(name, QStringLiteral("OUT's extension names no format: %1.").arg(animationFormatList()));

    ExportSettings settings;
    const bool video = isVideo(*format);
    // An explicit --scale for a format without frames is refused before its value is judged.
    if (parser.isSet(scale) && !hasFrames(*format))
        return usageError(name, QStringLiteral("--scale applies to GIF, WebP and video only."));
    // Unset, the scale is kDefaultVideoScale for a video and 1 otherwise; allowsScale then judges
    // it against the format, with the video message below.
    settings.scale = parser.isSet(scale) ? scaleOption(parser.value(scale)) : video ? kDefaultVideoScale : 1;
    if (settings.scale == 0) return usageError(name, QStringLiteral("--scale must be 1, 2, 3 or 4."));
    if (!allowsScale(*format, settings.scale))
        return usageError(name, QStringLiteral("--scale must be 2 or 4 for a video. ") + kVideoScaleMessage);
    if (parser.isSet(smooth) && !hasFrames(*format))
        return usageError(name, QStringLiteral("--smooth applies to GIF, WebP and video only: an ILBM or the "
                                               "player's JSON holds the colors, and its viewer spins them."));
    // Read even when unset, the default giving 1; an explicit --smooth for ILBM or JSON has been
    // refused just above.
    settings.smooth = smoothValue(parser.value(smooth));
    if (settings.smooth == 0) return usageError(name, kSmoothUsage);
    if (parser.isSet(seconds) && !video)
        return usageError(name, QStringLiteral("--seconds applies to MP4 and WebM only: a GIF or WebP loops by "
                                               "itself, and an ILBM or the player's JSON has no length."));
    // Left unset, lengthMs keeps the value ExportSettings starts with.
    if (parser.isSet(seconds)) {
        settings.lengthMs = lengthOption(parser.value(seconds));
        if (settings.lengthMs == 0)
            return usageError(name, QStringLiteral("--seconds must be a number of seconds above 0, at most 600."));
    }
    // The timer starts here, after every option has passed, so the delay counts from just before
    // loading and encoding.
    settings.progress = terminalProgress();

    Document doc;
    // loadDocument has already reported the failure; a non-empty text only means stopping with
    // status 1.
    if (!loadDocument(doc, files.front()).isEmpty()) return kFileFailed;
    try {
        ExportAnimation(doc, parser.value(output), *format, settings);
        // The warning comes after the file is written: the output exists, but nothing in it moves.
        if (SpinAnimationIsStill(doc)) reportWarning(files.front(), kNothingMovesMessage);
    } catch (const RejectedFile& e) {
        reportFailure(files.front(), failureText(e));
        return kFileFailed;
    } catch (const FileFailure& e) {
        reportFailure(parser.value(output), failureText(e));
        return kFileFailed;
    }
    return kSuccess;
}

} // namespace rv::cli
