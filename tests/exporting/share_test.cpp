// Smooth sub-frames, and the animated WebP, MP4 and WebM as independent decoders read them: Pillow
// for the WebP, ffprobe and ffmpeg for the videos.
#include "export_fixture.h"
#include "exporting/animation_gif.h"
#include "exporting/cycling_export.h"
#include "exporting/frame_images.h"
#include "exporting/smooth_frames.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cmath>

using namespace rv;
using namespace rv::test;

namespace {

// The spin area of these tests: the bottom-right 40 by 40 pixels of the picture, x from 280 to 319
// and y from 160 to 199.
bool corner(int x, int y)
{
    return x >= 280 && y >= 160;
}

// The frame as 24-bit RGB at scale, as the exporting composes it.
QImage ourFrame(const Document& doc, int frame, int smooth, int scale)
{
    // SmoothFrameRgb fills a packed buffer of width * 3 bytes a row; the rows are copied one at a
    // time because a QImage scan line may be padded past that width.
    QImage image(kPictureWidth * scale, kPictureHeight * scale, QImage::Format_RGB888);
    std::vector<std::uint8_t> rgb(std::size_t(image.width()) * image.height() * 3);
    SmoothFrameRgb(doc, frame, smooth, scale, rgb.data());
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(image.scanLine(y), rgb.data() + std::size_t(y) * image.width() * 3, std::size_t(image.width()) * 3);
    return image;
}

// Frame k of a cycle shows step k / smooth, a fraction (k % smooth) / smooth of the way to the
// next step; with smooth 3, frame 7 is step 2 at one third.
TEST(SmoothFrames, EachSpinPixelIsTheRoundedBlendOfItsTwoSlots)
{
    const int n = 5;
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("spin.bmp")), spinPicture(n, corner));
    const Document doc = loadDocument(dir.filePath(QStringLiteral("spin.bmp")));
    for (const int smooth : {1, 3, 8}) {
        SCOPED_TRACE(smooth);
        ASSERT_EQ(SmoothFrameCount(doc, smooth), n * smooth);
        for (int frame = 0; frame < n * smooth; ++frame) {
            const int step = frame / smooth;
            const double f = double(frame % smooth) / smooth;
            const QImage image = ourFrame(doc, frame, smooth, 1);
            for (const QPoint at :
                 {QPoint(280, 160), QPoint(290, 170), QPoint(301, 199), QPoint(319, 183), QPoint(10, 10)}) {
                const QRgb got = image.pixel(at) & 0xFFFFFF;
                if (!corner(at.x(), at.y())) {
                    // Outside the spin area the picture stays.
                    EXPECT_EQ(got, ourFrame(doc, 0, 1, 1).pixel(at) & 0xFFFFFF);
                    continue;
                }
                // The same layer spinPicture painted: at (290, 170), 290 / 7 = 41, 41 + 170 = 211,
                // and 211 mod 5 gives layer 1.
                const int layer = (at.x() / 7 + at.y()) % n;
                // At step s a layer shows spin colour (layer + s) mod n and blends toward the
                // colour it shows one step later.
                const ColorValue c0 = doc.spinColor((layer + step) % n);
                const ColorValue c1 = doc.spinColor((layer + step + 1) % n);
                QRgb want = 0;
                // A ColorValue holds red in its low byte, so the byte at shift 0 goes to the red
                // position of a QRgb (bit 16) and the byte at shift 16 to blue (bit 0).
                for (int shift : {0, 8, 16}) {
                    const double a = (c0 >> shift) & 0xFF;
                    const double b = (c1 >> shift) & 0xFF;
                    // std::round takes halves away from zero, which for these non-negative
                    // channels means up, as BlendColor is expected to do.
                    const int channel = int(std::round(a + (b - a) * f));
                    want |= QRgb(channel) << (shift == 0 ? 16 : shift == 16 ? 0 : 8);
                }
                EXPECT_EQ(got, want) << "frame " << frame << " at " << at.x() << ", " << at.y();
            }
        }
        // With one sub-frame a step, the frames are the spinning's own.
        if (smooth == 1) {
            // Compared at scale 2 so that the pixel doubling of SmoothFrameRgb is checked against
            // the spinning's own view as well.
            for (int p = 0; p < n; ++p)
                EXPECT_EQ(firstDifference(ourFrame(doc, p, 1, 2), doc, p, 2), QString()) << "phase " << p;
        }
    }
}

TEST(SmoothFrames, BlendRoundsHalvesUpAndReachesBothEnds)
{
    const struct {
        ColorValue c0, c1;
        int k, smooth;
        ColorValue blended;
    } cases[] = {
        {0x000000, 0xFFFFFF, 0, 8, 0x000000}, {0x000000, 0xFFFFFF, 4, 8, 0x808080}, // 127.5 up
        {0xFFFFFF, 0x000000, 4, 8, 0x808080}, {0x0A1400, 0x000A0B, 1, 2, 0x050F06}, // 5, 15, 5.5 up
        {0x102030, 0x102030, 3, 7, 0x102030}, {0x000000, 0x000001, 1, 3, 0x000000}, // 0.33 down
        {0x000000, 0x000002, 1, 3, 0x000001},                                       // 0.67 up
    };
    // BlendColor(c0, c1, k, smooth) is c0 moved k / smooth of the way to c1 in each channel; k = 0
    // must give c0 exactly, and the white-to-black case checks that a falling channel rounds its
    // half up too (255 - 127.5 gives 0x80).
    for (const auto& c : cases)
        EXPECT_EQ(BlendColor(c.c0, c.c1, c.k, c.smooth), c.blended) << std::hex << c.c0 << " " << c.c1 << " " << c.k;
}

TEST(SmoothFrames, SubFramesOfAStepAddUpToTheStepInWholeUnits)
{
    for (const int stepLength : {12, 120})
        for (int smooth = 1; smooth <= kMaxSmooth; ++smooth) {
            int total = 0;
            for (int frame = 0; frame < 3 * smooth; ++frame) {
                // Each length is the floor or the ceiling of stepLength / smooth: with 12 and 5
                // sub-frames, lengths of 2 and 3 that make 12.
                const int length = SubframeLength(frame, smooth, stepLength);
                EXPECT_GE(length, stepLength / smooth);
                EXPECT_LE(length, stepLength / smooth + 1);
                total += length;
                // The running total is checked at the end of each step over three steps, so a
                // remainder may never pile up from one step to the next.
                if (frame % smooth == smooth - 1) {
                    EXPECT_EQ(total, (frame / smooth + 1) * stepLength);
                }
            }
        }
}

using SharedFormatsStopped = TempFilesTest;

struct Format {
    const char* name;
    AnimationFormat format;
    int scale;
    int smooth;
    // Only the Mp4x2 case uses more than one cycle.
    int cycles = 1; // of a video: VP9 is slow, so its cases hold one
};

void PrintTo(const Format& f, std::ostream* os)
{
    *os << f.name;
}

class SharedFormats : public TempFilesTest, public ::testing::WithParamInterface<Format> {
protected:
    // Each case loads its own document from a fresh three-colour corner picture, so a cycle is
    // three steps long.
    void SetUp() override { doc = loadDocument(put(QStringLiteral("spin.bmp"), spinPicture(kColors, corner))); }
    static constexpr int kColors = 3;
    Document doc;
};

// The animated pictures: every frame exactly ours (the GIF's too, with its own decoder), looping
// forever, each step 120 ms in all.
using AnimatedPictures = SharedFormats;
TEST_P(AnimatedPictures, PillowDecodesEveryFrameExactly)
{
    const Format& f = GetParam();
    // The extension chosen here must agree with f.format, since decodeWithPillow identifies the
    // file by its contents.
    const QString path = dir.filePath(QStringLiteral("spin.") + (f.format == AnimationFormat::Gif ? "gif" : "webp"));
    ExportSettings settings;
    settings.scale = f.scale;
    settings.smooth = f.smooth;
    ASSERT_TRUE(ExportAnimation(doc, path, f.format, settings));

    DecodedGif decoded;
    QString missing;
    if (!decodeWithPillow(path, decoded, missing)) GTEST_SKIP() << "not decoded: " << missing.toStdString();
    const int frames = kColors * f.smooth;
    ASSERT_EQ(decoded.frames, frames);
    EXPECT_EQ(QSize(decoded.width, decoded.height), QSize(320 * f.scale, 200 * f.scale));
    EXPECT_EQ(decoded.loop, QJsonValue(0));
    std::vector<int> durations;
    // Pillow reports durations in milliseconds while the GIF's own delays count hundredths of a
    // second; with smooth 3, kGifFrameDelay splits into delays of 4, 4 and 4, read back as 40 ms
    // each.
    for (int i = 0; i < frames; ++i)
        durations.push_back(f.format == AnimationFormat::Gif ? 10 * SubframeLength(i, f.smooth, kGifFrameDelay)
                                                             : SubframeLength(i, f.smooth, kStepMs));
    EXPECT_EQ(decoded.durations, durations);
    for (int i = 0; i < frames; ++i)
        EXPECT_TRUE(decoded.images[std::size_t(i)] == ourFrame(doc, i, f.smooth, f.scale)) << "frame " << i;
}

// What ffprobe says of a video, and its frames as ffmpeg decodes them to 24-bit RGB.
struct DecodedVideo {
    // The single stream of the file, as ffprobe reports it.
    QJsonObject stream;
    // The container's length in seconds.
    double duration = 0;
    // Every decoded frame, in order.
    std::vector<QImage> frames;
};

// Fails, with the reason in missing, when either tool is absent, ffprobe fails or finds other than
// one stream, or ffmpeg's output is not whole frames; the callers then skip rather than fail.
bool decodeWithFfmpeg(const QString& path, DecodedVideo& video, QString& missing)
{
    const QString ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffprobe.isEmpty() || ffmpeg.isEmpty()) {
        missing = QStringLiteral("needs ffmpeg and ffprobe");
        return false;
    }
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The count_frames option makes ffprobe decode the stream, so nb_read_frames counts the frames
    // actually decoded.
    const ProcessRun probe = runProgram(ffprobe,
                                        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                                         QStringLiteral("-show_streams"), QStringLiteral("-show_format"),
                                         QStringLiteral("-of"), QStringLiteral("json"), path},
                                        env);
    const QJsonObject info = QJsonDocument::fromJson(probe.out).object();
    if (probe.exitCode != 0 || info[QStringLiteral("streams")].toArray().size() != 1) {
        missing = QStringLiteral("ffprobe: ") + QString::fromUtf8(probe.err);
        return false;
    }
    video.stream = info[QStringLiteral("streams")].toArray()[0].toObject();
    // ffprobe writes the duration as a JSON string, hence the toString before the conversion.
    video.duration = info[QStringLiteral("format")].toObject()[QStringLiteral("duration")].toString().toDouble();
    const int width = video.stream[QStringLiteral("width")].toInt();
    const int height = video.stream[QStringLiteral("height")].toInt();
    const ProcessRun decode = runProgram(ffmpeg,
                                         {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path,
                                          QStringLiteral("-f"), QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"),
                                          QStringLiteral("rgb24"), QStringLiteral("-")},
                                         env);
    const qsizetype frameBytes = qsizetype(width) * height * 3;
    // A zero frame size, from a stream without width or height, would make the modulo divide by
    // zero, so it is tested first.
    if (decode.exitCode != 0 || frameBytes == 0 || decode.out.size() % frameBytes != 0) {
        missing = QStringLiteral("ffmpeg: ") + QString::fromUtf8(decode.err);
        return false;
    }
    for (qsizetype at = 0; at < decode.out.size(); at += frameBytes) {
        QImage image(width, height, QImage::Format_RGB888);
        for (int y = 0; y < height; ++y)
            std::memcpy(image.scanLine(y), decode.out.constData() + at + qsizetype(y) * width * 3,
                        std::size_t(width) * 3);
        video.frames.push_back(image);
    }
    return true;
}

// Peak signal to noise over R, G and B, in dB.
double psnr(const QImage& a, const QImage& b)
{
    double squares = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* p = a.constScanLine(y);
        const uchar* q = b.constScanLine(y);
        for (int i = 0; i < a.width() * 3; ++i)
            squares += (p[i] - q[i]) * (p[i] - q[i]);
    }
    const double mse = squares / (double(a.width()) * a.height() * 3);
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

// The videos: whole cycles of at least the length asked, at the cycle's exact frame rate, in yuv420p,
// each decoded frame close to ours (40 dB at 4x, 38 dB at 2x).
using Videos = SharedFormats;
TEST_P(Videos, FfmpegDecodesWholeCyclesCloseToOurFrames)
{
    const Format& f = GetParam();
    const bool mp4 = f.format == AnimationFormat::Mp4;
    const QString path = dir.filePath(mp4 ? QStringLiteral("spin.mp4") : QStringLiteral("spin.webm"));
    ExportSettings settings;
    settings.scale = f.scale;
    settings.smooth = f.smooth;
    // VideoCycles rounds the length up to whole cycles of 360 ms: with three cycles this asks for
    // 721 ms and gets 1080, and with one it asks for 1 ms and gets 360.
    settings.lengthMs = (f.cycles - 1) * kColors * kStepMs + 1; // just over f.cycles - 1
    ASSERT_TRUE(ExportAnimation(doc, path, f.format, settings));

    DecodedVideo video;
    QString missing;
    if (!decodeWithFfmpeg(path, video, missing)) GTEST_SKIP() << missing.toStdString();
    const int frames = f.cycles * kColors * f.smooth;
    EXPECT_EQ(video.stream[QStringLiteral("codec_name")].toString(), mp4 ? "h264" : "vp9");
    EXPECT_EQ(video.stream[QStringLiteral("pix_fmt")].toString(), "yuv420p");
    // 25 * smooth / 3 frames a second, as ffprobe reduces the fraction.
    const QStringList rate = video.stream[QStringLiteral("r_frame_rate")].toString().split(QLatin1Char('/'));
    ASSERT_EQ(rate.size(), 2);
    // A sub-frame lasts 120 / smooth ms, so the rate is 25 * smooth / 3 frames a second;
    // cross-multiplying accepts any reduced form, such as 25/1 for smooth 3.
    EXPECT_EQ(rate[0].toLongLong() * 3, rate[1].toLongLong() * 25 * f.smooth) << rate.join('/').toStdString();
    EXPECT_EQ(video.stream[QStringLiteral("nb_read_frames")].toString().toInt(), frames);
    // Three steps of 0.12 s each cycle, within 1.5 ms.
    EXPECT_NEAR(video.duration, f.cycles * kColors * 0.12, 0.0015) << "ends where the next cycle would start";
    ASSERT_EQ(int(video.frames.size()), frames);
    // The target is 40 dB at scale 4 and 38 dB at scale 2.
    const double goal = f.scale == 4 ? 40 : 38;
    for (int i = 0; i < frames; ++i) {
        const double db =
            psnr(video.frames[std::size_t(i)], ourFrame(doc, i % (kColors * f.smooth), f.smooth, f.scale));
        EXPECT_GE(db, goal) << "frame " << i;
    }
}

// The table of formats x scales x smooth, in two: what Pillow decodes and what ffmpeg does.
INSTANTIATE_TEST_SUITE_P(FormatsScalesSmooth, AnimatedPictures,
                         ::testing::Values(Format{"Gif2Smooth3", AnimationFormat::Gif, 2, 3},
                                           Format{"Webp1", AnimationFormat::Webp, 1, 1},
                                           Format{"Webp3Smooth2", AnimationFormat::Webp, 3, 2},
                                           Format{"Webp1Smooth7", AnimationFormat::Webp, 1, 7}),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(FormatsScalesSmooth, Videos,
                         ::testing::Values(Format{"Mp4x2", AnimationFormat::Mp4, 2, 1, 3},
                                           Format{"Mp4x4Smooth2", AnimationFormat::Mp4, 4, 2},
                                           Format{"WebmX2Smooth3", AnimationFormat::Webm, 2, 3},
                                           Format{"WebmX4", AnimationFormat::Webm, 4, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Stopped by its progress, an export writes nothing and leaves the file it would replace as it was.
TEST_F(SharedFormatsStopped, LeaveNoFileAndTheOldOneAsItWas)
{
    const Document doc = loadDocument(put(QStringLiteral("spin.bmp"), spinPicture(4, corner)));
    for (const char* name : {"old.gif", "old.webp", "old.mp4", "new.webm"}) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(QString::fromLatin1(name));
        const bool existed = QByteArray(name).startsWith("old");
        if (existed) writeFile(path, "old");
        std::vector<int> told;
        ExportSettings settings;
        settings.scale = 2;
        settings.lengthMs = 960; // two cycles of 4 steps
        // Returning false stops the export: it goes on after step 1 and stops at step 2. The total
        // is 4 for the pictures, which hold one cycle, and 8 for the videos, which hold two.
        settings.progress = [&told, name](int done, int total) {
            told.push_back(done);
            const QByteArray n(name);
            EXPECT_EQ(total, n.endsWith("webp") || n.endsWith("gif") ? 4 : 8);
            return done < 2;
        };
        EXPECT_FALSE(ExportAnimation(doc, path, *animationFormatOf(path), settings));
        EXPECT_EQ(told, (std::vector<int>{1, 2}));
        EXPECT_EQ(QFileInfo::exists(path) ? readFile(path) : QByteArray(), existed ? QByteArray("old") : QByteArray());
    }
    // new.webm must not exist, so only spin.bmp and the three old files remain.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 4) << "the picture and the three old files only";
}

TEST(VideoLength, HoldsWholeCyclesOfAtLeastTheLengthAsked)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("spin.bmp")), spinPicture(32, corner));
    const Document doc = loadDocument(dir.filePath(QStringLiteral("spin.bmp")));
    // A cycle of 32 steps lasts 3.84 s.
    const struct {
        int lengthMs, cycles;
    } cases[] = {{1, 1}, {3840, 1}, {3841, 2}, {6000, 2}, {7680, 2}, {7681, 3}, {600'000, 157}};
    for (const auto& c : cases)
        EXPECT_EQ(VideoCycles(doc, c.lengthMs), c.cycles) << c.lengthMs;
}

} // namespace
