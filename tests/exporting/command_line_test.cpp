/*
 * Runs the built program as a child process with a headless environment and checks its commands:
 * info, export, frames, import, recover and help. Each test first makes its inputs in the
 * fixture's temporary folder, then runs the program and compares exit codes, the whole or the
 * start of standard output and standard error, and the files written or left untouched. Exit
 * status 0 means success, 1 means a file could not be read or written, and 2 means the command
 * line itself was refused. Written bytes are compared with what the in-process encoders make from
 * the same Document, loaded with loadDocument.
 */
#include "document/history.h"
#include "document/loading.h"
#include "document/saving.h"
#include "export_fixture.h"
#include "exporting/animation_gif.h"
#include "exporting/cycling_export.h"
#include "exporting/frame_images.h"
#include "recovery/journal.h"
#include "support/iff_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace rv;
using namespace rv::test;

namespace {

bool corner(int x, int y)
{
    // The spin area handed to spinPicture: x from 300 and y from 185 in the 320x200 picture, a
    // 20x15 block of 300 pixels, which is the spinPixels count InfoJsonGivesOneObjectAFile
    // expects.
    return x >= 300 && y >= 185;
}

// The program run as from a terminal without any display.
class CommandLine : public TempFilesTest {
protected:
    ProcessRun rotavue(const QStringList& args, const QString& workingDirectory = QString())
    {
        // Passes workingDirectory on unchanged; the tests that use relative file names give
        // dir.path().
        return runProgram(QStringLiteral(ROTAVUE_PROGRAM), args, headlessEnvironment(), workingDirectory);
    }
    // The program with its data folder (the recovery journals) in dataHome.
    ProcessRun rotavueWithData(const QStringList& args, const QString& dataHome)
    {
        QProcessEnvironment env = headlessEnvironment();
        // The recovery journals live under XDG_DATA_HOME, so pointing it at dataHome lets a test
        // plant journals and keeps the run away from the user's own.
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        return runProgram(QStringLiteral(ROTAVUE_PROGRAM), args, env);
    }
    // A shell command line in the test's folder, "$0" the program: for names a QStringList cannot
    // carry and for limits a shell sets.
    ProcessRun shell(const QString& script)
    {
        // With sh -c, the first argument after the script becomes $0, so the script runs the
        // program as "$0"; the working folder is dir.path(), so names in the script are relative
        // to the test's folder.
        return runProgram(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script, QStringLiteral(ROTAVUE_PROGRAM)},
                          headlessEnvironment(), dir.path());
    }
    QString fifo(const QString& name)
    {
        // The pipe is made in the test's folder; a failed mkfifo is only an EXPECT failure, and
        // the path is returned either way.
        const QString path = dir.filePath(name);
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        return path;
    }
    QString link(const QString& name, const QString& target)
    {
        const QString path = dir.filePath(name);
        // The target need not exist: a link to its own name gives a loop, and a link to /dev/zero
        // gives a device.
        EXPECT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()), 0);
        return path;
    }
    // A Unix socket's name: opening it fails with ENXIO.
    QString socketFile(const QString& name)
    {
        // Binding a socket creates its file; closing the descriptor afterwards leaves the name on
        // disk, which is all the tests need.
        const QString path = dir.filePath(name);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray local = QFile::encodeName(path);
        // sun_path must hold the name and its terminating zero; the zero-initialised address
        // supplies the terminator, since memcpy copies at most sizeof sun_path - 1 bytes.
        EXPECT_LT(std::size_t(local.size()), sizeof address.sun_path);
        std::memcpy(address.sun_path, local.constData(),
                    std::min(std::size_t(local.size()), sizeof address.sun_path - 1));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
        return path;
    }
    // Eight spin colours whose spin area is the corner block, in a file named spin.bmp; several
    // tests check results for exactly these values.
    QString spinFile() { return put(QStringLiteral("spin.bmp"), spinPicture(8, corner)); }
    // Without QDir::Hidden or QDir::System, hidden names and special files such as pipes and
    // sockets are not listed, only plain files and folders.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }
};

TEST_F(CommandLine, InfoDescribesEachFileOnALineAndTheRefusalsOnStandardError)
{
    // Column 0 and column 2 of the spin block take palette entry 254 and column 1 entry 255; every
    // other pixel is entry 7.
    const QString spin =
        put(QStringLiteral("tall.bmp"),
            makeSpinBmp(2, 400, [](int x, int y) { return std::uint8_t(x < 3 && y < 100 ? 254 + x % 2 : 7); }));
    BmpLayout plain;
    const QString ordinary = put(QStringLiteral("plain.bmp"), makeBmp(plain));
    // The first 500 bytes of a valid bitmap, so the file is cut short.
    const QString damaged = put(QStringLiteral("damaged.bmp"), makeBmp(plain).left(500));
    const QString text = put(QStringLiteral("notes.txt"), QByteArray("hello"));
    // Never created, so it reaches the program as a name that does not exist.
    const QString missing = dir.filePath(QStringLiteral("missing.bmp"));

    const ProcessRun good = rotavue({QStringLiteral("info"), spin, ordinary});
    EXPECT_EQ(good.exitCode, 0) << good.err.toStdString();
    // The file's 400 rows are halved to 200: rows 0..99 of the file hold the spin pixels, 50 rows of 3.
    // Spin colours: palette entries 254 and 255 of the test palette.
    EXPECT_EQ(good.out.toStdString(),
              (spin + ": 320x400, spin bitmap, 2 spin colors #fe01f2 #ff00f9, 150 spin pixels\n" + ordinary +
               ": 320x200, ordinary picture\n")
                  .toStdString());
    EXPECT_TRUE(good.err.isEmpty());

    // One failure among the files makes the exit status 1, yet the good file is still described;
    // each refusal goes to standard error in argument order.
    const ProcessRun bad = rotavue({QStringLiteral("info"), damaged, spin, text, missing});
    EXPECT_EQ(bad.exitCode, 1);
    // Only one newline appears on standard output, so the failing files add nothing there.
    EXPECT_EQ(QString::fromUtf8(bad.out).count(QLatin1Char('\n')), 1) << "only the good file on standard output";
    EXPECT_EQ(bad.err.toStdString(),
              ("rotavue: " + damaged + ": Bitmap image is not valid.\nrotavue: " + text +
               ": Input file extension must be .BMP\nrotavue: " + missing + ": File not found.\n")
                  .toStdString());
}

TEST_F(CommandLine, InfoJsonGivesOneObjectAFile)
{
    const QString spin = spinFile();
    const QString missing = dir.filePath(QStringLiteral("missing.bmp"));
    // The missing file makes the exit status 1 but still gives an object, with only file and error
    // keys.
    const ProcessRun run = rotavue({QStringLiteral("info"), QStringLiteral("--json"), spin, missing});
    EXPECT_EQ(run.exitCode, 1);
    // One JSON object per line, in argument order.
    const QList<QByteArray> lines = run.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2) << run.out.toStdString();
    const QJsonObject first = QJsonDocument::fromJson(lines[0]).object();
    EXPECT_EQ(first[QStringLiteral("file")], spin);
    EXPECT_EQ(first[QStringLiteral("height")], 200);
    EXPECT_EQ(first[QStringLiteral("spinBitmap")], true);
    EXPECT_EQ(first[QStringLiteral("spinColorCount")], 8);
    EXPECT_EQ(first[QStringLiteral("spinColors")].toArray().size(), 8);
    // The 20x15 corner block of spinFile's picture.
    EXPECT_EQ(first[QStringLiteral("spinPixels")], 20 * 15);
    EXPECT_EQ(
        QJsonDocument::fromJson(lines[1]).object(),
        (QJsonObject{{QStringLiteral("file"), missing}, {QStringLiteral("error"), QStringLiteral("File not found.")}}));
}

// The program answers info on plain bitmaps, the help, the version and a mistyped command itself,
// with Qt Core alone; for the rest it loads the application library and Qt Gui with it. The encoders'
// libraries only an export to WebP (librotavue-webp.so) or video (librotavue-video.so, and FFmpeg's
// libraries with it) loads: not info, not a GIF, and so not the window, whose application library
// does not need them (libwebp itself may come with Qt's WebP image plugin, which the image decoder
// loads). The dynamic loader's own account (LD_DEBUG=files) names every library it maps, loaded at
// the start or later.
TEST_F(CommandLine, InfoHelpAndVersionLoadNoGuiLibrary)
{
    const QString spin = spinFile();
    BmpLayout layout;
    const QString plain = put(QStringLiteral("plain.bmp"), makeBmp(layout));
    const QString rle = put(QStringLiteral("rle.bmp"), makeRle8Bmp(layout));
    const QString lbm =
        put(QStringLiteral("art.lbm"), makeIff(cyclingLayout(32, 8, [](int x, int) { return std::uint8_t(x); }, {})));
    // Which encoder library a case expects to see loaded: none, the WebP one, or the video one
    // with libavcodec.
    enum class Codecs { None, Webp, Video };
    struct Case {
        QStringList args;
        bool gui;                     // the application library (and Qt Gui) loaded
        Codecs codecs = Codecs::None; // the encoders' library loaded, and FFmpeg's with the video one
    };
    // The first seven cases are answered by the program itself; the rest need the application
    // library, and the last two also need an encoder library.
    const Case cases[] = {
        {{QStringLiteral("info"), spin, plain}, false},
        {{QStringLiteral("info"), QStringLiteral("--json"), spin}, false},
        {{QStringLiteral("info"), QStringLiteral("--help")}, false},
        {{QStringLiteral("--help")}, false},
        {{QStringLiteral("help")}, false},
        {{QStringLiteral("--version")}, false},
        {{QStringLiteral("exprot")}, false},
        // What needs more: a bitmap for the image decoder, an IFF picture, making a GIF.
        {{QStringLiteral("info"), plain, rle}, true},
        {{QStringLiteral("info"), lbm}, true},
        {{QStringLiteral("export"), spin, QStringLiteral("-o"), dir.filePath(QStringLiteral("spin.gif"))}, true},
        {{QStringLiteral("export"), spin, QStringLiteral("-o"), dir.filePath(QStringLiteral("spin.webp"))},
         true,
         Codecs::Webp},
        {{QStringLiteral("export"), spin, QStringLiteral("-o"), dir.filePath(QStringLiteral("spin.mp4")),
          QStringLiteral("--scale"), QStringLiteral("2"), QStringLiteral("--seconds"), QStringLiteral("0.1")},
         true,
         Codecs::Video},
    };
    QProcessEnvironment env = headlessEnvironment();
    // LD_DEBUG=files makes the glibc dynamic loader name every library it maps on standard error,
    // which the run captures in err.
    env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ProcessRun run = runProgram(QStringLiteral(ROTAVUE_PROGRAM), c.args, env, dir.path());
        EXPECT_NE(run.exitCode, -1);
        // Each library check is an equality, so a case fails when a library loads that should not,
        // and also when one that should is absent.
        EXPECT_EQ(run.err.contains("libQt6Gui.so"), c.gui);
        EXPECT_EQ(run.err.contains("librotavue-app.so"), c.gui);
        EXPECT_EQ(run.err.contains("librotavue-webp.so"), c.codecs == Codecs::Webp);
        // Either the video encoder library or libavcodec in the loader's account counts as the
        // video libraries having loaded.
        EXPECT_EQ(run.err.contains("librotavue-video.so") || run.err.contains("libavcodec.so"),
                  c.codecs == Codecs::Video);
    }
}

// The files that the program does not describe itself are described in their place, and the exit
// status is the worst of all.
TEST_F(CommandLine, InfoKeepsTheOrderOfFilesWhateverDescribesThem)
{
    const QString spin = spinFile();
    BmpLayout layout;
    const QString plain = put(QStringLiteral("plain.bmp"), makeBmp(layout));
    const QString rle = put(QStringLiteral("rle.bmp"), makeRle8Bmp(layout));
    const QString missing = dir.filePath(QStringLiteral("missing.bmp"));
    // The spin line is only a prefix here: the colours and pixel count that follow are checked
    // elsewhere.
    const QString spinLine = spin + QStringLiteral(": 320x200, spin bitmap, 8 spin colors");
    const QString plainLine = plain + QStringLiteral(": 320x200, ordinary picture");
    const QString rleLine = rle + QStringLiteral(": 320x200, ordinary picture");

    // A plain bitmap, an RLE one that needs the image decoder, a spin bitmap, a missing file and
    // the plain bitmap again: the lines stay in argument order, and the missing file shows only on
    // standard error.
    const ProcessRun run = rotavue({QStringLiteral("info"), plain, rle, spin, missing, plain});
    EXPECT_EQ(run.exitCode, 1);
    const QStringList lines = QString::fromUtf8(run.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Four lines for five names: the missing file gives none.
    ASSERT_EQ(lines.size(), 4) << run.out.toStdString();
    EXPECT_EQ(lines[0], plainLine);
    EXPECT_EQ(lines[1], rleLine);
    EXPECT_TRUE(lines[2].startsWith(spinLine)) << lines[2].toStdString();
    EXPECT_EQ(lines[3], plainLine);
    EXPECT_EQ(run.err.toStdString(), ("rotavue: " + missing + ": File not found.\n").toStdString());

    // A name that starts with a dash, after the options' end, is a file for either.
    put(QStringLiteral("-rle.bmp"), makeRle8Bmp(layout));
    // Run in dir.path() so the relative name resolves; after "--", "-rle.bmp" is read as a file
    // even though it starts with a dash.
    const ProcessRun json = rotavue(
        {QStringLiteral("info"), QStringLiteral("--json"), spin, QStringLiteral("--"), QStringLiteral("-rle.bmp")},
        dir.path());
    EXPECT_EQ(json.exitCode, 0) << json.err.toStdString();
    const QList<QByteArray> objects = json.out.trimmed().split('\n');
    ASSERT_EQ(objects.size(), 2) << json.out.toStdString();
    // The file is named as it was given, relative and with its dash.
    EXPECT_EQ(QJsonDocument::fromJson(objects[1]).object()[QStringLiteral("file")], QStringLiteral("-rle.bmp"));
}

// The program loads its application library from its own installation alone: beside it, or in
// ../lib/rotavue/ relative to its folder; never from the current folder or a library path the
// environment names, and never a library of another build.
TEST_F(CommandLine, TheApplicationLibraryComesFromTheProgramsOwnInstallation)
{
    // The build's own folder, which holds the real application library beside the built program.
    const QString built = QFileInfo(QStringLiteral(ROTAVUE_PROGRAM)).absolutePath();
    const QString library = built + QStringLiteral("/librotavue-app.so");
    const QString spin = spinFile();
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("bin")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("work/lib/rotavue")));
    // A copy of the program in dir/bin, with no library beside it.
    const QString program = dir.filePath(QStringLiteral("bin/rotavue"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ROTAVUE_PROGRAM), program));
    const QString work = dir.filePath(QStringLiteral("work"));
    // Copies planted where the program must not look: the working folder, work/lib/rotavue below
    // it, and work named in LD_LIBRARY_PATH.
    for (const QString& planted :
         {QStringLiteral("/librotavue-app.so"), QStringLiteral("/lib/rotavue/librotavue-app.so")})
        ASSERT_TRUE(QFile::link(library, work + planted));
    QProcessEnvironment env = headlessEnvironment();
    env.insert(QStringLiteral("LD_LIBRARY_PATH"), work);
    const QStringList exportArgs{QStringLiteral("export"), spin, QStringLiteral("-o"),
                                 dir.filePath(QStringLiteral("spin.gif"))};
    // Every run uses the copied program, the planted environment and work as its current folder.
    auto run = [&](const QStringList& args) { return runProgram(program, args, env, work); };

    // With only the planted copies present, the export is refused with exit status 1 and a message
    // that the library is missing.
    const ProcessRun missing = run(exportArgs);
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.startsWith("rotavue: the application library librotavue-app.so is missing from "))
        << missing.err.toStdString();
    // What the program answers itself needs no library.
    const ProcessRun info = run({QStringLiteral("info"), spin});
    EXPECT_EQ(info.exitCode, 0) << info.err.toStdString();
    EXPECT_TRUE(info.out.startsWith(spin.toUtf8() + ": 320x200, spin bitmap")) << info.out.toStdString();

    // dir/lib/rotavue is ../lib/rotavue from the copy's folder dir/bin, so the library linked
    // there is accepted and the GIF is written.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("lib/rotavue")));
    ASSERT_TRUE(QFile::link(library, dir.filePath(QStringLiteral("lib/rotavue/librotavue-app.so"))));
    const ProcessRun installed = run(exportArgs);
    EXPECT_EQ(installed.exitCode, 0) << installed.err.toStdString();
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("spin.gif"))).size() > 0);

    // A shared library of that name that is not this build's.
    ASSERT_TRUE(QFile::link(QStringLiteral("/lib/x86_64-linux-gnu/libz.so.1"),
                            dir.filePath(QStringLiteral("bin/librotavue-app.so"))));
    // The export now fails although the real library is still in ../lib/rotavue: the file beside
    // the program is taken and refused.
    const ProcessRun foreign = run(exportArgs);
    EXPECT_EQ(foreign.exitCode, 1);
    EXPECT_TRUE(foreign.err.contains("is not the application library of rotavue")) << foreign.err.toStdString();
}

TEST_F(CommandLine, ExportWritesTheGifOfTheOpenedPicture)
{
    const QString spin = spinFile();
    // Loaded in the test's own process, so the expected bytes come from the same encoders the
    // program uses.
    const Document doc = loadDocument(spin);
    for (int scale : {1, 2}) {
        const QString out = dir.filePath(QStringLiteral("out%1.gif").arg(scale));
        const ProcessRun run = rotavue({QStringLiteral("export"), spin, QStringLiteral("-o"), out,
                                        QStringLiteral("--scale"), QString::number(scale)});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        // A successful export prints nothing on either stream.
        EXPECT_TRUE(run.out.isEmpty() && run.err.isEmpty());
        // The whole file must equal, byte for byte, what SpinAnimationGif makes at that scale.
        EXPECT_EQ(readFile(out), SpinAnimationGif(doc, scale)) << "scale " << scale;
    }
}

TEST_F(CommandLine, FramesWritesOnePngAPhase)
{
    const QString spin = spinFile();
    const Document doc = loadDocument(spin);
    const QString out = dir.filePath(QStringLiteral("frames"));
    const ProcessRun run = rotavue({QStringLiteral("frames"), spin, QStringLiteral("-o"), out});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    QStringList expected;
    // Names frame-00.png to frame-07.png, two digits padded with zeros, one for each of the eight
    // phases of spinFile's eight spin colours.
    for (int p = 0; p < 8; ++p)
        expected << QStringLiteral("frame-%1.png").arg(p, 2, 10, QLatin1Char('0'));
    ASSERT_EQ(QDir(out).entryList(QDir::Files), expected);
    for (int p = 0; p < 8; ++p) {
        const QImage image(QDir(out).filePath(expected[p]));
        // firstDifference gives an empty string when the image matches phase p at scale 1.
        EXPECT_EQ(firstDifference(image, doc, p, 1), QString()) << "frame " << p;
    }
}

TEST_F(CommandLine, ExportPicksTheFormatByTheExtensionAndScalesUpToFour)
{
    const QString spin = spinFile();
    const Document doc = loadDocument(spin);
    // Expected bytes for each output name; the format comes from the extension alone, in either
    // case (.lbm and .IFF both give ILBM).
    const struct {
        const char* name;
        QStringList options;
        QByteArray expected;
    } cases[] = {
        {"out.lbm", {}, SpinIlbm(doc)},
        {"out.IFF", {}, SpinIlbm(doc)},
        {"out.json", {}, SpinPlayerJson(doc, QStringLiteral("spin.bmp"))},
        {"out3.gif", {QStringLiteral("--scale"), QStringLiteral("3")}, SpinAnimationGif(doc, 3)},
        {"out4.gif", {QStringLiteral("--scale"), QStringLiteral("4")}, SpinAnimationGif(doc, 4)},
    };
    for (const auto& c : cases) {
        const QString out = dir.filePath(QString::fromLatin1(c.name));
        const ProcessRun run =
            rotavue(QStringList{QStringLiteral("export"), spin, QStringLiteral("-o"), out} + c.options);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(readFile(out), c.expected) << c.name;
    }
    // frames also takes --scale, here 3, each frame checked against its phase at that scale.
    const QString frames = dir.filePath(QStringLiteral("frames"));
    const ProcessRun run = rotavue(
        {QStringLiteral("frames"), spin, QStringLiteral("-o"), frames, QStringLiteral("--scale"), QStringLiteral("3")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    for (int p = 0; p < 8; ++p)
        EXPECT_EQ(firstDifference(QImage(QDir(frames).filePath(SpinFrameFileName(p))), doc, p, 3), QString()) << p;
}

// WebP at scale 1 and video at scale 4 unless told; --smooth makes K frames a step, in the frames too.
TEST_F(CommandLine, ExportWritesWebpAndVideoAndSmoothFrames)
{
    const QString spin = spinFile();
    const Document doc = loadDocument(spin);
    const QString webp = dir.filePath(QStringLiteral("out.webp"));
    ProcessRun run = rotavue(
        {QStringLiteral("export"), spin, QStringLiteral("-o"), webp, QStringLiteral("--smooth"), QStringLiteral("2")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << "no progress when standard error is no terminal";
    // A WebP at the default scale of 1 with --smooth 2, compared with the in-process encoder given
    // the same values.
    EXPECT_EQ(readFile(webp), EncodeShared(doc, SharedFormat::Webp, 1, 2, 0));

    const QString mp4 = dir.filePath(QStringLiteral("out.mp4"));
    run = rotavue({QStringLiteral("export"), spin, QStringLiteral("-o"), mp4, QStringLiteral("--seconds"),
                   QStringLiteral("0.5")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // An MP4 file starts with a box whose type, at bytes 4 to 7, is "ftyp".
    EXPECT_EQ(readFile(mp4).mid(4, 4), QByteArray("ftyp"));
    const QString ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
    // The size check only runs where ffprobe is installed; without it the format check above is
    // all.
    if (!ffprobe.isEmpty()) {
        const ProcessRun probe =
            runProgram(ffprobe,
                       {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                        QStringLiteral("stream=width,height"), QStringLiteral("-of"), QStringLiteral("csv=p=0"), mp4},
                       QProcessEnvironment::systemEnvironment());
        // 1280x800 is the 320x200 picture at the default video scale of 4.
        EXPECT_EQ(probe.out.trimmed(), QByteArray("1280,800"));
    }

    const QString frames = dir.filePath(QStringLiteral("frames"));
    run = rotavue({QStringLiteral("frames"), spin, QStringLiteral("-o"), frames, QStringLiteral("--smooth"),
                   QStringLiteral("2")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Sixteen files: eight phases, each split into two frames by --smooth 2.
    EXPECT_EQ(QDir(frames).entryList(QDir::Files).size(), 16);
    for (int frame : {0, 1, 15})
        EXPECT_EQ(readFile(QDir(frames).filePath(SpinFrameFileName(frame))), SpinFramePng(doc, frame, 1, 2)) << frame;
}

TEST_F(CommandLine, InfoAndImportReadCyclingPictures)
{
    // A 640x400 ILBM with three CRNG ranges. By the IFF rate scale of 16384 for 60 steps a second,
    // 2276 gives 2276*60/16384 = 8.3; the third range has flags 0 and is shown as inactive.
    const IffLayout l = cyclingLayout(
        640, 400, [](int x, int y) { return std::uint8_t((x / 4 + y / 2) % 64); },
        crngChunk(2276, 1, 16, 47) + crngChunk(16384, 3, 48, 51) + crngChunk(0, 0, 0, 0));
    const QString lbm = put(QStringLiteral("art.lbm"), makeIff(l));
    // A PBM copy with the cycle chunks taken out, so it reports 0 cycle ranges.
    IffLayout pbm = l;
    pbm.pbm = true;
    pbm.extraChunks.clear();
    const QString plain = put(QStringLiteral("plain.lbm"), makeIff(pbm));
    // The first 3000 bytes of the ILBM, reported as damaged.
    const QString damaged = put(QStringLiteral("damaged.lbm"), makeIff(l).left(3000));

    const ProcessRun info = rotavue({QStringLiteral("info"), lbm, plain});
    EXPECT_EQ(info.exitCode, 0) << info.err.toStdString();
    EXPECT_EQ(info.out.toStdString(),
              (lbm +
               ": 640x400, ILBM, 8 planes, 3 cycle ranges; 1: entries 16-47 (32), forward, 8.3 steps a second; "
               "2: entries 48-51 (4), reverse, 60.0 steps a second; 3: entries 0-0 (1), forward, 0.0 steps a "
               "second, inactive\n" +
               plain + ": 640x400, PBM, 8 planes, 0 cycle ranges\n")
                  .toStdString());
    const ProcessRun json = rotavue({QStringLiteral("info"), QStringLiteral("--json"), lbm, damaged});
    EXPECT_EQ(json.exitCode, 1);
    const QList<QByteArray> lines = json.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2) << json.out.toStdString();
    const QJsonObject first = QJsonDocument::fromJson(lines[0]).object();
    EXPECT_EQ(first[QStringLiteral("format")], QStringLiteral("ILBM"));
    EXPECT_EQ(first[QStringLiteral("planes")], 8);
    // The second range as JSON: its raw rate 16384 and the reverse and active flags, not the steps
    // a second of the text form.
    EXPECT_EQ(first[QStringLiteral("cycles")].toArray()[1],
              (QJsonObject{{"low", 48}, {"high", 51}, {"rate", 16384}, {"reverse", true}, {"active", true}}));
    EXPECT_EQ(QJsonDocument::fromJson(lines[1]).object()[QStringLiteral("error")],
              QStringLiteral("Picture data are damaged or incomplete"));

    // The longest range by default, another by its place in the file; the others said to be dropped.
    const struct {
        QStringList options;
        int exitCode;
        int spinColors;
        QString error;
    } cases[] = {
        {{}, 0, 32, QStringLiteral("rotavue: %1: warning: 1 other cycle range dropped.\n").arg(lbm)},
        {{QStringLiteral("--range"), QStringLiteral("2"), QStringLiteral("--fill")},
         0,
         4,
         QStringLiteral("rotavue: %1: warning: 1 other cycle range dropped.\n").arg(lbm)},
        {{QStringLiteral("--range"), QStringLiteral("3")},
         1,
         0,
         QStringLiteral("rotavue: %1: Has no cycle range 3 that is active and of 2 to 32 colors\n").arg(lbm)},
        {{QStringLiteral("--range"), QStringLiteral("x")}, 2, 0, QStringLiteral("rotavue import: --range takes")},
    };
    for (const auto& c : cases) {
        const QString out = dir.filePath(QStringLiteral("imported.bmp"));
        // Removed before each case so that the existence check sees only this run's output.
        QFile::remove(out);
        const ProcessRun run =
            rotavue(QStringList{QStringLiteral("import"), lbm, QStringLiteral("-o"), out} + c.options);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.options.join(' ').toStdString();
        EXPECT_TRUE(QString::fromUtf8(run.err).startsWith(c.error)) << run.err.toStdString();
        EXPECT_EQ(QFileInfo::exists(out), c.exitCode == 0);
        if (c.exitCode == 0) {
            EXPECT_EQ(loadDocument(out).spinCount(), c.spinColors);
        }
    }
}

TEST_F(CommandLine, CycleRangesAreCountedAsTheyAreAndAStillOneIsNamedSo)
{
    // One 320x200 eight-plane ILBM per set of CRNG chunks, differing only in those chunks.
    const auto picture = [](const QByteArray& chunks) {
        return makeIff(cyclingLayout(
            320, 200, [](int x, int y) { return std::uint8_t((x + y) % 64); }, chunks));
    };
    const QString one = put(QStringLiteral("one.lbm"), picture(crngChunk(2276, 1, 16, 47)));
    // A second range with rate 0 but its active flag set.
    const QString still = put(QStringLiteral("still.lbm"), picture(crngChunk(2276, 1, 16, 47) + crngChunk(0, 1, 0, 7)));
    // 300 copies of one range, beyond the 256 the program accepts.
    const QString tooMany = put(QStringLiteral("many.lbm"), picture(crngChunk(2276, 1, 16, 47).repeated(300)));

    // The file with too many ranges fails the whole run with status 1 while the other is still
    // described.
    const ProcessRun info = rotavue({QStringLiteral("info"), one, tooMany});
    EXPECT_EQ(info.exitCode, 1);
    EXPECT_EQ(info.out.toStdString(),
              (one + ": 320x200, ILBM, 8 planes, 1 cycle range; 1: entries 16-47 (32), forward, 8.3 steps a second\n")
                  .toStdString());
    EXPECT_EQ(info.err.toStdString(),
              ("rotavue: " + tooMany + ": Picture data are damaged: more than 256 cycle ranges\n").toStdString());

    const QString out = dir.filePath(QStringLiteral("imported.bmp"));
    const ProcessRun chosen = rotavue(
        {QStringLiteral("import"), still, QStringLiteral("-o"), out, QStringLiteral("--range"), QStringLiteral("2")});
    // Choosing the rate-0 range is refused, status 1, and leaves no output file.
    EXPECT_EQ(chosen.exitCode, 1);
    EXPECT_EQ(chosen.err.toStdString(),
              ("rotavue: " + still + ": Cycle range 2 is not spinning: its rate is 0\n").toStdString());
    EXPECT_FALSE(QFileInfo::exists(out));
    // The still range is not one whose motion the import loses.
    const ProcessRun taken = rotavue({QStringLiteral("import"), still, QStringLiteral("-o"), out});
    EXPECT_EQ(taken.exitCode, 0) << taken.err.toStdString();
    EXPECT_EQ(taken.err, QByteArray());
}

TEST_F(CommandLine, FailuresWriteNothing)
{
    const QString spin = spinFile();
    // The first 2000 bytes of a spin bitmap, so it cannot be read.
    const QString damaged = put(QStringLiteral("damaged.bmp"), spinPicture(8, corner).left(2000));
    // An existing output holding "old", which every failing case must leave unchanged.
    const QString old = put(QStringLiteral("old.gif"), QByteArray("old"));
    // The output's folders do not exist, and the program does not make them for export.
    const QString nowhere = dir.filePath(QStringLiteral("no/such/folder/out.gif"));
    const QString mp4 = dir.filePath(QStringLiteral("out.mp4"));
    const QString lbm = dir.filePath(QStringLiteral("out.lbm"));
    struct Case {
        QStringList args;
        int exitCode;
        QString error; // the start of standard error
    };
    // Status 1 for inputs or outputs that fail, status 2 for command lines refused before any file
    // is opened; only the start of standard error is compared.
    const std::vector<Case> cases = {
        {{QStringLiteral("export"), damaged, QStringLiteral("-o"), old},
         1,
         "rotavue: " + damaged + ": Bitmap image is not valid.\n"},
        {{QStringLiteral("export"), spin, QStringLiteral("-o"), nowhere},
         1,
         "rotavue: " + nowhere + ": Folder not found: " + dir.filePath(QStringLiteral("no/such/folder")) + "\n"},
        {{QStringLiteral("frames"), spin, QStringLiteral("-o"), old},
         1,
         "rotavue: " + old + ": Not a folder: " + old + "\n"},
        // An empty name is no name, for every command that writes.
        {{QStringLiteral("export"), spin, QStringLiteral("-o"), QString()},
         2,
         QStringLiteral("rotavue export: no output given")},
        {{QStringLiteral("frames"), spin, QStringLiteral("--output=")},
         2,
         QStringLiteral("rotavue frames: no output given")},
        {{QStringLiteral("import"), spin, QStringLiteral("-o"), QString()},
         2,
         QStringLiteral("rotavue import: no output given")},
        // The import writes spin bitmaps only, whatever the name says.
        {{QStringLiteral("import"), spin, QStringLiteral("-o"), dir.filePath(QStringLiteral("out.png"))},
         2,
         QStringLiteral("rotavue import: OUT must end in .bmp")},
        {{QStringLiteral("frames"), damaged, QStringLiteral("-o"), dir.filePath(QStringLiteral("f"))},
         1,
         "rotavue: " + damaged + ": Bitmap image is not valid.\n"},
        {{QStringLiteral("export"), spin}, 2, QStringLiteral("rotavue export: no output given")},
        {{QStringLiteral("export"), spin, QStringLiteral("-o"), old, QStringLiteral("--scale"), QStringLiteral("5")},
         2,
         QStringLiteral("rotavue export: --scale must be 1, 2, 3 or 4")},
        {{QStringLiteral("frames"), spin, QStringLiteral("-o"), dir.filePath(QStringLiteral("f")),
          QStringLiteral("--scale"), QStringLiteral("0")},
         2,
         QStringLiteral("rotavue frames: --scale must be 1, 2, 3 or 4")},
        {{QStringLiteral("export"), spin, QStringLiteral("-o"), dir.filePath(QStringLiteral("out.png"))},
         2,
         QStringLiteral("rotavue export: OUT's extension names no format: GIF (.gif), WebP (.webp), MP4 (.mp4), WebM "
                        "(.webm), ILBM (.lbm, .iff), player JSON (.json).")},
        // Options a format does not take, and values out of range.
        {{QStringLiteral("export"), spin, QStringLiteral("-o"), mp4, QStringLiteral("--scale"), QStringLiteral("3")},
         2,
         QStringLiteral("rotavue export: --scale must be 2 or 4 for a video. A video is written at 2x or 4x: its "
                        "colors are stored at half the resolution, which blurs the pixels' edges at an odd scale.")},
        {{QStringLiteral("export"), spin, QStringLiteral("-o"), mp4, QStringLiteral("--scale"), QStringLiteral("1")},
         2,
         QStringLiteral("rotavue export: --scale must be 2 or 4 for a video.")},
        {{QStringLiteral("export"), spin, QStringLiteral("-o"), lbm, QStringLiteral("--smooth"), QStringLiteral("2")},
         2,
         QStringLiteral("rotavue export: --smooth applies to GIF, WebP and video only")},
        {{QStringLiteral("export"), spin, QStringLiteral("-o"), lbm, QStringLiteral("--scale"), QStringLiteral("2")},
         2,
         QStringLiteral("rotavue export: --scale applies to GIF, WebP and video only")},
        {{QStringLiteral("export"), spin, QStringLiteral("-o"), old, QStringLiteral("--seconds"), QStringLiteral("3")},
         2,
         QStringLiteral("rotavue export: --seconds applies to MP4 and WebM only")},
        {{QStringLiteral("export"), spin, QStringLiteral("-o"), dir.filePath(QStringLiteral("out.webp")),
          QStringLiteral("--seconds"), QStringLiteral("3")},
         2,
         QStringLiteral("rotavue export: --seconds applies to MP4 and WebM only")},
        {{QStringLiteral("export"), spin, QStringLiteral("-o"), old, QStringLiteral("--smooth"), QStringLiteral("9")},
         2,
         QStringLiteral("rotavue export: --smooth must be a whole number from 1 to 8.")},
        {{QStringLiteral("frames"), spin, QStringLiteral("-o"), dir.filePath(QStringLiteral("f")),
          QStringLiteral("--smooth"), QStringLiteral("0")},
         2,
         QStringLiteral("rotavue frames: --smooth must be a whole number from 1 to 8.")},
        {{QStringLiteral("export"), spin, QStringLiteral("-o"), mp4, QStringLiteral("--seconds"), QStringLiteral("0")},
         2,
         QStringLiteral("rotavue export: --seconds must be a number of seconds above 0, at most 600.")},
        {{QStringLiteral("export"), spin, QStringLiteral("-o"), mp4, QStringLiteral("--seconds"),
          QStringLiteral("601")},
         2,
         QStringLiteral("rotavue export: --seconds must be a number of seconds above 0, at most 600.")},
        {{QStringLiteral("export"), spin, spin, QStringLiteral("-o"), old},
         2,
         QStringLiteral("rotavue export: give exactly one FILE")},
        {{QStringLiteral("frames"), spin, QStringLiteral("--bogus")},
         2,
         QStringLiteral("rotavue frames: Unknown option 'bogus'")},
        {{QStringLiteral("info")}, 2, QStringLiteral("rotavue info: no file given")},
        {{QStringLiteral("--bogus")}, 2, QStringLiteral("rotavue: Unknown option 'bogus'")},
    };
    // Taken once before all cases, so any file a case creates shows at the end.
    const QStringList before = files();
    for (const Case& c : cases) {
        const ProcessRun run = rotavue(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(QString::fromUtf8(run.err).startsWith(c.error)) << run.err.toStdString();
        // No case prints anything on standard output.
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
    EXPECT_EQ(files(), before);
    EXPECT_EQ(readFile(old), QByteArray("old"));
}

TEST_F(CommandLine, HelpListsEveryCommandAndVersionNamesTheRelease)
{
    const ProcessRun help = rotavue({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* command : {"info", "export", "frames"})
        EXPECT_TRUE(help.out.contains(QByteArray("\n  ") + command + ' ')) << command << "\n" << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("--version"));

    const ProcessRun commandHelp = rotavue({QStringLiteral("export"), QStringLiteral("--help")});
    EXPECT_EQ(commandHelp.exitCode, 0);
    EXPECT_TRUE(commandHelp.out.startsWith("Usage: rotavue export [options] FILE")) << commandHelp.out.toStdString();
    EXPECT_TRUE(commandHelp.out.contains("--scale"));

    // What each command makes, in the words the rest of the program uses.
    const ProcessRun importHelp = rotavue({QStringLiteral("import"), QStringLiteral("--help")});
    // simplified() joins the help's wrapped lines so the phrase matches whatever the line breaks.
    EXPECT_TRUE(importHelp.out.simplified().contains("a 320x400 spin bitmap of the 320x200 picture"))
        << importHelp.out.toStdString();
    const ProcessRun framesHelp = rotavue({QStringLiteral("frames"), QStringLiteral("--help")});
    EXPECT_TRUE(framesHelp.out.simplified().contains("Frames of an earlier, longer sequence in DIR are removed"))
        << framesHelp.out.toStdString();

    const ProcessRun version = rotavue({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    // The whole of standard output must be one line: the name and three dotted numbers.
    EXPECT_TRUE(
        QString::fromUtf8(version.out).contains(QRegularExpression(QStringLiteral("^rotavue \\d+\\.\\d+\\.\\d+\n$"))))
        << version.out.toStdString();
}

TEST_F(CommandLine, AMistypedCommandIsNamedInsteadOfOpeningAWindow)
{
    // The general help, for comparison with the plain word "help" at the end.
    const ProcessRun help = rotavue({QStringLiteral("--help")});
    // A file called notes in the working folder, so the name given alone is a file and not a
    // command.
    put(QStringLiteral("notes"), QByteArray("a file named like a command"));
    struct Case {
        QStringList args;
        QString error; // the whole of standard error; empty: not a mistyped command
    };
    // A near miss of a command, or a command typed in a different case, is named with a
    // suggestion; a word close to no command is named without one.
    const Case cases[] = {
        {{QStringLiteral("exprot"), QStringLiteral("a.bmp"), QStringLiteral("-o"), QStringLiteral("a.gif")},
         QStringLiteral("rotavue: unknown command 'exprot' (did you mean 'export'?)\n")},
        {{QStringLiteral("inof")}, QStringLiteral("rotavue: unknown command 'inof' (did you mean 'info'?)\n")},
        {{QStringLiteral("Frames")}, QStringLiteral("rotavue: unknown command 'Frames' (did you mean 'frames'?)\n")},
        {{QStringLiteral("improt")}, QStringLiteral("rotavue: unknown command 'improt' (did you mean 'import'?)\n")},
        {{QStringLiteral("convert")}, QStringLiteral("rotavue: unknown command 'convert'\n")},
        // A file of that name is a picture for the window, which has no display here.
        {{QStringLiteral("notes")}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ProcessRun run = rotavue(c.args, dir.path());
        const QString err = QString::fromUtf8(run.err);
        // The file case opens the window, which cannot start without a display, so only status 2
        // and the unknown-command message are ruled out.
        if (c.error.isEmpty()) {
            EXPECT_NE(run.exitCode, 2);
            EXPECT_FALSE(err.contains(QStringLiteral("unknown command"))) << run.err.toStdString();
            continue;
        }
        EXPECT_EQ(run.exitCode, 2);
        // Only the first line of standard error is compared; anything after it is not checked.
        EXPECT_EQ(err.section(QLatin1Char('\n'), 0, 0) + QLatin1Char('\n'), c.error);
        EXPECT_TRUE(run.out.isEmpty());
    }
    // The word help with nothing after it prints the same as --help, with status 0.
    const ProcessRun word = rotavue({QStringLiteral("help")});
    EXPECT_EQ(word.exitCode, 0);
    EXPECT_EQ(word.out, help.out);
}

TEST_F(CommandLine, OnlyRegularFilesAreReadAndNoneIsWaitedFor)
{
    // Four inputs that are not regular files: a named pipe, a link to a device, a folder and a
    // link to itself.
    const QString fifoIn = fifo(QStringLiteral("fifo.bmp"));
    const QString folder = dir.filePath(QStringLiteral("folder.bmp"));
    QDir().mkdir(folder);
    const QString device = link(QStringLiteral("zero.bmp"), QStringLiteral("/dev/zero"));
    const QString loop = link(QStringLiteral("loop.bmp"), dir.filePath(QStringLiteral("loop.bmp")));
    const QString out = dir.filePath(QStringLiteral("out"));
    struct Input {
        QString path, refusal;
    };
    // System and Hidden are included here, unlike files(), so the pipe and the links are counted
    // too.
    const auto listing = [this] {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
    };
    const QStringList before = listing();
    const Input inputs[] = {
        {fifoIn, QStringLiteral("Not a regular file.")},
        {device, QStringLiteral("Not a regular file.")},
        {folder, QStringLiteral("Is a folder.")},
        {loop, QStringLiteral("Symbolic link loop.")},
    };
    // Every input with each of the four commands that read a file, all refused with status 1 and
    // the same one-line message; none waits on the pipe.
    for (const Input& input : inputs)
        for (const QStringList& args :
             {QStringList{QStringLiteral("info"), input.path},
              QStringList{QStringLiteral("export"), input.path, QStringLiteral("-o"), out + QStringLiteral(".gif")},
              QStringList{QStringLiteral("frames"), input.path, QStringLiteral("-o"), out},
              QStringList{QStringLiteral("import"), input.path, QStringLiteral("-o"), out + QStringLiteral(".bmp")}}) {
            SCOPED_TRACE(args.join(' ').toStdString());
            const ProcessRun run = rotavue(args);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(QString::fromUtf8(run.err), "rotavue: " + input.path + ": " + input.refusal + "\n");
        }
    EXPECT_EQ(listing(), before) << "nothing written";

    // A name that is not UTF-8 is opened by its bytes and printed as it was given.
    ASSERT_EQ(::rename(QFile::encodeName(spinFile()).constData(),
                       (QFile::encodeName(dir.path()) + "/caf\xe9.bmp").constData()),
              0);
    // printf '\351' gives the byte 0xE9 in octal, so the shell passes the program the raw name.
    const ProcessRun latin = shell(QStringLiteral("exec \"$0\" info \"$(printf 'caf\\351.bmp')\""));
    EXPECT_EQ(latin.exitCode, 0) << latin.err.toStdString();
    EXPECT_TRUE(latin.out.startsWith("caf\xe9.bmp: 320x200, spin bitmap")) << latin.out.toStdString();
    // Written by their bytes too: a file and a folder of frames.
    const ProcessRun written = shell(QStringLiteral("\"$0\" export \"$(printf 'caf\\351.bmp')\" -o "
                                                    "\"$(printf 'caf\\351.gif')\" && exec \"$0\" frames "
                                                    "\"$(printf 'caf\\351.bmp')\" -o \"$(printf 'caf\\351')\""));
    EXPECT_EQ(written.exitCode, 0) << written.err.toStdString();
    // The raw bytes of the output names, tested with stat so no text conversion comes between.
    const QByteArray folderBytes = QFile::encodeName(dir.path()) + "/caf\xe9";
    struct stat st {};
    EXPECT_EQ(::stat((folderBytes + ".gif").constData(), &st), 0);
    EXPECT_EQ(::stat((folderBytes + "/frame-07.png").constData(), &st), 0);
    // Names Qt cannot remove.
    for (int phase = 0; phase < 8; ++phase)
        ::unlink((folderBytes + "/frame-0" + QByteArray::number(phase) + ".png").constData());
    ::rmdir(folderBytes.constData());
    ::unlink((folderBytes + ".gif").constData());
    ::unlink((folderBytes + ".bmp").constData());
}

TEST_F(CommandLine, TheInputIsNeverTheOutputWhateverItsName)
{
    const QString spin = spinFile();
    const QString photo = dir.filePath(QStringLiteral("photo.png"));
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(photo));
    QDir().mkdir(dir.filePath(QStringLiteral("frames")));
    // frames/frame-03.png links to the input, so writing frames into that folder would replace the
    // input.
    const QString frameLink = link(QStringLiteral("frames/frame-03.png"), spin);
    // A named pipe as the output of an export.
    const QString fifoOut = fifo(QStringLiteral("fifo.gif"));
    struct Case {
        QStringList args;
        QString output, refusal;
    };
    const QString o = QStringLiteral("-o");
    // The same input reached by its own name, by a path with "/./", and through a link; each
    // export, import and frames run is refused before anything is written.
    const Case cases[] = {
        {{QStringLiteral("export"), spin, o, spin}, spin, QStringLiteral("Output is the input file")},
        {{QStringLiteral("export"), spin, o, dir.path() + QStringLiteral("/./spin.bmp")},
         dir.path() + QStringLiteral("/./spin.bmp"),
         QStringLiteral("Output is the input file")},
        {{QStringLiteral("export"), spin, o, link(QStringLiteral("spin.gif"), spin)},
         dir.filePath(QStringLiteral("spin.gif")),
         QStringLiteral("Output is the input file")},
        {{QStringLiteral("import"), spin, o, spin}, spin, QStringLiteral("Output is the input file")},
        {{QStringLiteral("import"), photo, o, link(QStringLiteral("photo.bmp"), photo)},
         dir.filePath(QStringLiteral("photo.bmp")),
         QStringLiteral("Output is the input file")},
        {{QStringLiteral("frames"), spin, o, dir.filePath(QStringLiteral("frames"))},
         frameLink,
         QStringLiteral("Output is the input file")},
        // Nor is anything but a regular file replaced.
        {{QStringLiteral("export"), spin, o, fifoOut}, fifoOut, QStringLiteral("Not a regular file.")},
    };
    const QByteArray spinBytes = readFile(spin), photoBytes = readFile(photo);
    const QStringList before = files();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ProcessRun run = rotavue(c.args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(QString::fromUtf8(run.err), "rotavue: " + c.output + ": " + c.refusal + "\n");
    }
    // Neither input changed, no file appeared, the frame link is still the only entry in frames,
    // and the pipe is still a pipe.
    EXPECT_EQ(readFile(spin), spinBytes);
    EXPECT_EQ(readFile(photo), photoBytes);
    EXPECT_EQ(files(), before);
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("frames"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("frame-03.png")});
    struct stat st {};
    // lstat looks at the name itself, so the pipe is checked without opening it.
    ASSERT_EQ(::lstat(QFile::encodeName(fifoOut).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(CommandLine, FramesReplaceTheFolderSequenceOnlyWhenEveryFrameIsWritten)
{
    const QString spin = spinFile(); // 8 colours
    const QString out = dir.filePath(QStringLiteral("frames"));
    const QDir frames(out);
    QDir().mkdir(out);
    const auto name = [](int phase) { return QStringLiteral("frame-%1.png").arg(phase, 2, 10, QLatin1Char('0')); };
    // The frames of an earlier run of twelve colours, beside a file of the user's.
    for (int phase = 0; phase < 12; ++phase)
        writeFile(frames.filePath(name(phase)), "old " + QByteArray::number(phase));
    writeFile(frames.filePath(QStringLiteral("notes.txt")), "mine");
    // Each entry's name with the hex of its first 8 bytes, so a change of content shows up as well
    // as a change of names.
    const auto contents = [&] {
        QStringList listing;
        for (const QString& entry : frames.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            listing << entry + QLatin1Char('=') + QString::fromLatin1(readFile(frames.filePath(entry)).left(8).toHex());
        return listing;
    };

    // A frame that cannot be written: the folder stays exactly as it was.
    ASSERT_TRUE(QFile::remove(frames.filePath(name(5))));
    ASSERT_TRUE(frames.mkdir(name(5)));
    const QStringList before = contents();
    const ProcessRun failed = rotavue({QStringLiteral("frames"), spin, QStringLiteral("-o"), out});
    EXPECT_EQ(failed.exitCode, 1);
    // The error names the frame that could not be written.
    EXPECT_EQ(QString::fromUtf8(failed.err), "rotavue: " + frames.filePath(name(5)) + ": Is a folder.\n");
    // Nothing in the folder changed, not even frames 0 to 4 that the run could have written.
    EXPECT_EQ(contents(), before);

    // Written: this run's eight frames and the user's file, no frame of the longer run.
    ASSERT_TRUE(frames.rmdir(name(5)));
    const ProcessRun run = rotavue({QStringLiteral("frames"), spin, QStringLiteral("-o"), out});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    QStringList expected;
    for (int phase = 0; phase < 8; ++phase)
        expected << name(phase);
    EXPECT_EQ(frames.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              expected + QStringList{QStringLiteral("notes.txt")});
    // The new frame 0 is a PNG, not the old placeholder.
    EXPECT_TRUE(readFile(frames.filePath(name(0))).startsWith("\x89PNG"));
    EXPECT_EQ(readFile(frames.filePath(QStringLiteral("notes.txt"))), QByteArray("mine"));

    // A write that runs out of room in folders the run made: they go again.
    const ProcessRun full =
        shell(QStringLiteral("trap '' XFSZ; ulimit -f 1; exec \"$0\" frames spin.bmp -o made/deeper"));
    EXPECT_EQ(full.exitCode, 1);
    // The failing write is reported as "Disk full."
    EXPECT_TRUE(full.err.endsWith(": Disk full.\n")) << full.err.toStdString();
    // The folders the run made for its output are removed again.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("made"))));
}

TEST_F(CommandLine, ExportSaysWhenNothingMoves)
{
    BmpLayout plain;
    struct Case {
        const char* name;
        QByteArray bitmap;
    };
    // Two pictures where nothing moves: an ordinary bitmap, and a spin bitmap whose spin area is
    // empty.
    const Case cases[] = {
        {"an ordinary picture", makeBmp(plain)},
        {"spin colours and no spin area", spinPicture(8, [](int, int) { return false; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString in = put(QStringLiteral("still.bmp"), c.bitmap);
        const QString out = dir.filePath(QStringLiteral("still.gif"));
        const ProcessRun run = rotavue({QStringLiteral("export"), in, QStringLiteral("-o"), out});
        // Still status 0: the warning is only a warning.
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(QString::fromUtf8(run.err),
                  "rotavue: " + in + ": warning: nothing moves: the picture has no spin area\n");
        // The GIF is written anyway, the same as the encoder makes it in process.
        EXPECT_EQ(readFile(out), SpinAnimationGif(loadDocument(in), 1)) << "written all the same";
    }
}

// The help of one command, folders, the system's words for its errors, warnings and plurals: what
// each call prints, whole.
TEST_F(CommandLine, SaysWhatHappenedInTheWordsOfAUnixTool)
{
    const QString folder = dir.filePath(QStringLiteral("frames"));
    const QString folderBmp = dir.filePath(QStringLiteral("folder.bmp"));
    QDir().mkdir(folder);
    QDir().mkdir(folderBmp);
    const QString spin = spinFile();
    // Opening a socket's name fails with ENXIO, giving the system's own message.
    const QString socket = socketFile(QStringLiteral("socket.bmp"));
    BmpLayout plain;
    const QString still = put(QStringLiteral("still.bmp"), makeBmp(plain));
    // A name holding %1 and %2, which must come out as written.
    const QString percent = put(QStringLiteral("%1 %2.bmp"), makeBmp(plain));
    // A single spin pixel at (0, 0) with palette entry 255, to check the singular words.
    const QString one = put(QStringLiteral("one.bmp"),
                            makeSpinBmp(1, 200, [](int x, int y) { return std::uint8_t(x + y == 0 ? 255 : 7); }));
    // A one-plane IFF with two colours, for the singular "1 plane".
    IffLayout twoColors;
    twoColors.planes = 1;
    twoColors.palette = distinctPalette(2);
    twoColors.pixel = [](int x, int) { return std::uint8_t(x % 2); };
    const QString lbm = put(QStringLiteral("plane.lbm"), makeIff(twoColors));
    const QString gif = dir.filePath(QStringLiteral("out.gif"));
    const QString o = QStringLiteral("-o");
    const QString isFolder = QStringLiteral(": Is a folder.\n");
    const QString noDevice = QStringLiteral(": No such device or address.\n");
    // Built from the same message constant the program prints.
    const QString stillWarning = ": warning: " + kNothingMovesMessage + "\n";

    struct Case {
        QStringList args;
        int exitCode;
        QString out, err; // the whole of standard output and of standard error
    };
    // Standard output and standard error are both compared whole, including an empty stream.
    std::vector<Case> cases = {
        // A folder is a folder, as input and as output, whatever its name.
        {{QStringLiteral("info"), folder}, 1, {}, "rotavue: " + folder + isFolder},
        {{QStringLiteral("export"), folder, o, gif}, 1, {}, "rotavue: " + folder + isFolder},
        {{QStringLiteral("frames"), folder, o, dir.filePath(QStringLiteral("f"))},
         1,
         {},
         "rotavue: " + folder + isFolder},
        {{QStringLiteral("import"), folder, o, dir.filePath(QStringLiteral("in.bmp"))},
         1,
         {},
         "rotavue: " + folder + isFolder},
        {{QStringLiteral("export"), spin, o, folder}, 1, {}, "rotavue: " + folder + isFolder},
        {{QStringLiteral("export"), spin, o, folderBmp}, 1, {}, "rotavue: " + folderBmp + isFolder},
        {{QStringLiteral("import"), spin, o, folderBmp}, 1, {}, "rotavue: " + folderBmp + isFolder},
        {{QStringLiteral("recover"), QStringLiteral("nothing"), o, folderBmp},
         1,
         {},
         "rotavue: " + folderBmp + isFolder},
        // An error the window has no words of its own for: the system's.
        {{QStringLiteral("info"), socket}, 1, {}, "rotavue: " + socket + noDevice},
        {{QStringLiteral("export"), socket, o, gif}, 1, {}, "rotavue: " + socket + noDevice},
        {{QStringLiteral("import"), socket, o, dir.filePath(QStringLiteral("in.bmp"))},
         1,
         {},
         "rotavue: " + socket + noDevice},
        // Work done all the same, with a warning.
        {{QStringLiteral("export"), still, o, dir.filePath(QStringLiteral("still.gif"))},
         0,
         {},
         "rotavue: " + still + stillWarning},
        {{QStringLiteral("frames"), still, o, dir.filePath(QStringLiteral("still"))},
         0,
         {},
         "rotavue: " + still + stillWarning},
        // One of a kind is named in the singular; a name is printed as it is.
        {{QStringLiteral("info"), one, percent},
         0,
         one + ": 320x200, spin bitmap, 1 spin color #ff00f9, 1 spin pixel\n" + percent +
             ": 320x200, ordinary picture\n",
         {}},
        {{QStringLiteral("info"), lbm}, 0, lbm + ": 320x200, ILBM, 1 plane, 0 cycle ranges\n", {}},
        // help COMMAND, as git has it.
        {{QStringLiteral("help"), QStringLiteral("nosuch")},
         2,
         {},
         QStringLiteral("rotavue: unknown command 'nosuch'\nTry 'rotavue --help'.\n")},
        {{QStringLiteral("help"), QStringLiteral("exprot")},
         2,
         {},
         QStringLiteral("rotavue: unknown command 'exprot' (did you mean 'export'?)\nTry 'rotavue --help'.\n")},
        {{QStringLiteral("help"), QStringLiteral("export"), QStringLiteral("frames")},
         2,
         {},
         QStringLiteral("rotavue: help takes one COMMAND.\nTry 'rotavue --help'.\n")},
        {{QStringLiteral("help"), QStringLiteral("--help")},
         0,
         QString::fromUtf8(rotavue({QStringLiteral("--help")}).out),
         {}},
    };
    // Adds a case for help COMMAND for every command, expecting the same text as COMMAND --help,
    // after checking that text starts with its usage line.
    for (const char* command : {"info", "export", "frames", "import", "recover"}) {
        const ProcessRun help = rotavue({QString::fromLatin1(command), QStringLiteral("--help")});
        ASSERT_TRUE(help.out.startsWith(QByteArray("Usage: rotavue ") + command)) << help.out.toStdString();
        cases.push_back({{QStringLiteral("help"), QString::fromLatin1(command)}, 0, QString::fromUtf8(help.out), {}});
    }

    // The system's words in English whatever the machine's language, the journals in the test's folder.
    QProcessEnvironment env = headlessEnvironment();
    // LC_ALL overrides LC_MESSAGES, so it is removed for LC_MESSAGES=C to make the system's error
    // texts English.
    env.remove(QStringLiteral("LC_ALL"));
    env.insert(QStringLiteral("LC_MESSAGES"), QStringLiteral("C"));
    // The recover case reads its journals from the test's folder.
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ProcessRun run = runProgram(QStringLiteral(ROTAVUE_PROGRAM), c.args, env);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(QString::fromUtf8(run.out), c.out);
        EXPECT_EQ(QString::fromUtf8(run.err), c.err);
    }
    // None of the failing cases made the GIF or the imported bitmap.
    EXPECT_FALSE(QFileInfo::exists(gif) || QFileInfo::exists(dir.filePath(QStringLiteral("in.bmp"))));
}

} // namespace

TEST_F(CommandLine, RecoverListsTheUnsavedWorkAndWritesItAsSaveWould)
{
    // A window's journal, left behind as by a crash: a loaded picture and one step.
    const QString data = dir.filePath(QStringLiteral("data"));
    const QString expected = dir.filePath(QStringLiteral("expected.bmp"));
    {
        Document doc;
        Feedback quiet;
        LoadPicture(doc, spinFile(), quiet);
        History history;
        Journal journal;
        // The journal observes the history, so each step recorded goes to the journal.
        history.setObserver(&journal);
        journal.enable(data + QStringLiteral("/rotavue/recovery"));
        // Starts the history from the loaded picture, under its file name.
        history.reset(doc, true, {doc.FileName, QString()});
        doc.SpinAreaLayer->fill(true);
        // The one step the listing reports.
        history.record(doc, QStringLiteral("Fill"));
        // Detached before the history is destroyed.
        history.setObserver(nullptr);
        // The bytes the recover command must reproduce.
        SavePicture(doc, expected, quiet);
    }
    const ProcessRun list = rotavueWithData({QStringLiteral("recover"), QStringLiteral("--list")}, data);
    EXPECT_EQ(list.exitCode, 0) << list.err.toStdString();
    // The listing is split on spaces; its first field is the id used below.
    const QList<QByteArray> fields = list.out.trimmed().split(' ');
    ASSERT_GE(fields.size(), 4) << list.out.toStdString();
    const QString id = QString::fromUtf8(fields[0]);
    EXPECT_TRUE(list.out.contains("  spin.bmp  ")) << list.out.toStdString();
    EXPECT_TRUE(list.out.endsWith("  1 step\n")) << list.out.toStdString();

    const ProcessRun json =
        rotavueWithData({QStringLiteral("recover"), QStringLiteral("--list"), QStringLiteral("--json")}, data);
    // With one journal, the JSON listing parses as one object.
    const QJsonObject o = QJsonDocument::fromJson(json.out).object();
    EXPECT_EQ(o[QStringLiteral("id")], id);
    EXPECT_EQ(o[QStringLiteral("name")], QStringLiteral("spin.bmp"));
    EXPECT_EQ(o[QStringLiteral("steps")], 1);
    EXPECT_EQ(o[QStringLiteral("damaged")], false);

    const QString out = dir.filePath(QStringLiteral("out.bmp"));
    const ProcessRun write = rotavueWithData({QStringLiteral("recover"), id, QStringLiteral("-o"), out}, data);
    EXPECT_EQ(write.exitCode, 0) << write.err.toStdString();
    // recover writes the same bytes as saving the document would.
    EXPECT_EQ(readFile(out), readFile(expected));
    // The work is still there to recover in the editor.
    EXPECT_TRUE(
        rotavueWithData({QStringLiteral("recover"), QStringLiteral("--list")}, data).out.startsWith(id.toUtf8()));

    const ProcessRun unknown =
        rotavueWithData({QStringLiteral("recover"), QStringLiteral("nothing"), QStringLiteral("-o"), out}, data);
    // An unknown id fails with status 1 and an error naming it.
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(unknown.err.startsWith("rotavue: nothing: ")) << unknown.err.toStdString();
    // recover with no id, and with an id but no -o, are usage errors with status 2.
    EXPECT_EQ(rotavueWithData({QStringLiteral("recover")}, data).exitCode, 2);
    EXPECT_EQ(rotavueWithData({QStringLiteral("recover"), id}, data).exitCode, 2);
}
