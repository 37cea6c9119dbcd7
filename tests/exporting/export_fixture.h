// Spin bitmaps for the export tests, the programs they run, and what Pillow decodes of a GIF.
#pragma once

#include "animation/spinning.h"
#include "document/loading.h"
#include "support/temp_files.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <functional>
#include <vector>

namespace rv::test {

struct ProcessRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs program to its end with env as its whole environment, in workingDirectory when given;
// childSetup, when given, runs in the child process before the program starts.
inline ProcessRun runProgram(const QString& program, const QStringList& args, const QProcessEnvironment& env,
                             const QString& workingDirectory = QString(), const std::function<void()>& childSetup = {})
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(workingDirectory);
    if (childSetup) process.setChildProcessModifier(childSetup);
    process.start(program, args);
    ProcessRun run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// The environment of a terminal without any display: no DISPLAY, no WAYLAND_DISPLAY, and a Qt
// platform that does not exist, so that creating a GUI application would abort.
inline QProcessEnvironment headlessEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform"));
    return env;
}

struct DecodedGif {
    int frames = 0;
    int width = 0;
    int height = 0;
    QJsonValue loop;
    std::vector<int> durations;
    std::vector<QRect> boxes;   // the rectangle each frame's image covers
    std::vector<QImage> images; // RGB888
};

// The GIF at path as Pillow decodes it; false (with the reason) when no Python with Pillow is found.
inline bool decodeWithPillow(const QString& path, DecodedGif& gif, QString& missing)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The system's Python first: a Python of the user's own may lack the system's packages.
    for (const QString& python : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        const ProcessRun run = runProgram(python, {QStringLiteral(GIF_FRAMES_SCRIPT), path}, env);
        if (run.exitCode != 0) {
            missing = QString::fromUtf8(run.err).trimmed();
            continue;
        }
        const qsizetype end = run.out.indexOf('\n');
        const QJsonObject header = QJsonDocument::fromJson(run.out.left(end)).object();
        gif.frames = header[QStringLiteral("frames")].toInt();
        gif.width = header[QStringLiteral("width")].toInt();
        gif.height = header[QStringLiteral("height")].toInt();
        gif.loop = header[QStringLiteral("loop")];
        for (const QJsonValue d : header[QStringLiteral("durations")].toArray())
            gif.durations.push_back(d.toInt());
        for (const QJsonValue b : header[QStringLiteral("boxes")].toArray()) {
            const QJsonArray box = b.toArray();
            gif.boxes.push_back(
                QRect(QPoint(box[0].toInt(), box[1].toInt()), QPoint(box[2].toInt() - 1, box[3].toInt() - 1)));
        }
        const qsizetype frameBytes = qsizetype(gif.width) * gif.height * 3;
        if (run.out.size() != end + 1 + frameBytes * gif.frames) {
            missing = QStringLiteral("unexpected output of the decoding script");
            return false;
        }
        for (int f = 0; f < gif.frames; ++f) {
            QImage image(gif.width, gif.height, QImage::Format_RGB888);
            const char* src = run.out.constData() + end + 1 + f * frameBytes;
            for (int y = 0; y < gif.height; ++y)
                std::memcpy(image.scanLine(y), src + qsizetype(y) * gif.width * 3, std::size_t(gif.width) * 3);
            gif.images.push_back(image);
        }
        return true;
    }
    if (missing.isEmpty()) missing = QStringLiteral("no python3 found");
    return false;
}

// The first place where image (scale times the picture's size) differs from the animation's view at
// phase; empty when it shows exactly that view.
inline QString firstDifference(const QImage& image, const Document& doc, int phase, int scale)
{
    LayerBitmap view;
    ComposeSpinView(doc, phase, view);
    if (image.size() != QSize(kPictureWidth * scale, kPictureHeight * scale)) return QStringLiteral("wrong size");
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb got = image.pixel(x, y) & 0xFFFFFF;
            const ColorValue c = view.pixel(x / scale, y / scale);
            const QRgb want = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
            if (got != want)
                return QStringLiteral("pixel (%1, %2): %3 instead of %4")
                    .arg(x)
                    .arg(y)
                    .arg(got, 6, 16)
                    .arg(want, 6, 16);
        }
    return {};
}

// A spin bitmap of n colours whose spin pixels are where area says, in colour layer (x / 7 + y) mod n;
// the other pixels use the first `ordinary` palette entries (all the others by default).
inline QByteArray spinPicture(int n, const std::function<bool(int, int)>& area, int ordinary = 0)
{
    const int entries = ordinary > 0 ? ordinary : 256 - n;
    return makeSpinBmp(n, 200, [&](int x, int y) {
        return area(x, y) ? std::uint8_t(256 - n + (x / 7 + y) % n) : std::uint8_t((3 * x + y) % entries);
    });
}

inline Document loadDocument(const QString& path)
{
    Document doc;
    Feedback quiet;
    LoadPicture(doc, path, quiet);
    return doc;
}

} // namespace rv::test
