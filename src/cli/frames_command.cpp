// rotavue frames: one cycle of the spinning as numbered PNG pictures.
#include "cli/commands.h"
#include "cli/output.h"
#include "document/saving.h"
#include "exporting/frame_images.h"

#include <QDir>
#include <QFile>
#include <vector>

namespace rv::cli {

int framesCommand(const QStringList& args)
{
    const QString name = QStringLiteral("rotavue frames");
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes the N frames of one cycle of the spinning colors of FILE "
                                                    "as DIR/frame-00.png, DIR/frame-01.png, ... (DIR is created when "
                                                    "missing)."));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("The folder to write to."), QStringLiteral("DIR"));
    const QCommandLineOption scale(QStringLiteral("scale"), QStringLiteral("1 to 4: every pixel repeated N times."),
                                   QStringLiteral("N"), QStringLiteral("1"));
    parser.addOptions({output, scale});
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The bitmap."));
    if (const int status = parseCommand(parser, QStringLiteral("frames"), args); status >= 0) return status;
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1) return usageError(name, QStringLiteral("give exactly one FILE."));
    if (!parser.isSet(output)) return usageError(name, QStringLiteral("no output folder given (-o DIR)."));
    // A result of 0 means the text is not one of the scales 1 to 4.
    const int factor = scaleOption(parser.value(scale));
    if (factor == 0) return usageError(name, QStringLiteral("--scale must be 1, 2, 3 or 4."));

    Document doc;
    if (!loadDocument(doc, files.front()).isEmpty()) return kFileFailed;
    // All frames are encoded in memory before the folder is made or any file is written.
    std::vector<QByteArray> pngs;
    // There is one frame per phase, from 0 to spinCount() - 1.
    for (int phase = 0; phase < doc.spinCount(); ++phase)
        pngs.push_back(SpinFramePng(doc, phase, factor));

    // A folder that cannot be made shows as the failure to write its first frame.
    const QDir dir(parser.value(output));
    QDir().mkpath(dir.path());
    for (int phase = 0; phase < int(pngs.size()); ++phase) {
        const QString path = dir.filePath(SpinFrameFileName(phase));
        try {
            // Frames are written in phase order, so a failure at one phase means exactly the
            // earlier phases were written by this call.
            WriteFileSafely(path, pngs[phase]);
        } catch (const FileFailure& e) {
            reportFailure(path, failureText(e));
            // No partial sequence: the frames this call wrote are removed again.
            for (int written = 0; written < phase; ++written)
                QFile::remove(dir.filePath(SpinFrameFileName(written)));
            return kFileFailed;
        }
    }
    // Success is reached only after every frame has been written.
    return kSuccess;
}

} // namespace rv::cli
