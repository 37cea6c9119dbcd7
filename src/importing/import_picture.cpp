#include "importing/import_picture.h"

#include "document/errors.h"
#include "document/loading.h"

#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <libimagequant.h>
#include <memory>
#include <new>
#if defined(_OPENMP)
#include <omp.h>
#endif

namespace rv {

namespace {

// The quantiser's speed (1 best .. 10 fastest): the slowest that previews a change of option at
// once; still weighs colours by the picture's edges and noise and refines the palette once.
constexpr int kQuantizerSpeed = 7;

// Qt refuses to allocate more for one decoded picture: the largest picture accepted, 4 bytes a pixel.
constexpr int kAllocationLimitMB = int(kMaxImportPixels * 4 / (1024 * 1024)) + 1;

const QString kNotPictureMessage = QStringLiteral("Input is not a picture in a format Rotavue reads");
const QString kDamagedMessage = QStringLiteral("Picture data are damaged or incomplete");

// By how much the picture may be reduced as it is read: the largest power of two that leaves it
// twice what a Fill needs in either orientation (the reader may turn it), so that the final scale
// is still a smooth reduction.
int reductionFactor(QSize size)
{
    const double w = size.width(), h = size.height();
    const double needed =
        2.0 * std::max({kPictureWidth / w, kPictureHeight / h, kPictureWidth / h, kPictureHeight / w});
    int factor = 1;
    while (2 * factor * needed <= 1.0)
        factor *= 2;
    return factor;
}

int reduced(int length, int factor)
{
    return (length + factor - 1) / factor;
}

int red(ColorValue c)
{
    return int(c & 0xFF);
}
int green(ColorValue c)
{
    return int((c >> 8) & 0xFF);
}
int blue(ColorValue c)
{
    return int((c >> 16) & 0xFF);
}

struct LiqDelete {
    void operator()(liq_attr* p) const { liq_attr_destroy(p); }
    void operator()(liq_image* p) const { liq_image_destroy(p); }
    void operator()(liq_result* p) const { liq_result_destroy(p); }
};

} // namespace

ImportSource ReadImportSource(const QString& path)
{
    // Qt's limit is global: set for this read only.
    struct AllocationLimit {
        int previous = QImageReader::allocationLimit();
        AllocationLimit() { QImageReader::setAllocationLimit(kAllocationLimitMB); }
        ~AllocationLimit() { QImageReader::setAllocationLimit(previous); }
    } limit;
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) throw errorFromErrno(errno != 0 ? errno : ENOENT);
    if (file.size() == 0) throw RejectedFile(kNotPictureMessage);
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    if (!reader.canRead()) throw RejectedFile(kNotPictureMessage);
    const QSize size = reader.size();
    int factor = 1;
    if (size.isValid()) {
        if (qint64(size.width()) * size.height() > kMaxImportPixels)
            throw RejectedFile(QStringLiteral("Picture is too large: %1x%2 pixels, more than 256 megapixels")
                                   .arg(size.width())
                                   .arg(size.height()));
        factor = reductionFactor(size);
    }
    // A JPEG is reduced by up to 8 as it is decoded, at a fraction of the work of a full decode.
    int decoderFactor = 1;
    if (factor > 1 && reader.format() == "jpeg") {
        decoderFactor = std::min(factor, 8);
        reader.setScaledSize(QSize(reduced(size.width(), decoderFactor), reduced(size.height(), decoderFactor)));
    }
    QImage image;
    if (!reader.read(&image) || image.isNull())
        throw RejectedFile(reader.error() == QImageReader::UnsupportedFormatError ? kNotPictureMessage
                                                                                  : kDamagedMessage);
    // In colour before any scaling: a 1-bit or indexed picture scaled as it is would alias.
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    const int rest = factor / decoderFactor;
    if (rest > 1)
        image = image.scaled(reduced(image.width(), rest), reduced(image.height(), rest), Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
    ImportSource source;
    source.path = path;
    source.size = size.isValid() ? size : image.size();
    source.image = std::move(image);
    return source;
}

QImage FitPicture(const QImage& picture, ImportFit fit, ColorValue border)
{
    const QSize frame(kPictureWidth, kPictureHeight);
    const Qt::AspectRatioMode mode = fit == ImportFit::Stretch ? Qt::IgnoreAspectRatio
                                     : fit == ImportFit::Fill  ? Qt::KeepAspectRatioByExpanding
                                                               : Qt::KeepAspectRatio;
    const QImage scaled =
        picture.scaled(frame, mode, Qt::SmoothTransformation).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Where the frame's pixel (0, 0) falls in scaled: negative where a border surrounds it.
    const int left = (scaled.width() - kPictureWidth) / 2;
    const int top = (scaled.height() - kPictureHeight) / 2;
    const int br = red(border), bg = green(border), bb = blue(border);
    QImage out(frame, QImage::Format_RGB32);
    for (int y = 0; y < kPictureHeight; ++y) {
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        const int sy = y + top;
        const auto* src =
            sy >= 0 && sy < scaled.height() ? reinterpret_cast<const QRgb*>(scaled.constScanLine(sy)) : nullptr;
        for (int x = 0; x < kPictureWidth; ++x) {
            const int sx = x + left;
            const QRgb p = src && sx >= 0 && sx < scaled.width() ? src[sx] : 0;
            // Premultiplied: the picture's colour plus the border behind what it leaves uncovered.
            const int clear = 255 - qAlpha(p);
            dst[x] = qRgb(qRed(p) + (br * clear + 127) / 255, qGreen(p) + (bg * clear + 127) / 255,
                          qBlue(p) + (bb * clear + 127) / 255);
        }
    }
    return out;
}

QuantizedPicture QuantizePicture(const QImage& fitted, const ImportOptions& options)
{
#if defined(_OPENMP)
    // One thread: the result does not depend on how many the machine has (the quantiser dithers
    // differently on several), and for 64000 pixels waiting threads cost more than they bring,
    // the more so when other programs want the processor.
    omp_set_num_threads(1);
#endif
    const QImage rgba = fitted.convertToFormat(QImage::Format_RGBA8888);
    std::unique_ptr<liq_attr, LiqDelete> attr(liq_attr_create());
    if (!attr) throw std::bad_alloc();
    liq_set_max_colors(attr.get(), std::clamp(options.colors, kMinImportColors, 256));
    liq_set_speed(attr.get(), kQuantizerSpeed);
    std::unique_ptr<liq_image, LiqDelete> image(
        liq_image_create_rgba(attr.get(), rgba.constBits(), rgba.width(), rgba.height(), 0));
    if (!image) throw std::bad_alloc();
    const QRgb borderRgb = qRgb(red(options.border), green(options.border), blue(options.border));
    if (options.fit == ImportFit::Inside && fitted.pixel(0, 0) == borderRgb) {
        const liq_color fixed{std::uint8_t(red(options.border)), std::uint8_t(green(options.border)),
                              std::uint8_t(blue(options.border)), 255};
        liq_image_add_fixed_color(image.get(), fixed);
    }
    liq_result* quantized = nullptr;
    if (liq_image_quantize(image.get(), attr.get(), &quantized) != LIQ_OK) throw std::bad_alloc();
    std::unique_ptr<liq_result, LiqDelete> result(quantized);
    liq_set_dithering_level(result.get(), options.dither ? 1.0f : 0.0f);

    QuantizedPicture out;
    out.indexes.resize(kPixelCount);
    if (liq_write_remapped_image(result.get(), image.get(), out.indexes.data(), out.indexes.size()) != LIQ_OK)
        throw std::bad_alloc();
    const liq_palette* palette = liq_get_palette(result.get());
    for (unsigned i = 0; i < palette->count; ++i) {
        const liq_color& c = palette->entries[i];
        out.palette.push_back(ColorValue(c.r) | ColorValue(c.g) << 8 | ColorValue(c.b) << 16);
    }
    return out;
}

QuantizedPicture ImportResult(const ImportSource& source, const ImportOptions& options)
{
    return QuantizePicture(FitPicture(source.image, options.fit, options.border), options);
}

QImage QuantizedImage(const QuantizedPicture& picture)
{
    QRgb colors[256] = {};
    for (std::size_t i = 0; i < picture.palette.size(); ++i) {
        const ColorValue c = picture.palette[i];
        colors[i] = qRgb(red(c), green(c), blue(c));
    }
    QImage out(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    for (int y = 0; y < kPictureHeight; ++y) {
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        const std::uint8_t* src = picture.indexes.data() + y * kPictureWidth;
        for (int x = 0; x < kPictureWidth; ++x)
            dst[x] = colors[src[x]];
    }
    return out;
}

BitmapFile ImportedBitmap(const QuantizedPicture& picture)
{
    BitmapFile file;
    file.pixels.resize(kPixelCount);
    for (int y = 0; y < kPictureHeight; ++y)
        std::copy_n(picture.indexes.data() + y * kPictureWidth, kPictureWidth, file.pixels.data() + bufferOffset(0, y));
    std::copy(picture.palette.begin(), picture.palette.end(), file.palette.begin());
    return file;
}

void AdoptImportedPicture(Document& doc, const QuantizedPicture& picture, const QString& sourcePath, Feedback& feedback)
{
    AdoptPicture(doc, ImportedBitmap(picture), feedback);
    doc.FileName.clear();
    doc.ImportedFrom = sourcePath;
    feedback.setCaption(importedCaption(sourcePath));
}

} // namespace rv
