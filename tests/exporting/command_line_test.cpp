#include "document/history.h"
#include "document/loading.h"
#include "document/saving.h"
#include "export_fixture.h"
#include "exporting/animation_gif.h"
#include "recovery/journal.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace rv;
using namespace rv::test;

namespace {

bool corner(int x, int y)
{
    return x >= 300 && y >= 185;
}

// The program run as from a terminal without any display: no DISPLAY, no WAYLAND_DISPLAY, and a Qt
// platform that does not exist, so that creating a GUI application would abort.
class CommandLine : public TempFilesTest {
protected:
    ProcessRun rotavue(const QStringList& args, const QString& dataHome = QString())
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!dataHome.isEmpty()) env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform"));
        return runProgram(QStringLiteral(ROTAVUE_PROGRAM), args, env);
    }
    QString spinFile() { return put(QStringLiteral("spin.bmp"), spinPicture(8, corner)); }
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }
};

TEST_F(CommandLine, InfoDescribesEachFileOnALineAndTheRefusalsOnStandardError)
{
    const QString spin =
        put(QStringLiteral("tall.bmp"),
            makeSpinBmp(2, 400, [](int x, int y) { return std::uint8_t(x < 3 && y < 100 ? 254 + x % 2 : 7); }));
    BmpLayout plain;
    const QString ordinary = put(QStringLiteral("plain.bmp"), makeBmp(plain));
    const QString damaged = put(QStringLiteral("damaged.bmp"), makeBmp(plain).left(500));
    const QString text = put(QStringLiteral("notes.txt"), QByteArray("hello"));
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

    const ProcessRun bad = rotavue({QStringLiteral("info"), damaged, spin, text, missing});
    EXPECT_EQ(bad.exitCode, 1);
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
    const ProcessRun run = rotavue({QStringLiteral("info"), QStringLiteral("--json"), spin, missing});
    EXPECT_EQ(run.exitCode, 1);
    const QList<QByteArray> lines = run.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2) << run.out.toStdString();
    const QJsonObject first = QJsonDocument::fromJson(lines[0]).object();
    EXPECT_EQ(first[QStringLiteral("file")], spin);
    EXPECT_EQ(first[QStringLiteral("height")], 200);
    EXPECT_EQ(first[QStringLiteral("spinBitmap")], true);
    EXPECT_EQ(first[QStringLiteral("spinColorCount")], 8);
    EXPECT_EQ(first[QStringLiteral("spinColors")].toArray().size(), 8);
    EXPECT_EQ(first[QStringLiteral("spinPixels")], 20 * 15);
    EXPECT_EQ(
        QJsonDocument::fromJson(lines[1]).object(),
        (QJsonObject{{QStringLiteral("file"), missing}, {QStringLiteral("error"), QStringLiteral("File not found.")}}));
}

TEST_F(CommandLine, ExportWritesTheGifOfTheOpenedPicture)
{
    const QString spin = spinFile();
    const Document doc = loadDocument(spin);
    for (int scale : {1, 2}) {
        const QString out = dir.filePath(QStringLiteral("out%1.gif").arg(scale));
        const ProcessRun run = rotavue({QStringLiteral("export"), spin, QStringLiteral("-o"), out,
                                        QStringLiteral("--scale"), QString::number(scale)});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty() && run.err.isEmpty());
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
    for (int p = 0; p < 8; ++p)
        expected << QStringLiteral("frame-%1.png").arg(p, 2, 10, QLatin1Char('0'));
    ASSERT_EQ(QDir(out).entryList(QDir::Files), expected);
    for (int p = 0; p < 8; ++p) {
        const QImage image(QDir(out).filePath(expected[p]));
        EXPECT_EQ(firstDifference(image, doc, p, 1), QString()) << "frame " << p;
    }
}

TEST_F(CommandLine, FailuresWriteNothing)
{
    const QString spin = spinFile();
    const QString damaged = put(QStringLiteral("damaged.bmp"), spinPicture(8, corner).left(2000));
    const QString old = put(QStringLiteral("old.gif"), QByteArray("old"));
    const QString nowhere = dir.filePath(QStringLiteral("no/such/folder/out.gif"));
    struct Case {
        QStringList args;
        int exitCode;
        QString error; // the start of standard error
    };
    const std::vector<Case> cases = {
        {{QStringLiteral("export"), damaged, QStringLiteral("-o"), old},
         1,
         "rotavue: " + damaged + ": Bitmap image is not valid.\n"},
        {{QStringLiteral("export"), spin, QStringLiteral("-o"), nowhere},
         1,
         "rotavue: " + nowhere + ": File not found.\n"},
        {{QStringLiteral("frames"), damaged, QStringLiteral("-o"), dir.filePath(QStringLiteral("f"))},
         1,
         "rotavue: " + damaged + ": Bitmap image is not valid.\n"},
        {{QStringLiteral("export"), spin}, 2, QStringLiteral("rotavue export: no output given")},
        {{QStringLiteral("export"), spin, QStringLiteral("-o"), old, QStringLiteral("--scale"), QStringLiteral("3")},
         2,
         QStringLiteral("rotavue export: --scale must be 1 or 2")},
        {{QStringLiteral("export"), spin, spin, QStringLiteral("-o"), old},
         2,
         QStringLiteral("rotavue export: give exactly one FILE")},
        {{QStringLiteral("frames"), spin, QStringLiteral("--bogus")},
         2,
         QStringLiteral("rotavue frames: Unknown option 'bogus'")},
        {{QStringLiteral("info")}, 2, QStringLiteral("rotavue info: no file given")},
        {{QStringLiteral("--bogus")}, 2, QStringLiteral("rotavue: Unknown option 'bogus'")},
    };
    const QStringList before = files();
    for (const Case& c : cases) {
        const ProcessRun run = rotavue(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(QString::fromUtf8(run.err).startsWith(c.error)) << run.err.toStdString();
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

    const ProcessRun version = rotavue({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(
        QString::fromUtf8(version.out).contains(QRegularExpression(QStringLiteral("^rotavue \\d+\\.\\d+\\.\\d+\n$"))))
        << version.out.toStdString();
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
        history.setObserver(&journal);
        journal.enable(data + QStringLiteral("/rotavue/recovery"));
        history.reset(doc, true, {doc.FileName, QString()});
        doc.SpinAreaLayer->fill(true);
        history.record(doc, QStringLiteral("Fill"));
        history.setObserver(nullptr);
        SavePicture(doc, expected, quiet);
    }
    const ProcessRun list = rotavue({QStringLiteral("recover"), QStringLiteral("--list")}, data);
    EXPECT_EQ(list.exitCode, 0) << list.err.toStdString();
    const QList<QByteArray> fields = list.out.trimmed().split(' ');
    ASSERT_GE(fields.size(), 4) << list.out.toStdString();
    const QString id = QString::fromUtf8(fields[0]);
    EXPECT_TRUE(list.out.contains("  spin.bmp  ")) << list.out.toStdString();
    EXPECT_TRUE(list.out.endsWith("  1 steps\n")) << list.out.toStdString();

    const ProcessRun json =
        rotavue({QStringLiteral("recover"), QStringLiteral("--list"), QStringLiteral("--json")}, data);
    const QJsonObject o = QJsonDocument::fromJson(json.out).object();
    EXPECT_EQ(o[QStringLiteral("id")], id);
    EXPECT_EQ(o[QStringLiteral("name")], QStringLiteral("spin.bmp"));
    EXPECT_EQ(o[QStringLiteral("steps")], 1);
    EXPECT_EQ(o[QStringLiteral("damaged")], false);

    const QString out = dir.filePath(QStringLiteral("out.bmp"));
    const ProcessRun write = rotavue({QStringLiteral("recover"), id, QStringLiteral("-o"), out}, data);
    EXPECT_EQ(write.exitCode, 0) << write.err.toStdString();
    EXPECT_EQ(readFile(out), readFile(expected));
    // The work is still there to recover in the editor.
    EXPECT_TRUE(rotavue({QStringLiteral("recover"), QStringLiteral("--list")}, data).out.startsWith(id.toUtf8()));

    const ProcessRun unknown =
        rotavue({QStringLiteral("recover"), QStringLiteral("nothing"), QStringLiteral("-o"), out}, data);
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(unknown.err.startsWith("rotavue: nothing: ")) << unknown.err.toStdString();
    EXPECT_EQ(rotavue({QStringLiteral("recover")}, data).exitCode, 2);
    EXPECT_EQ(rotavue({QStringLiteral("recover"), id}, data).exitCode, 2);
}
