// Hostile pictures imported by the command line in a process whose address space is limited: a file
// that would decode to more than the import allows fails with its message (or keeps within the
// bounds) instead of taking the machine, and standard error holds only the program's own lines.
#include "export_fixture.h"
#include "support/picture_bytes.h"

#include <QThread>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace rv;
using namespace rv::test;

namespace {

constexpr rlim_t kMB = 1024 * 1024;
// The most an accepted picture may take while it is imported.
constexpr rlim_t kPictureBudget = 600 * kMB;

// The address space the program holds without any picture: the libraries, the image plugins and the
// heap (in one arena: see below), and a stack for each thread that scales pictures.
rlim_t programSpace()
{
    return 160 * kMB + rlim_t(QThread::idealThreadCount()) * 8 * kMB;
}

class ImportBounds : public TempFilesTest {
protected:
    // rotavue import IN -o OUT.bmp FIT under the limit.
    ProcessRun import(const QString& in, const QString& fit)
    {
        const QStringList args{QStringLiteral("import"), in, QStringLiteral("-o"),
                               dir.filePath(QStringLiteral("out.bmp")), fit};
        QProcessEnvironment env = headlessEnvironment();
        // Each thread's heap arena would reserve 64 MB of address space that it mostly never uses.
        env.insert(QStringLiteral("MALLOC_ARENA_MAX"), QStringLiteral("1"));
#if defined(__SANITIZE_ADDRESS__)
        // The sanitizer reserves terabytes of address space for itself: no limit can be set.
        return runProgram(QStringLiteral(ROTAVUE_PROGRAM), args, env);
#else
        const rlim_t space = programSpace() + kPictureBudget;
        return runProgram(QStringLiteral(ROTAVUE_PROGRAM), args, env, QString(), [space] {
            const rlimit limit{space, space};
            ::setrlimit(RLIMIT_AS, &limit);
        });
#endif
    }
};

TEST_F(ImportBounds, HostilePicturesFailOrFitWithinTheLimit)
{
    const char* tooLarge = "Picture is too large: 16000x16000 pixels, more than 100 megapixels";
    const char* damaged = "Picture data are damaged or incomplete";
    const auto grey = [](int x, int y) { return (x + y) / 257; };
    const QByteArray png = [] {
        QImage picture(640, 400, QImage::Format_RGB32);
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 640; ++x)
                picture.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x * y) % 256));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        return bytes;
    }();
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* fit;
        const char* error; // nullptr: imported
    };
    const Case cases[] = {
        // 65535x1 and 1x65535: Fill keeps a pixel or two of them, Fit a line.
        {"thin.gif", makeGif(65535, 1, 65535, 1, grey), "--fill", nullptr},
        {"tall.gif", makeGif(1, 65535, 1, 65535, grey), "--fill", nullptr},
        {"tall-fit.gif", makeGif(1, 65535, 1, 65535, grey), "--fit", nullptr},
        // Tiny files with huge pictures: refused before decoding, or decoded within the limit.
        {"screen.gif", makeGif(16000, 16000, 1, 1, grey), "--fit", tooLarge},
        {"screen-at-limit.gif", makeGif(10000, 10000, 1, 1, grey), "--fill", nullptr},
        // Qt's reader holds the canvas of an animated WebP twice.
        {"huge-canvas.webp", makeAnimatedWebp(16000, 16000), "--fit", tooLarge},
        {"canvas.webp", makeAnimatedWebp(10000, 10000), "--fit",
         "Picture is too large: 10000x10000 pixels, more than 50 megapixels for an animated WebP"},
        {"canvas-at-limit.webp", makeAnimatedWebp(7000, 7000), "--stretch", nullptr},
        {"progressive-cmyk.jpg", makeProgressiveJpeg(16000, 16000, 4, 1), "--fit", tooLarge},
        {"progressive-cmyk-at-limit.jpg", makeProgressiveJpeg(7000, 7000, 4, 1), "--fit", damaged},
        {"deflated-at-limit.tif", makeDeflatedTiff(10000, 10000, 100), "--fill", nullptr},
        {"scans.jpg", makeProgressiveJpeg(64, 64, 3, 5000), "--fit", damaged},
        // What libpng prints itself when the data end early.
        {"cut.png", png.left(png.size() / 2), "--fit", damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
#if defined(__SANITIZE_ADDRESS__)
        // Without a limit the pictures at the limit show nothing that smaller ones do not.
        if (QByteArray(c.name).contains("at-limit")) continue;
#endif
        const QString path = put(QString::fromLatin1(c.name), c.bytes);
        const ProcessRun run = import(path, QString::fromLatin1(c.fit));
        EXPECT_EQ(run.exitCode, c.error ? 1 : 0);
        EXPECT_EQ(run.err.toStdString(), c.error ? "rotavue: " + path.toStdString() + ": " + c.error + "\n" : "");
    }
}

} // namespace
