// rotavue info: one line (or one JSON object) a file.
#include "cli/info.h"
#include "cli/output.h"

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <optional>

namespace rv::cli {

namespace {

// #rrggbb
QString htmlColor(ColorValue c)
{
    // The code takes the low byte as red and bits 16 to 23 as blue, and swapping them gives
    // 0xRRGGBB, e.g. 0x00332211 becomes 0x112233, "#112233"; width 6 with '0' pads 0xFF to
    // "#0000ff".
    const ColorValue rgb = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0'));
}

// What both outputs need of one bitmap, worked out once by describe; colors stays empty and
// spinPixels 0 for an ordinary picture.
struct Description {
    int height = 0;
    bool spinBitmap = false;
    QStringList colors;
    int spinPixels = 0;
};

// The spin colours are the last N palette entries, and the spin pixels those of index 256 - N or more.
Description describe(const BitmapFile& file)
{
    Description d;
    d.height = file.sourceHeight;
    // Example: with n = 32 the colours are palette entries 224 to 255, and every pixel of index
    // 224 or more counts as a spin pixel.
    const int n = file.spinColorCount();
    d.spinBitmap = n > 0;
    if (!d.spinBitmap) return d;
    for (int k = 0; k < n; ++k)
        d.colors << htmlColor(file.palette[std::size_t(256 - n + k)]);
    d.spinPixels =
        int(std::count_if(file.pixels.begin(), file.pixels.end(), [n](std::uint8_t v) { return v >= 256 - n; }));
    return d;
}

QString line(const QString& path, const Description& d)
{
    // One pass of arg(): a "%1" in the file's name stays as it is.
    QString text = QStringLiteral("%1: %2x%3, ").arg(path, QString::number(kPictureWidth), QString::number(d.height));
    // The width is always kPictureWidth; only the height comes from the file.
    if (!d.spinBitmap) return text + QStringLiteral("ordinary picture\n");
    // counted picks singular or plural, e.g. "spin bitmap, 1 spin color, #ff0000, 12 spin pixels".
    return text + QStringLiteral("spin bitmap, %1 %2, %3\n")
                      .arg(counted(d.colors.size(), "spin color", "spin colors"), d.colors.join(QLatin1Char(' ')),
                           counted(d.spinPixels, "spin pixel", "spin pixels"));
}

QJsonObject object(const QString& path, const Description& d)
{
    // These four keys are in every object; the spin keys follow only for a spin bitmap, so a
    // reader tests spinBitmap before reading them.
    QJsonObject o{{QStringLiteral("file"), path},
                  {QStringLiteral("width"), kPictureWidth},
                  {QStringLiteral("height"), d.height},
                  {QStringLiteral("spinBitmap"), d.spinBitmap}};
    if (d.spinBitmap) {
        o.insert(QStringLiteral("spinColorCount"), int(d.colors.size()));
        o.insert(QStringLiteral("spinColors"), QJsonArray::fromStringList(d.colors));
        o.insert(QStringLiteral("spinPixels"), d.spinPixels);
    }
    return o;
}

} // namespace

void printJson(const QJsonObject& o)
{
    // Compact output puts the whole object on one line, giving one JSON object per line.
    printOut(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) + '\n');
}

void printDescription(const QString& path, const BitmapFile& file, bool json)
{
    const Description d = describe(file);
    if (json)
        printJson(object(path, d));
    else
        printOut(line(path, d));
}

void printFailure(const QString& path, const QString& text, bool json)
{
    // The failure always goes to standard error; with --json a {"file","error"} object also goes
    // to standard output, so the stream keeps one object per file.
    reportFailure(path, text);
    if (json) printJson({{QStringLiteral("file"), path}, {QStringLiteral("error"), text}});
}

int runInfo(const QStringList& args, DescribeOthers others)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Describes each bitmap on one line: its size, whether it is a spin "
                                                    "bitmap, its spin colors and the number of spin pixels; of an "
                                                    "ILBM or PBM its size, planes and cycle ranges."));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("One JSON object a file instead."));
    parser.addOption(json);
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Bitmaps to describe."),
                                 QStringLiteral("FILE..."));
    // parseCommand returns -1 to go on; a status of 0 after --help or 2 after a bad option ends
    // the command.
    if (const int status = parseCommand(parser, QStringLiteral("info"), args); status >= 0) return status;
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty()) return usageError(QStringLiteral("rotavue info"), QStringLiteral("no file given."));

    for (qsizetype i = 0; i < files.size(); ++i) {
        // From the first file the byte rules cannot read, the rest go to others in one call whose
        // status becomes the result, so the files keep their order and none is described twice.
        const std::optional<BitmapFile> file = ReadPlainBitmapFile(files[i]);
        if (!file) return others(files.mid(i), parser.isSet(json));
        printDescription(files[i], *file, parser.isSet(json));
    }
    // Reached only when every file was read as a plain bitmap and described.
    return kSuccess;
}

} // namespace rv::cli
