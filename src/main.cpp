// Program start. The program itself needs Qt Core alone: it answers the help, the version, a
// mistyped command and `info` on the bitmaps the byte rules read, and loads the application library
// for the window and everything else.
#include "cli/application_library.h"
#include "cli/command_line.h"
#include "cli/info.h"

namespace {

int info(const QStringList& args)
{
    return rv::cli::runInfo(args, rv::cli::describeInApplication);
}

constexpr rv::cli::CommandRunner kRunners[] = {{"info", info}};

} // namespace

int main(int argc, char* argv[])
{
    if (rv::cli::runnersAnswer(argc, argv, kRunners)) return rv::cli::runCommandLine(argc, argv, kRunners);
    return rv::cli::runApplication(argc, argv);
}
