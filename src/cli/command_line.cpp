/*
 * Decides whether a command line is for the subcommands rather than the window, and runs it. Help
 * and version go through QCommandLineParser, a subcommand goes through the runner of the same
 * name, and an unknown word gets a suggestion of the nearest subcommand name. The table here lists
 * every subcommand, while the runners passed in may cover only some of them; a named subcommand
 * without a runner is a usage error. runnersAnswer applies the same word rules beforehand, so a
 * caller can check whether its runners are enough.
 */
#include "cli/command_line.h"

#include "cli/output.h"

#include "document/file_access.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace rv::cli {

namespace {

// The order here is the order of the help listing; names are matched exactly and case-sensitively.
constexpr Subcommand kSubcommands[] = {
    {"info", "Describe bitmaps: size, spin colors and spin pixels, or why they cannot be opened."},
    {"export", "Write the spinning colors as an animated GIF, an ILBM or the cycling player's JSON."},
    {"frames", "Write one cycle of the spinning colors as numbered PNG pictures."},
    {"import", "Turn any picture into a 320x400 spin bitmap of the 320x200 picture."},
    {"recover", "List the unsaved work of editor windows that ended without saving it, or write one as a bitmap."},
};

const Subcommand* findSubcommand(const QString& name)
{
    for (const Subcommand& s : kSubcommands)
        if (name == QLatin1String(s.name)) return &s;
    return nullptr;
}

const CommandRunner* findRunner(std::span<const CommandRunner> runners, const QString& name)
{
    for (const CommandRunner& r : runners)
        if (name == QLatin1String(r.name)) return &r;
    return nullptr;
}

// Edits (insert, delete, replace, swap two neighbours) that turn a into b.
int editDistance(const QString& a, const QString& b)
{
    // d[i][j] holds the edits between the first i characters of a and the first j of b; the first
    // row and column are i + j, since only insertions or deletions are possible there.
    std::vector<std::vector<int>> d(std::size_t(a.size()) + 1, std::vector<int>(std::size_t(b.size()) + 1));
    for (std::size_t i = 0; i < d.size(); ++i)
        for (std::size_t j = 0; j < d[i].size(); ++j) {
            if (i == 0 || j == 0) {
                d[i][j] = int(i + j);
                continue;
            }
            const bool same = a[qsizetype(i - 1)] == b[qsizetype(j - 1)];
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (same ? 0 : 1)});
            // A swap of two neighbouring characters counts as one edit, so "ifno" is 1 away from
            // "info" rather than 2.
            if (i > 1 && j > 1 && a[qsizetype(i - 1)] == b[qsizetype(j - 2)] &&
                a[qsizetype(i - 2)] == b[qsizetype(j - 1)])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d.back().back();
}

// A word that can only be meant as a command: letters, digits and dashes, no extension, no folder.
bool looksLikeCommand(const char* word)
{
    // The first character must be a letter, so an empty word fails here; underscores are accepted
    // as well as dashes.
    if (!std::isalpha(static_cast<unsigned char>(*word))) return false;
    for (; *word; ++word)
        if (!std::isalnum(static_cast<unsigned char>(*word)) && *word != '-' && *word != '_') return false;
    return true;
}

int unknownCommand(const QString& word)
{
    QString text = QStringLiteral("unknown command '%1'").arg(word);
    QString nearest;
    // Only distances 0 to 2 are suggested, and ties go to the earlier table entry because the
    // comparison is strict.
    int best = 3; // further than two edits is no longer a typing slip
    for (const Subcommand& s : kSubcommands)
        if (const int d = editDistance(word.toLower(), QLatin1String(s.name)); d < best && d < word.size()) {
            best = d;
            nearest = QLatin1String(s.name);
        }
    if (!nearest.isEmpty()) text += QStringLiteral(" (did you mean '%1'?)").arg(nearest);
    return usageError(QStringLiteral("rotavue"), text);
}

QString programHelp(const QCommandLineParser& parser)
{
    QString text = QStringLiteral("Usage: rotavue [FILE.bmp]\n"
                                  "       rotavue COMMAND [options] ARGS...\n\n"
                                  "Without a command, opens FILE.bmp (or nothing) in the editor window.\n"
                                  "A command runs without a window and needs no display.\n\nCommands:\n");
    for (const Subcommand& s : kSubcommands)
        text += QStringLiteral("  %1%2\n").arg(QLatin1String(s.name), -8).arg(QLatin1String(s.summary));
    text += QStringLiteral("\n'rotavue help COMMAND' or 'rotavue COMMAND --help' describes a command.\n\n");
    const QString options = parser.helpText();
    // Only the parser's options section is kept, because the program's own usage lines come first.
    text += options.mid(options.indexOf(QStringLiteral("Options:")));
    return text;
}

// The subcommand the words name: COMMAND in "COMMAND ..." and in "help COMMAND", else none.
const Subcommand* namedSubcommand(const QStringList& args)
{
    // Only "help COMMAND" with exactly three words names a subcommand; "help" alone or with more
    // words names none.
    if (args.value(1) == QLatin1String("help")) return args.size() == 3 ? findSubcommand(args[2]) : nullptr;
    return findSubcommand(args.value(1));
}

} // namespace

std::span<const Subcommand> subcommands()
{
    return kSubcommands;
}

bool wantsCommandLine(int argc, char* argv[])
{
    // Without any argument, the window opens.
    if (argc < 2) return false;
    // Qt's own options for the window (-style, -platform, ...) take one dash.
    const char* first = argv[1];
    // Other one-dash words are left to Qt as window options.
    if (std::strncmp(first, "--", 2) == 0 || std::strcmp(first, "-h") == 0 || std::strcmp(first, "-v") == 0)
        return true;
    if (std::strcmp(first, "help") == 0 || findSubcommand(QString::fromLocal8Bit(first)) != nullptr) return true;
    // A mistyped command, rather than a picture to open: told so, instead of an empty window.
    struct stat st {};
    // A word that looks like a command but names an existing file is opened as a picture; stat
    // fails when no such file exists.
    return looksLikeCommand(first) && ::stat(first, &st) != 0;
}

bool runnersAnswer(int argc, char* argv[], std::span<const CommandRunner> runners)
{
    if (!wantsCommandLine(argc, argv)) return false;
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const Subcommand* command = namedSubcommand(args);
    // Without a named subcommand, runCommandLine answers on its own (help, version or an unknown
    // word), so no runner is needed.
    return command == nullptr || findRunner(runners, QLatin1String(command->name)) != nullptr;
}

int runCommandLine(int argc, char* argv[], std::span<const CommandRunner> runners)
{
    std::optional<QCoreApplication> app;
    // An application is created only when none exists; the optional destroys it when this function
    // returns.
    if (!QCoreApplication::instance()) app.emplace(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("rotavue"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ROTAVUE_VERSION));
    // The words as given: a file name that is not UTF-8 keeps its bytes.
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << fileNameFromLocal(QByteArray(argv[i]));
    if (args.value(1) == QLatin1String("help") && args.size() > 2) {
        // "help COMMAND" is "COMMAND --help"; only an option after "help" is the program's own.
        if (args.size() > 3) return usageError(QStringLiteral("rotavue"), QStringLiteral("help takes one COMMAND."));
        // A word starting with a dash after "help" is left for the program's own parser below.
        if (!args[2].startsWith(QLatin1Char('-'))) {
            if (!findSubcommand(args[2])) return unknownCommand(args[2]);
            // The subcommand's own parser then prints its help.
            args = QStringList{args[0], args[2], QStringLiteral("--help")};
        }
    }
    if (const Subcommand* command = namedSubcommand(args)) {
        if (const CommandRunner* runner = findRunner(runners, QLatin1String(command->name)))
            return runner->run(args.mid(2));
        return usageError(QStringLiteral("rotavue"), QStringLiteral("'%1' cannot run here").arg(args.value(1)));
    }
    // "help" alone becomes the program's help.
    if (args.value(1) == QLatin1String("help")) args[1] = QStringLiteral("--help");
    if (!args.value(1).startsWith(QLatin1Char('-'))) return unknownCommand(args.value(1));

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    // Unknown options end as a usage error carrying the parser's text.
    if (!parser.parse(args)) return usageError(QStringLiteral("rotavue"), parser.errorText());
    if (parser.isSet(QStringLiteral("version"))) {
        printOut(QStringLiteral("rotavue %1\n").arg(QCoreApplication::applicationVersion()));
        return 0;
    }
    // Any other accepted option, such as --help or -h, prints the program's help and succeeds.
    printOut(programHelp(parser));
    return 0;
}

} // namespace rv::cli
