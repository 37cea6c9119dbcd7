// rotavue info: one line (or one JSON object) a file.
#include "cli/commands.h"
#include "cli/output.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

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

} // namespace

int infoCommand(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Describes each bitmap on one line: its size, whether it is a spin "
                                                    "bitmap, its spin colors and the number of spin pixels."));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("One JSON object a file instead."));
    parser.addOption(json);
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Bitmaps to describe."),
                                 QStringLiteral("FILE..."));
    if (const int status = parseCommand(parser, QStringLiteral("info"), args); status >= 0) return status;
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty()) return usageError(QStringLiteral("rotavue info"), QStringLiteral("no file given."));

    int status = kSuccess;
    for (const QString& path : files) {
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
