#include "document/errors.h"
#include "exporting/frame_images.h"
#include "support/temp_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <map>

using namespace rv;
using namespace rv::test;

namespace {

// Every entry of folder, hidden ones included: a file's bytes, a link's target, "folder" for a folder.
std::map<QString, QByteArray> entries(const QString& folder)
{
    std::map<QString, QByteArray> found;
    const QDir dir(folder);
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        QFile file(entry.filePath());
        found[entry.fileName()] = entry.isSymLink()                ? "-> " + QFile::encodeName(entry.symLinkTarget())
                                  : entry.isDir()                  ? QByteArray("folder")
                                  : file.open(QIODevice::ReadOnly) ? file.readAll()
                                                                   : QByteArray("unreadable");
    }
    return found;
}

} // namespace

using FrameFiles = TempFilesTest;

TEST_F(FrameFiles, AFailureAtAnyStepLeavesTheFolderAsItWas)
{
    const QString outside = put(QStringLiteral("outside.png"), QByteArray("not a frame of the folder"));
    const struct {
        const char* name;
        int oldFrames;
        bool linkedFrame; // frame-01.png a link to a file outside the folder
    } cases[] = {
        {"a longer sequence", 6, false},
        {"a shorter sequence and a linked frame", 2, true},
        {"no sequence", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QDir seq(folder);
        for (int phase = 0; phase < c.oldFrames; ++phase)
            writeFile(seq.filePath(SpinFrameFileName(phase)), "old frame " + QByteArray::number(phase));
        if (c.linkedFrame) {
            QFile::remove(seq.filePath(SpinFrameFileName(1)));
            ASSERT_TRUE(QFile::link(outside, seq.filePath(SpinFrameFileName(1))));
        }
        writeFile(seq.filePath(QStringLiteral("notes.txt")), "the user's own file");
        std::vector<OutputFile> frames;
        for (int phase = 0; phase < 4; ++phase)
            frames.push_back({seq.filePath(SpinFrameFileName(phase)), "new frame " + QByteArray::number(phase)});
        QStringList replaced;
        for (int phase = 0; phase < 100; ++phase)
            replaced << seq.filePath(SpinFrameFileName(phase));
        const std::map<QString, QByteArray> before = entries(folder);

        // Step k fails with an I/O error, for every k until a run takes no more steps than that.
        int failing = 0;
        for (bool failed = true; failed;) {
            ++failing;
            int steps = 0;
            QString failedPath;
            try {
                ReplaceFrameFiles(folder, frames, replaced, failedPath, [&] { return ++steps == failing ? EIO : 0; });
                failed = false;
            } catch (const FileFailure& e) {
                EXPECT_EQ(e.text(), errorFromErrno(EIO).text()) << failing;
                EXPECT_FALSE(failedPath.isEmpty()) << failing;
                EXPECT_EQ(entries(folder), before) << "step " << failing;
            }
        }
        // Each frame written, the folder for the old ones made, each old frame moved, each new one renamed.
        EXPECT_EQ(failing - 1, 4 + 1 + c.oldFrames + 4);

        std::map<QString, QByteArray> after{{QStringLiteral("notes.txt"), "the user's own file"}};
        for (const OutputFile& frame : frames)
            after[QFileInfo(frame.path).fileName()] = frame.bytes;
        EXPECT_EQ(entries(folder), after);
        QFile kept(outside);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("not a frame of the folder"));
    }
}

TEST(FrameNames, SortInTheOrderOfTheFramesWhateverTheirNumber)
{
    // Video tools read a sequence in the order of its names: a smooth cycle has up to 256 frames.
    for (const int count : {16, 100, 101, 256}) {
        QStringList names;
        for (int frame = 0; frame < count; ++frame)
            names << SpinFrameFileName(frame, count);
        QStringList sorted = names;
        sorted.sort();
        EXPECT_EQ(sorted, names) << count;
        EXPECT_EQ(names.front(), count > 100 ? QStringLiteral("frame-000.png") : QStringLiteral("frame-00.png"));
    }
}
