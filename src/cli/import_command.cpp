/*
 * Runs the import subcommand. It parses IN, -o OUT.bmp and the fit, dither and colour options into
 * ImportOptions, reads and quantizes the picture into a Document, then saves it. Every usage
 * problem goes through usageError and returns 2. A FileFailure while reading or adopting the
 * picture is reported under IN, and one while saving is reported under OUT; both return 1, and
 * success returns 0.
 */
#include "cli/import_command.h"

#include "document/errors.h"
#include "document/saving.h"
#include "importing/import_picture.h"

#include <QCommandLineParser>
#include <cstdio>

namespace rv::cli {

namespace {

const char* const kUsage =
    "usage: rotavue import IN -o OUT.bmp [--colors K] [--fit|--fill|--stretch] [--dither|--no-dither]";

void report(const QString& text)
{
    std::fprintf(stderr, "rotavue: %s\n", text.toLocal8Bit().constData());
}

// Prefixes "import: ", so the line reads "rotavue: import: text", then prints the usage line; the
// 2 it returns keeps a usage error apart from the 1 of a file failure.
int usageError(const QString& text)
{
    report(QStringLiteral("import: ") + text);
    std::fprintf(stderr, "%s\n", kUsage);
    return 2;
}

} // namespace

int importCommand(const QStringList& args)
{
    QCommandLineParser parser;
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("The spin bitmap to write."), QStringLiteral("OUT.bmp"));
    const QCommandLineOption colors(QStringLiteral("colors"), QStringLiteral("Picture colours, 2 to 256 (224)."),
                                    QStringLiteral("K"));
    const QCommandLineOption fit(QStringLiteral("fit"),
                                 QStringLiteral("The whole picture on a black border (default)."));
    const QCommandLineOption fill(QStringLiteral("fill"), QStringLiteral("Fill the frame, the middle cropped."));
    const QCommandLineOption stretch(QStringLiteral("stretch"), QStringLiteral("Stretch to the frame."));
    const QCommandLineOption dither(QStringLiteral("dither"), QStringLiteral("Dither (default)."));
    const QCommandLineOption noDither(QStringLiteral("no-dither"), QStringLiteral("Do not dither."));
    parser.addOptions({output, colors, fit, fill, stretch, dither, noDither});
    parser.addPositionalArgument(QStringLiteral("IN"), QStringLiteral("The picture to import."));
    // The parser takes its first word as the program's name, so "rotavue import" goes before args;
    // without it the first real argument would be swallowed as that name.
    if (!parser.parse(QStringList{QStringLiteral("rotavue import")} + args)) return usageError(parser.errorText());

    const QStringList inputs = parser.positionalArguments();
    if (inputs.size() != 1) return usageError(QStringLiteral("name one picture to import"));
    if (!parser.isSet(output) || parser.value(output).isEmpty())
        return usageError(QStringLiteral("-o OUT.bmp is missing"));
    // Counting the set flags refuses any two of the three, e.g. --fit with --stretch gives 2; none
    // set leaves the fit ImportOptions starts with.
    if (int(parser.isSet(fit)) + int(parser.isSet(fill)) + int(parser.isSet(stretch)) > 1)
        return usageError(QStringLiteral("--fit, --fill and --stretch exclude each other"));
    if (parser.isSet(dither) && parser.isSet(noDither))
        return usageError(QStringLiteral("--dither and --no-dither exclude each other"));

    ImportOptions options;
    if (parser.isSet(colors)) {
        bool number = false;
        // toInt fails on text such as "12a" and leaves number false; the range check then keeps K
        // from kMinImportColors to 256.
        options.colors = parser.value(colors).toInt(&number);
        if (!number || options.colors < kMinImportColors || options.colors > 256)
            return usageError(QStringLiteral("--colors takes a number from 2 to 256"));
    }
    if (parser.isSet(fill)) options.fit = ImportFit::Fill;
    if (parser.isSet(stretch)) options.fit = ImportFit::Stretch;
    // Dithering is on unless --no-dither is given, so --dither alone changes nothing and only
    // takes part in the exclusion check above.
    options.dither = !parser.isSet(noDither);

    const QString in = inputs.front();
    const QString out = parser.value(output);
    Document doc;
    Feedback silent;
    try {
        // Reading, quantizing and adopting share one try, so a failure in any of them is reported
        // under the input's name.
        AdoptImportedPicture(doc, ImportResult(ReadImportSource(in), options), in, silent);
    } catch (const FileFailure& e) {
        report(in + QStringLiteral(": ") + e.text());
        return 1;
    }
    try {
        // A failure here names OUT instead, so a bad input and an unwritable output read
        // differently.
        SavePicture(doc, QString(), out, silent);
    } catch (const FileFailure& e) {
        report(out + QStringLiteral(": ") + e.text());
        return 1;
    }
    return 0;
}

} // namespace rv::cli
