#include "cli/command_line.h"

#include "cli/commands.h"
#include "cli/import_command.h"
#include "cli/output.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstring>

namespace rv::cli {

namespace {

constexpr Subcommand kSubcommands[] = {
    {"info", "Describe bitmaps: size, spin colors and spin pixels, or why they cannot be opened.", infoCommand},
    {"export", "Write one cycle of the spinning colors as an animated GIF.", exportCommand},
    {"frames", "Write one cycle of the spinning colors as numbered PNG pictures.", framesCommand},
    {"import", "Make a 320x200 bitmap of any picture, with room in its palette for the spin colors.", importCommand},
    {"recover", "List the unsaved work of editor windows that ended without saving it, or write one as a bitmap.",
     recoverCommand},
};

const Subcommand* findSubcommand(const QString& name)
{
    for (const Subcommand& s : kSubcommands)
        if (name == QLatin1String(s.name)) return &s;
    return nullptr;
}

QString programHelp(const QCommandLineParser& parser)
{
    QString text = QStringLiteral("Usage: rotavue [FILE.bmp]\n"
                                  "       rotavue COMMAND [options] ARGS...\n\n"
                                  "Without a command, opens FILE.bmp (or nothing) in the editor window.\n"
                                  "A command runs without a window and needs no display.\n\nCommands:\n");
    for (const Subcommand& s : kSubcommands)
        text += QStringLiteral("  %1%2\n").arg(QLatin1String(s.name), -8).arg(QLatin1String(s.summary));
    text += QStringLiteral("\n'rotavue COMMAND --help' describes a command.\n\n");
    const QString options = parser.helpText();
    text += options.mid(options.indexOf(QStringLiteral("Options:")));
    return text;
}

} // namespace

std::span<const Subcommand> subcommands()
{
    return kSubcommands;
}

bool wantsCommandLine(int argc, char* argv[])
{
    if (argc < 2) return false;
    // Qt's own options for the window (-style, -platform, ...) take one dash.
    const char* first = argv[1];
    if (std::strncmp(first, "--", 2) == 0 || std::strcmp(first, "-h") == 0 || std::strcmp(first, "-v") == 0)
        return true;
    return findSubcommand(QString::fromLocal8Bit(first)) != nullptr;
}

int runCommandLine(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("rotavue"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ROTAVUE_VERSION));
    QStringList args = QCoreApplication::arguments();
    if (const Subcommand* command = findSubcommand(args.value(1))) return command->run(args.mid(2));

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    if (!parser.parse(args)) return usageError(QStringLiteral("rotavue"), parser.errorText());
    if (parser.isSet(QStringLiteral("version"))) {
        printOut(QStringLiteral("rotavue %1\n").arg(QCoreApplication::applicationVersion()));
        return 0;
    }
    printOut(programHelp(parser));
    return 0;
}

} // namespace rv::cli
