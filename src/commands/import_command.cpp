/*
 * Runs rotavue import. The options are checked into ImportOptions, and the output is checked
 * before the input is read. The picture is then read and its chosen cycle range, if any, is
 * checked. The quantized result is adopted into a Document and saved as a spin bitmap. Usage
 * errors return kUsageError through usageError; a FileFailure while reading or importing is
 * reported under IN, one while saving under OUT, and both return kFileFailed.
 */
#include "commands/import_command.h"

#include "cli/output.h"
#include "document/saving.h"
#include "importing/cycle_import.h"

namespace rv::cli {

int importCommand(const QStringList& args)
{
    const QString name = QStringLiteral("rotavue import");
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Fits the picture IN (any format) to 320x200, reduces it to K colors and writes OUT.bmp: "
                       "a 320x400 spin bitmap of the 320x200 picture, with room in its palette for the spin colors."));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("The spin bitmap to write."), QStringLiteral("OUT.bmp"));
    const QCommandLineOption colors(QStringLiteral("colors"), QStringLiteral("Picture colors, 2 to 256 (224)."),
                                    QStringLiteral("K"));
    const QCommandLineOption fit(QStringLiteral("fit"),
                                 QStringLiteral("The whole picture on a black border (default)."));
    const QCommandLineOption fill(QStringLiteral("fill"), QStringLiteral("Fill the frame, the middle cropped."));
    const QCommandLineOption stretch(QStringLiteral("stretch"), QStringLiteral("Stretch to the frame."));
    const QCommandLineOption dither(QStringLiteral("dither"), QStringLiteral("Dither (default)."));
    const QCommandLineOption noDither(QStringLiteral("no-dither"), QStringLiteral("Do not dither."));
    const QCommandLineOption range(QStringLiteral("range"),
                                   QStringLiteral("Of an ILBM or PBM: its Kth cycle range becomes the spin colors "
                                                  "(default: the longest of 2 to 32 colors; 0: none)."),
                                   QStringLiteral("K"));
    parser.addOptions({output, colors, fit, fill, stretch, dither, noDither, range});
    parser.addPositionalArgument(QStringLiteral("IN"), QStringLiteral("The picture to import."));
    if (const int status = parseCommand(parser, QStringLiteral("import"), args); status >= 0) return status;

    const QStringList inputs = parser.positionalArguments();
    if (inputs.size() != 1) return usageError(name, QStringLiteral("give exactly one picture IN."));
    if (const int status = requireOutputName(QStringLiteral("import"), parser.value(output), QStringLiteral("OUT.bmp"));
        status >= 0)
        return status;
    // Judged on the name alone, before any file is touched.
    if (!hasBmpExtension(parser.value(output)))
        return usageError(name, QStringLiteral("OUT must end in .bmp: the import writes spin bitmaps only."));
    if (int(parser.isSet(fit)) + int(parser.isSet(fill)) + int(parser.isSet(stretch)) > 1)
        return usageError(name, QStringLiteral("--fit, --fill and --stretch exclude each other."));
    if (parser.isSet(dither) && parser.isSet(noDither))
        return usageError(name, QStringLiteral("--dither and --no-dither exclude each other."));

    ImportOptions options;
    if (parser.isSet(colors)) {
        bool number = false;
        options.colors = parser.value(colors).toInt(&number);
        if (!number || options.colors < kMinImportColors || options.colors > 256)
            return usageError(name, QStringLiteral("--colors takes a number from %1 to 256.").arg(kMinImportColors));
    }
    if (parser.isSet(range)) {
        bool number = false;
        const int k = parser.value(range).toInt(&number);
        if (!number || k < 0) return usageError(name, QStringLiteral("--range takes a number from 0."));
        // The user counts ranges from 1, the code from 0: --range 3 becomes 2, and 0 becomes
        // kNoCycleRange.
        options.cycleRange = k == 0 ? kNoCycleRange : k - 1;
    }
    if (parser.isSet(fill)) options.fit = ImportFit::Fill;
    if (parser.isSet(stretch)) options.fit = ImportFit::Stretch;
    options.dither = !parser.isSet(noDither);

    const QString in = inputs.front();
    const QString out = parser.value(output);
    // Checked before the input is read, so a missing output folder or an OUT that is IN fails
    // before any work.
    if (const int status = checkOutput(out, {in}); status >= 0) return status;
    Document doc;
    Feedback quiet;
    try {
        // A folder is refused as such before ReadImportSource judges its name.
        refuseFolder(in);
        const ImportSource source = ReadImportSource(in);
        const int k = options.cycleRange;
        // chosen stays null for any negative k, for a picture without cycling and for a K past the
        // last range, e.g. --range 5 on a picture of 4 ranges gives k = 4 and no range.
        const CycleRange* chosen = k >= 0 && source.cycling && k < int(source.cycling->cycles.size())
                                       ? &source.cycling->cycles[std::size_t(k)]
                                       : nullptr;
        // An active range with rate 0 gets its own message, ahead of the general check below.
        if (chosen && chosen->active && chosen->rate == 0)
            throw RejectedFile(QStringLiteral("Cycle range %1 is not spinning: its rate is 0").arg(k + 1));
        // Any explicit K that is missing or fails isSpinnableRange is refused, the message giving
        // K as the user wrote it (k + 1).
        if (k >= 0 && (!chosen || !isSpinnableRange(*chosen)))
            throw RejectedFile(QStringLiteral("Has no cycle range %1 that is active and of 2 to 32 colors").arg(k + 1));
        const QuantizedPicture result = ImportResult(source, options);
        // A note from the import is only a warning: the picture is still adopted and saved.
        if (!result.note.isEmpty()) reportWarning(in, result.note);
        AdoptImportedPicture(doc, result, in, quiet);
    } catch (const FileFailure& e) {
        reportFailure(in, failureText(e));
        return kFileFailed;
    }
    try {
        // A failure here is blamed on OUT, the input having been read already.
        SavePicture(doc, out, quiet);
    } catch (const FileFailure& e) {
        reportFailure(out, failureText(e));
        return kFileFailed;
    }
    return kSuccess;
}

} // namespace rv::cli
