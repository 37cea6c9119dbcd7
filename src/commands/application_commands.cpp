/*
 * Pairs the five subcommand names with their functions in a static array, so the returned span
 * stays valid.
 */
#include "commands/commands.h"
#include "commands/import_command.h"

namespace rv::cli {

std::span<const CommandRunner> applicationCommands()
{
    static constexpr CommandRunner kRunners[] = {
        {"info", infoCommand},     {"export", exportCommand},   {"frames", framesCommand},
        {"import", importCommand}, {"recover", recoverCommand},
    };
    return kRunners;
}

} // namespace rv::cli
