// rotavue export: one cycle of the spinning as an animated GIF.
#include "cli/commands.h"
#include "cli/output.h"
#include "exporting/animation_gif.h"

namespace rv::cli {

int exportCommand(const QStringList& args)
{
    const QString name = QStringLiteral("rotavue export");
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes one cycle of the spinning colors of FILE as an animated GIF "
                       "that loops forever, 120 ms a frame."));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("The GIF to write."), QStringLiteral("OUT.gif"));
    // The scale is compared as text, so only exactly "1" or "2" passes; "01" or "2.0" is refused.
    const QCommandLineOption scale(QStringLiteral("scale"), QStringLiteral("1, or 2 to double every pixel."),
                                   QStringLiteral("N"), QStringLiteral("1"));
    parser.addOptions({output, scale});
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The bitmap."));
    // A status of 0 or more means parsing ended the command, through help or an error, and it
    // becomes the exit status.
    if (const int status = parseCommand(parser, QStringLiteral("export"), args); status >= 0) return status;
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1) return usageError(name, QStringLiteral("give exactly one FILE."));
    if (const int status = requireOutputName(QStringLiteral("export"), parser.value(output), QStringLiteral("OUT.gif"));
        status >= 0)
        return status;
    const QString factor = parser.value(scale);
    if (factor != QLatin1String("1") && factor != QLatin1String("2"))
        return usageError(name, QStringLiteral("--scale must be 1 or 2."));

    // The output is checked before the bitmap is loaded, with the same status convention.
    if (const int status = checkOutput(parser.value(output), files); status >= 0) return status;
    Document doc;
    // A non-empty result from loading is a failure, and the command stops with kFileFailed.
    if (!loadDocument(doc, files.front()).isEmpty()) return kFileFailed;
    try {
        ExportSpinAnimation(doc, parser.value(output), factor.toInt());
        // A still animation is still written; the message is reported, but the exit status stays
        // kSuccess.
        if (SpinAnimationIsStill(doc)) reportFailure(files.front(), kNothingMovesMessage);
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
