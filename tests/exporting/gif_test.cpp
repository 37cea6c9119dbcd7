#include "document/errors.h"
#include "export_fixture.h"
#include "exporting/animation_gif.h"
#include "exporting/frame_images.h"

#include <gtest/gtest.h>

#include <QStandardPaths>

using namespace rv;
using namespace rv::test;

namespace {

struct GifCase {
    const char* name;
    int n;
    std::function<bool(int, int)> area;
    int scale = 1;
    // Changes made after loading, as editing would: spin pixels in no colour layer, or in two.
    std::function<void(Document&)> edit = [](Document&) {};
    int ordinaryColors = 0; // palette entries the other pixels use; 0: all but the spin colours
};

void PrintTo(const GifCase& c, std::ostream* os)
{
    *os << c.name;
}

bool onePixel(int x, int y)
{
    return x == 123 && y == 45;
}
bool corner(int x, int y)
{
    return x >= 300 && y >= 185;
}
bool wholePicture(int, int)
{
    return true;
}
bool disc(int x, int y)
{
    return (x - 160) * (x - 160) + (y - 100) * (y - 100) < 40 * 40;
}

void uncolourAndOverlap(Document& doc)
{
    for (int x = 0; x < 40; ++x) {
        for (int k = 0; k < doc.spinCount(); ++k)
            doc.SpinColorLayers[k]->setPixel(x, 10, false); // white
        doc.SpinColorLayers[1]->setPixel(x, 20, true);      // two colours
    }
}

class GifFrames : public TempFilesTest, public ::testing::WithParamInterface<GifCase> {};

TEST_P(GifFrames, PillowDecodesEveryViewFrameOnceAround)
{
    const GifCase& c = GetParam();
    Document doc = loadDocument(put(QStringLiteral("spin.bmp"), spinPicture(c.n, c.area, c.ordinaryColors)));
    c.edit(doc);
    const QString gifPath = dir.filePath(QStringLiteral("spin.gif"));
    ExportSpinAnimation(doc, gifPath, c.scale);

    DecodedGif gif;
    QString missing;
    if (!decodeWithPillow(gifPath, gif, missing)) GTEST_SKIP() << "GIF not decoded: " << missing.toStdString();
    ASSERT_EQ(gif.frames, c.n);
    EXPECT_EQ(QSize(gif.width, gif.height), QSize(320 * c.scale, 200 * c.scale));
    // A single frame has nothing to repeat: no loop block.
    EXPECT_EQ(gif.loop, c.n > 1 ? QJsonValue(0) : QJsonValue()) << "loops forever";
    EXPECT_EQ(gif.durations, std::vector<int>(c.n, 120));
    for (int p = 0; p < c.n; ++p)
        EXPECT_EQ(firstDifference(gif.images[p], doc, p, c.scale), QString()) << "frame " << p;

    // Frame 0 is the whole picture; the others only the rectangle around the spin pixels.
    QRect spin;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            if (c.area(x, y)) spin |= QRect(x * c.scale, y * c.scale, c.scale, c.scale);
    ASSERT_EQ(gif.boxes.size(), std::size_t(c.n));
    EXPECT_EQ(gif.boxes[0], QRect(0, 0, 320 * c.scale, 200 * c.scale));
    for (int p = 1; p < c.n; ++p)
        EXPECT_EQ(gif.boxes[p], spin) << "frame " << p;
}

// No larger than ImageMagick's optimised GIF of the same frames (each later frame reduced to the
// rectangle that changed, unchanged pixels transparent), but for giflib's compression: it clears its
// code table one code before the table is full, where ImageMagick uses that last code too, so a frame
// that fills the table can come out a few bytes longer. Those bytes are allowed, nothing more.
using GifSize = GifFrames;

TEST_P(GifSize, NoLargerThanImageMagicksOptimisedGif)
{
    const GifCase& c = GetParam();
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (convert.isEmpty()) GTEST_SKIP() << "needs ImageMagick's convert";
    Document doc = loadDocument(put(QStringLiteral("spin.bmp"), spinPicture(c.n, c.area, c.ordinaryColors)));
    c.edit(doc);
    QStringList args{QStringLiteral("-delay"), QString::number(kGifFrameDelay), QStringLiteral("-loop"),
                     QStringLiteral("0")};
    for (int p = 0; p < c.n; ++p)
        args << put(SpinFrameFileName(p), SpinFramePng(doc, p));
    if (c.scale != 1) args << QStringLiteral("-scale") << QStringLiteral("%1%").arg(c.scale * 100);
    const QString theirs = dir.filePath(QStringLiteral("theirs.gif"));
    args << QStringLiteral("-layers") << QStringLiteral("Optimize") << theirs;
    const ProcessRun run = runProgram(convert, args, QProcessEnvironment::systemEnvironment());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    const qsizetype ours = SpinAnimationGif(doc, c.scale).size();
    const qsizetype imageMagicks = readFile(theirs).size();
    EXPECT_LE(ours, imageMagicks + imageMagicks / 1000);
    std::printf("%-28s ours %8lld  ImageMagick %8lld\n", c.name, (long long)ours, (long long)imageMagicks);
}

INSTANTIATE_TEST_SUITE_P(
    SpinAreas, GifFrames,
    ::testing::Values(GifCase{"N1OnePixel", 1, onePixel}, GifCase{"N8OnePixel", 8, onePixel},
                      GifCase{"N32OnePixel", 32, onePixel}, GifCase{"N1Corner", 1, corner},
                      GifCase{"N8Corner", 8, corner}, GifCase{"N32Corner", 32, corner},
                      GifCase{"N1Whole", 1, wholePicture}, GifCase{"N8Whole", 8, wholePicture},
                      GifCase{"N32Whole", 32, wholePicture}, GifCase{"N8CornerDoubled", 8, corner, 2},
                      GifCase{"N32OnePixelDoubled", 32, onePixel, 2}, GifCase{"N8DiscTripled", 8, disc, 3},
                      GifCase{"N32CornerQuadrupled", 32, corner, 4},
                      GifCase{"N8UncolouredAndOverlapping", 8, wholePicture, 1, uncolourAndOverlap},
                      GifCase{"N8DiscInAFewColours", 8, disc, 1, [](Document&) {}, 16}),
    [](const auto& info) { return std::string(info.param.name); });

// One frame (no loop block), large frames that clear the LZW table many times, frames of a few pixels.
INSTANTIATE_TEST_SUITE_P(SpinAreas, GifSize,
                         ::testing::Values(GifCase{"N1Whole", 1, wholePicture}, GifCase{"N32Whole", 32, wholePicture},
                                           GifCase{"N8Corner", 8, corner}, GifCase{"N8CornerDoubled", 8, corner, 2},
                                           GifCase{"N32OnePixelDoubled", 32, onePixel, 2},
                                           GifCase{"N8UncolouredAndOverlapping", 8, wholePicture, 1,
                                                   uncolourAndOverlap}),
                         [](const auto& info) { return std::string(info.param.name); });

using GifExport = TempFilesTest;

TEST_F(GifExport, AFrameOfMoreThan256ColoursIsRefusedAndNothingIsWritten)
{
    // An ordinary picture using all 256 entries, with a spin area painted in colours it does not hold.
    BmpLayout layout;
    layout.palette = testPalette();
    Document doc = loadDocument(put(QStringLiteral("full.bmp"), makeBmp(layout)));
    doc.SpinAreaLayer->setPixel(0, 0, true);
    doc.SpinColorLayers[0]->setPixel(0, 0, true);
    doc.SpinAreaLayer->setPixel(5, 0, true); // uncoloured: white
    const QString gifPath = put(QStringLiteral("old.gif"), QByteArray("old"));
    try {
        ExportSpinAnimation(doc, gifPath, 1);
        FAIL() << "exported";
    } catch (const RejectedFile& e) {
        EXPECT_EQ(e.text(), kTooManyColorsMessage);
    }
    EXPECT_EQ(readFile(gifPath), QByteArray("old"));
}

} // namespace
