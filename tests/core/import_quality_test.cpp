// The imported picture against the photograph scaled with a Lanczos filter in full precision and
// against a general-purpose tool's reduction of that same scaled picture to as many colours: the
// import, which reads a reduced photograph, scales it and quantises it, must come at least as close
// to the Lanczos-scaled original in every fit.
#include "importing/import_picture.h"

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <numbers>
#include <random>
#include <vector>

using namespace rv;

namespace {

// Photographs that Debian ships with python3-skimage.
const QString kPhotoFolder = QStringLiteral("/usr/lib/python3/dist-packages/skimage/data/");
const char* const kPhotos[] = {"astronaut.png", "coffee.png", "chelsea.png", "rocket.jpg", "hubble_deep_field.jpg"};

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

double lanczos3(double t)
{
    if (t == 0) return 1;
    if (std::abs(t) >= 3) return 0;
    const double a = std::numbers::pi * t;
    return 3 * std::sin(a) * std::sin(a / 3) / (a * a);
}

struct Tap {
    int index;
    double weight;
};

// For each of count output samples, the source samples of [start, start + length) (of size in all)
// it is made of and their weights: the Lanczos window widened by the reduction, cut at the ends of
// the source and normalised, pixel i's centre at i + 0.5.
std::vector<std::vector<Tap>> lanczosTaps(int size, double start, double length, int count)
{
    const double scale = length / count;
    const double widen = std::max(scale, 1.0);
    auto taps = std::vector<std::vector<Tap>>(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const double centre = start + (i + 0.5) * scale;
        double sum = 0;
        for (int j = std::max(0, int(std::floor(centre - 3 * widen)));
             j <= std::min(size - 1, int(std::ceil(centre + 3 * widen))); ++j) {
            const double w = lanczos3((j + 0.5 - centre) / widen);
            if (w == 0) continue;
            taps[std::size_t(i)].push_back({j, w});
            sum += w;
        }
        for (Tap& t : taps[std::size_t(i)])
            t.weight /= sum;
    }
    return taps;
}

// The opaque picture placed as the import places it and scaled there with the Lanczos filter in
// double precision, on black.
QImage lanczosFit(const QImage& picture, ImportFit fit)
{
    const FitGeometry place = fitGeometry(picture.size(), fit);
    const QSize size = place.size;
    const auto across = lanczosTaps(picture.width(), place.source.left(), place.source.width(), size.width());
    const auto down = lanczosTaps(picture.height(), place.source.top(), place.source.height(), size.height());
    // Rows first: every source row reduced to the target's width.
    std::vector<std::array<double, 3>> rows(std::size_t(picture.height()) * std::size_t(size.width()));
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            std::array<double, 3>& v = rows[std::size_t(y) * std::size_t(size.width()) + std::size_t(x)];
            for (const Tap& t : across[std::size_t(x)]) {
                const QRgb p = line[t.index];
                v[0] += t.weight * qRed(p);
                v[1] += t.weight * qGreen(p);
                v[2] += t.weight * qBlue(p);
            }
        }
    }
    QImage out(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    out.fill(Qt::black);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            std::array<double, 3> v{};
            for (const Tap& t : down[std::size_t(y)])
                for (int c = 0; c < 3; ++c)
                    v[std::size_t(c)] +=
                        t.weight *
                        rows[std::size_t(t.index) * std::size_t(size.width()) + std::size_t(x)][std::size_t(c)];
            const auto byte = [](double d) { return std::clamp(int(std::lround(d)), 0, 255); };
            out.setPixel(place.at.x() + x, place.at.y() + y, qRgb(byte(v[0]), byte(v[1]), byte(v[2])));
        }
    return out;
}

// A photograph as a camera takes it: coffee.png enlarged to 3900x2600 under a fine grain, as a
// JPEG, which the import reads reduced by half as it decodes.
QString cameraPhoto(const QTemporaryDir& dir)
{
    QImage image = QImage(kPhotoFolder + QStringLiteral("coffee.png"))
                       .convertToFormat(QImage::Format_RGB32)
                       .scaled(3900, 2600, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    std::mt19937 random(11);
    std::uniform_int_distribution<int> grain(-10, 10);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int g = grain(random);
            row[x] = qRgb(std::clamp(qRed(row[x]) + g, 0, 255), std::clamp(qGreen(row[x]) + g, 0, 255),
                          std::clamp(qBlue(row[x]) + g, 0, 255));
        }
    }
    const QString path = dir.filePath(QStringLiteral("camera.jpg"));
    EXPECT_TRUE(image.save(path, "JPEG", 92));
    return path;
}

class ImportQuality : public testing::Test {
protected:
    void SetUp() override
    {
        convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
        if (convert.isEmpty() || !QFileInfo(kPhotoFolder + QLatin1String(kPhotos[0])).isFile())
            GTEST_SKIP() << "needs ImageMagick's convert and the photographs of python3-skimage";
        ASSERT_TRUE(dir.isValid());
    }

    // What convert makes of ARGS, with an output file added last.
    QImage converted(const QStringList& args)
    {
        const QString out = dir.filePath(QStringLiteral("converted.png"));
        EXPECT_EQ(QProcess::execute(convert, args + QStringList{out}), 0);
        return QImage(out).convertToFormat(QImage::Format_RGB32);
    }

    QString convert;
    QTemporaryDir dir;
};

TEST_F(ImportQuality, TheReferenceIsALanczosScale)
{
    // The reference scaling agrees with ImageMagick's Lanczos filter: what it measures against is
    // the usual meaning of a Lanczos-scaled picture.
    for (const char* name : kPhotos) {
        const QString path = kPhotoFolder + QLatin1String(name);
        const QImage reference = lanczosFit(QImage(path).convertToFormat(QImage::Format_RGB32), ImportFit::Stretch);
        const QImage theirs = converted({path, QStringLiteral("-filter"), QStringLiteral("Lanczos"),
                                         QStringLiteral("-resize"), QStringLiteral("320x200!")});
        ASSERT_EQ(theirs.size(), reference.size());
        EXPECT_GE(psnr(theirs, reference), 45.0) << name;
    }
}

TEST_F(ImportQuality, AtLeastAsCloseAsAGeneralPurposeReduction)
{
    std::printf("%-24s %-8s %-10s %8s %8s\n", "photograph", "fit", "dithering", "import", "convert");
    const std::pair<ImportFit, const char*> fits[] = {
        {ImportFit::Inside, "inside"}, {ImportFit::Fill, "fill"}, {ImportFit::Stretch, "stretch"}};
    QStringList photos;
    for (const char* name : kPhotos)
        photos << kPhotoFolder + QLatin1String(name);
    photos << cameraPhoto(dir);
    for (const QString& path : photos) {
        const std::string name = QFileInfo(path).fileName().toStdString();
        const QImage original = QImage(path).convertToFormat(QImage::Format_RGB32);
        const ImportSource source = ReadImportSource(path);
        for (const auto& [fit, fitName] : fits) {
            const QImage reference = lanczosFit(original, fit);
            const QString referencePath = dir.filePath(QStringLiteral("reference.png"));
            ASSERT_TRUE(reference.save(referencePath));
            // ImageMagick's "-resize 320x200! -colors 224" is its Lanczos scale, then its quantiser:
            // given the reference itself, it reduces the same pixels in every fit.
            for (bool dither : {true, false}) {
                SCOPED_TRACE(testing::Message() << name << " " << fitName << (dither ? " dithered" : " not dithered"));
                ImportOptions options;
                options.fit = fit;
                options.dither = dither;
                const double ours = psnr(QuantizedImage(ImportResult(source, options)), reference);
                const QImage reduced = converted({referencePath, QStringLiteral("-dither"),
                                                  dither ? QStringLiteral("FloydSteinberg") : QStringLiteral("None"),
                                                  QStringLiteral("-colors"), QString::number(kDefaultImportColors)});
                ASSERT_EQ(reduced.size(), reference.size());
                const double theirs = psnr(reduced, reference);
                std::printf("%-24s %-8s %-10s %8.2f %8.2f\n", name.c_str(), fitName, dither ? "on" : "off", ours,
                            theirs);
                EXPECT_GE(ours, theirs);
            }
        }
    }
}

} // namespace
