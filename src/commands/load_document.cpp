/*
 * Loads path into doc without feedback, refusing folders; a failure is reported and its text
 * returned, success returns an empty string.
 */
#include "cli/output.h"
#include "commands/commands.h"
#include "document/loading.h"

namespace rv::cli {

QString loadDocument(Document& doc, const QString& path)
{
    Feedback quiet;
    try {
        refuseFolder(path);
        LoadPicture(doc, path, quiet);
    } catch (const FileFailure& e) {
        reportFailure(path, failureText(e));
        return failureText(e);
    }
    return {};
}

} // namespace rv::cli
