// rotavue recover: the unsaved work of editor windows that ended without saving it.
#include "cli/output.h"
#include "commands/commands.h"
#include "document/saving.h"
#include "document/spin_bitmap.h"
#include "recovery/recovery.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace rv::cli {

namespace {

// A damaged journal gets only id, damaged and lastChange; any other gets its name, a file that is
// JSON null when it has no file name, importedFrom only when set, and steps as null when they were
// not counted, so those keys are there either way.
QJsonObject journalObject(const JournalInfo& info)
{
    QJsonObject o{{QStringLiteral("id"), printableJournalId(info.id)}, {QStringLiteral("damaged"), info.damaged}};
    if (info.damaged) {
        o.insert(QStringLiteral("lastChange"), info.lastChange.toString(Qt::ISODate));
        return o;
    }
    o.insert(QStringLiteral("name"), info.title());
    o.insert(QStringLiteral("file"), info.fileName.isEmpty() ? QJsonValue() : QJsonValue(info.fileName));
    if (!info.importedFrom.isEmpty()) o.insert(QStringLiteral("importedFrom"), info.importedFrom);
    o.insert(QStringLiteral("lastChange"), info.lastChange.toString(Qt::ISODate));
    o.insert(QStringLiteral("steps"), info.stepsCounted ? QJsonValue(info.steps) : QJsonValue());
    return o;
}

// One line whatever the names hold: a newline in one is written \x0a.
QString journalLine(const JournalInfo& info)
{
    const QString id = printableJournalId(info.id);
    // A damaged journal shows only its id, since it has no title or steps to print.
    if (info.damaged) return QStringLiteral("%1  damaged\n").arg(id);
    // The title goes through printableJournalId too, so it is escaped as the id is; the single
    // arg() call with several strings leaves a "%1" inside the title as it is.
    return QStringLiteral("%1  %2  %3  %4\n")
        .arg(id, printableJournalId(info.title()), info.lastChange.toString(Qt::ISODate), info.stepsText());
}

} // namespace

int recoverCommand(const QStringList& args)
{
    const QString name = QStringLiteral("rotavue recover");
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Lists the unsaved work of editor windows that ended without saving it, or writes one "
                       "of them as a bitmap as Save would, leaving it to be recovered in the editor."));
    const QCommandLineOption list(QStringLiteral("list"), QStringLiteral("List the work that can be recovered."));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("With --list: one JSON object a line."));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("The bitmap to write."), QStringLiteral("OUT.bmp"));
    parser.addOptions({list, json, output});
    parser.addPositionalArgument(QStringLiteral("ID"), QStringLiteral("The work to write, as --list names it."));
    // A status of 0 or more from parsing ends the command at once with that status; a negative one
    // means go on.
    if (const int status = parseCommand(parser, QStringLiteral("recover"), args); status >= 0) return status;
    const QStringList ids = parser.positionalArguments();
    const QString root = recoveryFolder();

    if (parser.isSet(list)) {
        // --list is a mode of its own, so an ID or an output name beside it is a usage error
        // (status 2).
        if (!ids.isEmpty() || parser.isSet(output))
            return usageError(name, QStringLiteral("--list takes no ID and no --output."));
        // One line per journal: with --json each a compact JSON object and a newline, so the
        // output reads one object a line.
        for (const JournalInfo& info : listRecoverable(root))
            printOut(parser.isSet(json)
                         ? QString::fromUtf8(QJsonDocument(journalObject(info)).toJson(QJsonDocument::Compact)) +
                               QLatin1Char('\n')
                         : journalLine(info));
        return kSuccess;
    }
    // Without --list exactly one ID is needed; none or several is a usage error.
    if (ids.size() != 1) return usageError(name, QStringLiteral("give --list, or one ID and --output."));
    if (const int status =
            requireOutputName(QStringLiteral("recover"), parser.value(output), QStringLiteral("OUT.bmp"));
        status >= 0)
        return status;
    // The journals, their locks and their folders are never written over, whatever name reaches them.
    if (isInsideRecoveryFolder(parser.value(output), root)) {
        // This is a file failure (status 1) rather than a usage error, and it is checked before
        // the extension, so a .bmp name inside the folder is refused as well.
        reportFailure(parser.value(output), QStringLiteral("Output is inside the recovery folder"));
        return kFileFailed;
    }
    // Any other output name is a usage error, before anything is read or written.
    if (!hasBmpExtension(parser.value(output)))
        return usageError(name, QStringLiteral("OUT must end in .bmp: recover writes spin bitmaps only."));
    if (const int status = checkOutput(parser.value(output), {}); status >= 0) return status;
    // The ID as --list printed it is turned back into the journal's own id; an empty result covers
    // each case the message below names.
    std::optional<ClaimedJournal> claimed = claimJournal(root, journalIdFromPrintable(ids.front()));
    if (!claimed) {
        reportFailure(ids.front(), QStringLiteral("no such work to recover, or it is damaged or open in the editor"));
        return kFileFailed;
    }
    // The journal stays as it is, for the editor to recover.
    Document& doc = claimed->work.doc;
    // Nothing reads this Feedback afterwards: the save's messages are dropped, and only a thrown
    // FileFailure ends it as a failure.
    Feedback quiet;
    try {
        // The work is saved from claimed->work.doc while claimed is still in scope.
        SavePicture(doc, parser.value(output), quiet);
    } catch (const FileFailure& e) {
        // The failure is reported under the output's name, and the command ends with status 1.
        reportFailure(parser.value(output), failureText(e));
        return kFileFailed;
    }
    return kSuccess;
}

} // namespace rv::cli
