/*
 * Finds the application library in the program's folder, loads it and runs its entry, after
 * checking that it reports the same release as this program. The build-folder name is tried before
 * the installed path, and the first file that exists is used. describeInApplication builds a fresh
 * argument vector for "rotavue info" and runs it through the same loading path.
 */
#include "cli/application_library.h"

#include "cli/output.h"
#include "document/file_access.h"

#include <cstring>
#include <dlfcn.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace rv::cli {

namespace {

// Every failure here is printed with the program's prefix and ends as kFileFailed.
int failed(const std::string& text)
{
    std::fprintf(stderr, "rotavue: %s\n", text.c_str());
    return kFileFailed;
}

} // namespace

int runApplication(int argc, char* argv[])
{
    const std::string folder = programFolder();
    if (folder.empty()) return failed("cannot find the program's own folder");
    // Beside the program in the build folder; installed, where the installation puts it relative to
    // the program's folder.
    std::string path;
    for (const char* relative : {ROTAVUE_APPLICATION_LIBRARY, ROTAVUE_INSTALLED_APPLICATION_LIBRARY}) {
        path = folder + '/' + relative;
        if (::access(path.c_str(), F_OK) == 0) break;
        // Cleared so that an empty path after the loop means neither candidate exists.
        path.clear();
    }
    if (path.empty())
        return failed("the application library " ROTAVUE_APPLICATION_LIBRARY " is missing from " + folder + " and " +
                      folder + "/" ROTAVUE_INSTALLED_APPLICATION_LIBRARY);
    // RTLD_LOCAL keeps the library's symbols from resolving references in later loads; RTLD_LAZY
    // binds functions on their first call.
    void* library = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!library) return failed(::dlerror());
    const auto* version = static_cast<const char*>(::dlsym(library, "rotavue_application_version"));
    const auto entry =
        reinterpret_cast<decltype(&rotavue_application_main)>(::dlsym(library, "rotavue_application_main"));
    // A missing symbol or a different release string refuses the library before its entry runs.
    if (!version || !entry || std::strcmp(version, ROTAVUE_VERSION) != 0)
        return failed(path + " is not the application library of rotavue " ROTAVUE_VERSION);
    return entry(argc, argv);
}

int describeInApplication(const QStringList& files, bool json)
{
    std::vector<QByteArray> words{"rotavue", "info"};
    if (json) words.emplace_back("--json");
    // "--" ends the options, so a file whose name starts with a dash is still taken as a file.
    words.emplace_back("--");
    for (const QString& file : files)
        words.push_back(localFileName(file));
    // These pointers point into the buffers of words, which must outlive the call; the trailing
    // null follows the argv convention and is not counted in argc.
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    return runApplication(int(words.size()), argv.data());
}

} // namespace rv::cli
