// rotavue info: one line (or one JSON object) a file.
#include "cli/commands.h"
#include "cli/output.h"
#include "importing/cycle_import.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace rv::cli {

namespace {

// #rrggbb
QString htmlColor(ColorValue c)
{
    const ColorValue rgb = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0'));
}

struct Description {
    int height = 0;
    bool spinBitmap = false;
    QStringList colors;
    int spinPixels = 0;
};

Description describe(const Document& doc, int sourceHeight)
{
    Description d;
    d.height = sourceHeight;
    d.spinBitmap = doc.HasSpinInfo;
    if (!d.spinBitmap) return d;
    for (int k = 0; k < doc.spinCount(); ++k)
        d.colors << htmlColor(doc.spinColor(k));
    d.spinPixels = doc.SpinAreaLayer->countWhite();
    return d;
}

QString line(const QString& path, const Description& d)
{
    QString text = QStringLiteral("%1: %2x%3, ").arg(path).arg(kPictureWidth).arg(d.height);
    if (!d.spinBitmap) return text + QStringLiteral("ordinary picture\n");
    return text + QStringLiteral("spin bitmap, %1 spin colors %2, %3 spin pixels\n")
                      .arg(d.colors.size())
                      .arg(d.colors.join(QLatin1Char(' ')))
                      .arg(d.spinPixels);
}

QJsonObject object(const QString& path, const Description& d)
{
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

void printJson(const QJsonObject& o)
{
    printOut(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) + '\n');
}

// An ILBM or PBM: its size, planes and cycle ranges. Returns the exit status.
int describeIff(const QString& path, bool json)
{
    IffPicture picture;
    try {
        picture = ReadIffFile(path);
    } catch (const FileFailure& e) {
        reportFailure(path, failureText(e));
        if (json) printJson({{QStringLiteral("file"), path}, {QStringLiteral("error"), failureText(e)}});
        return kFileFailed;
    }
    const QString format = picture.chunky ? QStringLiteral("PBM") : QStringLiteral("ILBM");
    if (json) {
        QJsonArray cycles;
        for (const CycleRange& r : picture.cycles)
            cycles.append(QJsonObject{{QStringLiteral("low"), r.low},
                                      {QStringLiteral("high"), r.high},
                                      {QStringLiteral("rate"), r.rate},
                                      {QStringLiteral("reverse"), r.reverse},
                                      {QStringLiteral("active"), r.active}});
        printJson({{QStringLiteral("file"), path},
                   {QStringLiteral("width"), picture.width},
                   {QStringLiteral("height"), picture.height},
                   {QStringLiteral("format"), format},
                   {QStringLiteral("planes"), picture.planes},
                   {QStringLiteral("cycles"), cycles}});
        return kSuccess;
    }
    QStringList ranges;
    for (std::size_t i = 0; i < picture.cycles.size(); ++i)
        ranges << QStringLiteral("%1: %2").arg(i + 1).arg(describeCycleRange(picture.cycles[i]));
    printOut(QStringLiteral("%1: %2x%3, %4, %5 planes, %6 cycle ranges%7\n")
                 .arg(path)
                 .arg(picture.width)
                 .arg(picture.height)
                 .arg(format)
                 .arg(picture.planes)
                 .arg(ranges.size())
                 .arg(ranges.isEmpty() ? QString() : QStringLiteral("; ") + ranges.join(QStringLiteral("; "))));
    return kSuccess;
}

} // namespace

int infoCommand(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Describes each bitmap on one line: its size, whether it is a spin "
                                                    "bitmap, its spin colors and the number of spin pixels; of an "
                                                    "ILBM or PBM its size, planes and cycle ranges."));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("One JSON object a file instead."));
    parser.addOption(json);
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Bitmaps to describe."),
                                 QStringLiteral("FILE..."));
    if (const int status = parseCommand(parser, QStringLiteral("info"), args); status >= 0) return status;
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty()) return usageError(QStringLiteral("rotavue info"), QStringLiteral("no file given."));

    int status = kSuccess;
    for (const QString& path : files) {
        if (isIffFile(path)) {
            status = std::max(status, describeIff(path, parser.isSet(json)));
            continue;
        }
        Document doc;
        int height = 0;
        if (const QString failure = loadDocument(doc, path, &height); !failure.isEmpty()) {
            if (parser.isSet(json)) printJson({{QStringLiteral("file"), path}, {QStringLiteral("error"), failure}});
            status = kFileFailed;
            continue;
        }
        const Description d = describe(doc, height);
        if (parser.isSet(json))
            printJson(object(path, d));
        else
            printOut(line(path, d));
    }
    return status;
}

} // namespace rv::cli
