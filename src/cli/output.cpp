#include "cli/output.h"

#include "document/loading.h"

#include <cstdio>

namespace rv::cli {

namespace {

void write(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
}

} // namespace

void printOut(const QString& text)
{
    write(stdout, text);
}

QString failureText(const FileFailure& failure)
{
    return dynamic_cast<const PlatformError*>(&failure) ? failure.text() + QLatin1Char('.') : failure.text();
}

void reportFailure(const QString& file, const QString& text)
{
    write(stderr, QStringLiteral("rotavue: %1: %2\n").arg(file, text));
}

int usageError(const QString& command, const QString& text)
{
    write(stderr, QStringLiteral("%1: %2\nTry '%1 --help'.\n").arg(command, text));
    return kUsageError;
}

int parseCommand(QCommandLineParser& parser, const QString& command, const QStringList& args)
{
    const QString name = QStringLiteral("rotavue ") + command;
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    parser.addOption(help);
    if (!parser.parse(QStringList{name} + args)) return usageError(name, parser.errorText());
    if (parser.isSet(help)) {
        // The parser names the program by its path; the command's name reads better.
        QString text = parser.helpText();
        const QString usage = QStringLiteral("Usage: ");
        text.replace(0, text.indexOf(QLatin1Char(' '), text.indexOf(usage) + usage.size()), usage + name);
        printOut(text);
        return kSuccess;
    }
    return -1;
}

int scaleOption(const QString& value)
{
    bool number = false;
    const int scale = value.toInt(&number);
    return number && scale >= 1 && scale <= 4 ? scale : 0;
}

QString loadDocument(Document& doc, const QString& path, int* sourceHeight)
{
    Feedback quiet;
    try {
        BitmapFile file = ReadBitmapFile(path);
        if (sourceHeight) *sourceHeight = file.sourceHeight;
        AdoptBitmapFile(doc, std::move(file), path, quiet);
    } catch (const FileFailure& e) {
        reportFailure(path, failureText(e));
        return failureText(e);
    }
    return {};
}

} // namespace rv::cli
