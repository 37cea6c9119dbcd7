/*
 * Shared output and checks of the subcommands. Text goes to standard output or error through
 * write, in the local 8-bit form of the names. Failures, warnings and usage errors each get one
 * fixed shape. The checks report their own refusal and return an exit status, or -1 when the
 * command is to go on, so callers write "if (status >= 0) return status". folderState, built on
 * stat, underlies refuseFolder and checkOutput.
 */
#include "cli/output.h"

#include "document/file_access.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace rv::cli {

namespace {

void write(std::FILE* stream, const QString& text)
{
    // File names as they were given, bytes that are not UTF-8 included.
    const QByteArray bytes = localFileName(text);
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
}

} // namespace

void printOut(const QString& text)
{
    write(stdout, text);
}

QString failureText(const FileFailure& failure)
{
    // Only a PlatformError carries an error number; any other failure keeps its own text, with no
    // full stop added.
    const auto* platform = dynamic_cast<const PlatformError*>(&failure);
    if (!platform) return failure.text();
    const int err = platform->errorNumber();
    if (err == EISDIR) return kIsFolderMessage + QLatin1Char('.');
    // An empty errnoText means the window has no words for that number, so strerror's are used;
    // err 0 falls through to the failure's own text.
    if (err != 0 && errnoText(err).isEmpty()) return QString::fromLocal8Bit(std::strerror(err)) + QLatin1Char('.');
    return failure.text() + QLatin1Char('.');
}

void reportFailure(const QString& file, const QString& text)
{
    write(stderr, QStringLiteral("rotavue: %1: %2\n").arg(file, text));
}

void reportWarning(const QString& file, const QString& text)
{
    write(stderr, QStringLiteral("rotavue: %1: warning: %2\n").arg(file, text));
}

void refuseFolder(const QString& path)
{
    // Only an existing folder throws; a missing path (-1) or another kind of file (1) passes on to
    // be judged later.
    if (folderState(path) == 0) throw PlatformError(kIsFolderMessage, EISDIR);
}

QString counted(qsizetype count, const char* singular, const char* plural)
{
    // Two passes of arg: the first fills %1 with the number and leaves %2 for the noun, e.g.
    // counted(1, "spin color", "spin colors") gives "1 spin color".
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? singular : plural));
}

int folderState(const QString& path)
{
    struct stat st {};
    // stat follows symbolic links, so a link to a folder counts as a folder; any failure of stat,
    // not only a missing name, gives -1.
    if (::stat(localFileName(path).constData(), &st) != 0) return -1;
    return S_ISDIR(st.st_mode) ? 0 : 1;
}

int requireOutputName(const QString& command, const QString& output, const QString& placeholder)
{
    if (!output.isEmpty()) return -1;
    return usageError(QStringLiteral("rotavue ") + command,
                      QStringLiteral("no output given (-o %1).").arg(placeholder));
}

int checkOutput(const QString& output, const QStringList& inputs)
{
    // For a bare name such as "out.bmp" the path is ".", so the working folder is checked too.
    const QString folder = QFileInfo(output).path();
    // found is 0 only for a folder, so -1 reads "Folder not found" and 1 reads "Not a folder".
    if (const int found = folderState(folder); found != 0) {
        reportFailure(
            output,
            (found < 0 ? QStringLiteral("Folder not found: %1") : QStringLiteral("Not a folder: %1")).arg(folder));
        return kFileFailed;
    }
    try {
        checkOutputFile(output, inputs);
    } catch (const FileFailure& e) {
        reportFailure(output, failureText(e));
        return kFileFailed;
    }
    return -1;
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
        // Replaces everything from the start of the help up to the first space after "Usage: "
        // with "Usage: rotavue COMMAND", e.g. "Usage: /usr/bin/rotavue [options]" becomes "Usage:
        // rotavue import [options]".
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
    // toInt refuses "2x" and "1.5"; a number outside 1 to 4 also gives 0, which callers turn into
    // a usage error.
    return number && scale >= 1 && scale <= 4 ? scale : 0;
}

} // namespace rv::cli
