// rotavue export: one cycle of the spinning as an animated GIF, or the picture with its colour
// cycling as an ILBM or as the cycling player's JSON.
#include "cli/output.h"
#include "commands/commands.h"
#include "exporting/animation_gif.h"
#include "exporting/cycling_export.h"

namespace rv::cli {

int exportCommand(const QStringList& args)
{
    const QString name = QStringLiteral("rotavue export");
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes the spinning colors of FILE in the format OUT's extension names: .gif, one "
                       "cycle as an animated GIF that loops forever, 120 ms a frame; .lbm or .iff, an ILBM "
                       "picture whose color cycling spins them; .json, the same for the web player of "
                       "color cycling."));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("The file to write."), QStringLiteral("OUT"));
    const QCommandLineOption scale(QStringLiteral("scale"),
                                   QStringLiteral("1 to 4: every pixel of the GIF repeated N times."),
                                   QStringLiteral("N"), QStringLiteral("1"));
    parser.addOptions({output, scale});
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The bitmap."));
    if (const int status = parseCommand(parser, QStringLiteral("export"), args); status >= 0) return status;
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1) return usageError(name, QStringLiteral("give exactly one FILE."));
    if (const int status = requireOutputName(QStringLiteral("export"), parser.value(output), QStringLiteral("OUT.gif"));
        status >= 0)
        return status;
    // The input under another name is refused before its extension is read: "-o a.bmp" names no format.
    if (const int status = checkOutput(parser.value(output), files); status >= 0) return status;
    const std::optional<AnimationFormat> format = animationFormatOf(parser.value(output));
    if (!format)
        return usageError(name, QStringLiteral("OUT's extension names no format: %1.").arg(animationFormatList()));
    const int factor = scaleOption(parser.value(scale));
    if (factor == 0) return usageError(name, QStringLiteral("--scale must be 1, 2, 3 or 4."));

    Document doc;
    if (!loadDocument(doc, files.front()).isEmpty()) return kFileFailed;
    try {
        ExportAnimation(doc, parser.value(output), *format, factor);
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
