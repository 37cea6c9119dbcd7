// rotavue info for the files that the program does not describe itself: IFF pictures, and bitmaps
// that need the image decoder.
#include "cli/info.h"
#include "cli/output.h"
#include "commands/commands.h"
#include "importing/cycle_import.h"

#include <QJsonArray>
#include <algorithm>

namespace rv::cli {

namespace {

// An ILBM or PBM: its size, planes and cycle ranges. Returns the exit status.
int describeIff(const QString& path, bool json)
{
    IffPicture picture;
    try {
        picture = ReadIffFile(path);
    } catch (const FileFailure& e) {
        printFailure(path, failureText(e), json);
        return kFileFailed;
    }
    const QString format = picture.chunky ? QStringLiteral("PBM") : QStringLiteral("ILBM");
    if (json) {
        QJsonArray cycles;
        for (const CycleRange& r : picture.cycles)
            cycles.append(QJsonObject{{QStringLiteral("low"), r.low},
                                      {QStringLiteral("high"), r.high},
                                      {QStringLiteral("rate"), r.rate},
                                      {QStringLiteral("reverse"), r.reverse},
                                      {QStringLiteral("active"), r.active}});
        printJson({{QStringLiteral("file"), path},
                   {QStringLiteral("width"), picture.width},
                   {QStringLiteral("height"), picture.height},
                   {QStringLiteral("format"), format},
                   {QStringLiteral("planes"), picture.planes},
                   {QStringLiteral("cycles"), cycles}});
        return kSuccess;
    }
    QStringList ranges;
    for (std::size_t i = 0; i < picture.cycles.size(); ++i)
        ranges << QStringLiteral("%1: %2").arg(i + 1).arg(describeCycleRange(picture.cycles[i]));
    // One pass of arg(): a "%1" in the file's name stays as it is.
    printOut(QStringLiteral("%1: %2x%3, %4, %5, %6%7\n")
                 .arg(path, QString::number(picture.width), QString::number(picture.height), format,
                      counted(picture.planes, "plane", "planes"), cycleRangeCount(ranges.size()),
                      ranges.isEmpty() ? QString() : QStringLiteral("; ") + ranges.join(QStringLiteral("; "))));
    return kSuccess;
}

} // namespace

int describeFiles(const QStringList& files, bool json)
{
    int status = kSuccess;
    for (const QString& path : files) {
        try {
            refuseFolder(path);
            if (isIffFile(path)) {
                status = std::max(status, describeIff(path, json));
                continue;
            }
            printDescription(path, ReadBitmapFile(path), json);
        } catch (const FileFailure& e) {
            printFailure(path, failureText(e), json);
            status = kFileFailed;
        }
    }
    return status;
}

int infoCommand(const QStringList& args)
{
    return runInfo(args, describeFiles);
}

} // namespace rv::cli
