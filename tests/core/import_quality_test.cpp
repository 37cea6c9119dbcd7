// The imported picture against a general-purpose tool's reduction to the same number of colours:
// on real photographs it must come at least as close to the smoothly scaled original.
#include "importing/import_picture.h"

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>

using namespace rv;

namespace {

// Photographs that Debian ships with python3-skimage.
const QString kPhotoFolder = QStringLiteral("/usr/lib/python3/dist-packages/skimage/data/");
const char* const kPhotos[] = {"astronaut.png", "coffee.png", "hubble_deep_field.jpg"};

// Peak signal-to-noise ratio over the red, green and blue values of two 320x200 pictures, in dB.
double psnr(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)})
                sum += double(d) * d;
        }
    const double mse = sum / (3.0 * kPixelCount);
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

TEST(ImportQuality, AtLeastAsCloseAsAGeneralPurposeReduction)
{
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (convert.isEmpty() || !QFileInfo(kPhotoFolder + QLatin1String(kPhotos[0])).isFile())
        GTEST_SKIP() << "needs ImageMagick's convert and the photographs of python3-skimage";
    QTemporaryDir dir;
    std::printf("%-24s %-10s %8s %8s\n", "photograph", "dithering", "import", "convert");
    for (const char* name : kPhotos) {
        const QString path = kPhotoFolder + QLatin1String(name);
        const QImage reference =
            FitPicture(QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied), ImportFit::Fill, kBlack);
        const QString referencePath = dir.filePath(QStringLiteral("reference.png"));
        ASSERT_TRUE(reference.save(referencePath));
        const ImportSource source = ReadImportSource(path);
        for (bool dither : {true, false}) {
            SCOPED_TRACE(testing::Message() << name << (dither ? " dithered" : " not dithered"));
            ImportOptions options;
            options.fit = ImportFit::Fill;
            options.dither = dither;
            const double ours = psnr(QuantizedImage(ImportResult(source, options)), reference);

            const QString reducedPath = dir.filePath(QStringLiteral("reduced.png"));
            QStringList args{referencePath};
            if (!dither) args << QStringLiteral("+dither");
            args << QStringLiteral("-colors") << QString::number(kDefaultImportColors) << reducedPath;
            ASSERT_EQ(QProcess::execute(convert, args), 0);
            const QImage reduced = QImage(reducedPath).convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(reduced.size(), reference.size());
            const double theirs = psnr(reduced, reference);

            std::printf("%-24s %-10s %8.2f %8.2f\n", name, dither ? "on" : "off", ours, theirs);
            EXPECT_GE(ours, theirs);
        }
    }
}

} // namespace
