#include "importing/import_picture.h"

#include "document/errors.h"
#include "document/file_access.h"
#include "document/loading.h"
#include "importing/cycle_import.h"
#include "importing/decoder_messages.h"
#include "importing/resample.h"

#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <iterator>
#include <libimagequant.h>
#include <memory>
#include <new>
#include <unistd.h>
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

// The formats imported, by the names Qt's reader gives them.
bool importedFormat(const QByteArray& format)
{
    static const QByteArray formats[] = {"png", "jpeg", "jpg", "gif", "bmp", "dib", "webp", "tiff", "tif"};
    return std::find(std::begin(formats), std::end(formats), format) != std::end(formats);
}

// Qt's limit is global: set for one read only.
class AllocationLimit {
public:
    AllocationLimit() { QImageReader::setAllocationLimit(kAllocationLimitMB); }
    ~AllocationLimit() { QImageReader::setAllocationLimit(previous_); }
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;

private:
    int previous_ = QImageReader::allocationLimit();
};

// Decodes the picture on device, reduced by the decoder where it can; size is the picture's own
// size. The reader ends here, so that the picture returned shares its pixels with nothing.
QImage decodePicture(QIODevice& device, const DecoderMessages& messages, QSize& size)
{
    AllocationLimit limit;
    QImageReader reader(&device);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    // The one place where the picture's format is chosen.
    const QByteArray format = reader.format();
    if (!importedFormat(format)) throw RejectedFile(kNotPictureMessage);
    CheckPictureData(format, device);
    size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxImportPixels)
        throw RejectedFile(tooLargeMessage(size.width(), size.height()));
    const int factor = size.isValid() ? reductionFactor(size) : 1;
    // A JPEG is reduced by up to 8 as it is decoded, at a fraction of the work of a full decode.
    int decoderFactor = 1;
    if (factor > 1 && (format == "jpeg" || format == "jpg")) {
        decoderFactor = std::min(factor, 8);
        reader.setScaledSize(QSize(reduced(size.width(), decoderFactor), reduced(size.height(), decoderFactor)));
    }
    QImage image;
    const bool read = reader.read(&image) && !image.isNull();
    if (messages.mention(QLatin1StringView("exceeds the current allocation limit")))
        throw RejectedFile(QStringLiteral("Picture is too large: %1x%2 pixels take more than %3 MB to decode")
                               .arg(size.width())
                               .arg(size.height())
                               .arg(kAllocationLimitMB));
    if (!read)
        throw RejectedFile(reader.error() == QImageReader::UnsupportedFormatError ? kNotPictureMessage
                                                                                  : kDamagedPictureMessage);
    // libjpeg makes up what is missing and only warns.
    if (messages.mention(QLatin1StringView("premature end"))) throw RejectedFile(kDamagedPictureMessage);
    // A GIF's screen may be larger than its first image, whose size the reader gives.
    const qint64 area = qint64(image.width()) * image.height();
    if (!size.isValid() || (decoderFactor == 1 && area > qint64(size.width()) * size.height())) size = image.size();
    return image;
}

// The picture in Format_ARGB32_Premultiplied reduced by factor. In colour before any scaling: a
// 1-bit or indexed picture scaled as it is would alias. A picture of 32 or 64 bits a pixel is
// converted where it lies (nothing else holds it); one of fewer bits is converted and reduced a band
// of rows at a time, so that it is never held twice at its full size.
QImage inColourReduced(QImage image, int factor)
{
    const int width = reduced(image.width(), factor), height = reduced(image.height(), factor);
    if (image.depth() >= 32 || factor == 1) {
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
        return factor == 1 ? image : image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    QImage out(width, height, QImage::Format_ARGB32_Premultiplied);
    const int bandRows = 64 * factor;
    for (int y = 0; y < image.height(); y += bandRows) {
        const int rows = std::min(bandRows, image.height() - y);
        const QImage band = image.copy(0, y, image.width(), rows)
                                .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                .scaled(width, reduced(rows, factor), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        for (int row = 0; row < band.height(); ++row)
            std::memcpy(out.scanLine(y / factor + row), band.constScanLine(row), std::size_t(width) * 4);
    }
    return out;
}

struct LiqDelete {
    void operator()(liq_attr* p) const { liq_attr_destroy(p); }
    void operator()(liq_image* p) const { liq_image_destroy(p); }
    void operator()(liq_result* p) const { liq_result_destroy(p); }
};

} // namespace

ImportSource ReadImportSource(const QString& path)
{
    // Opened by its bytes, without waiting on a FIFO or a device, and only as a regular file.
    QFile file;
    openInputFile(file, path);
    return DecodeImportSource(file, path);
}

ImportSource DecodeImportSource(QIODevice& device, const QString& path)
{
    if (device.size() == 0) throw RejectedFile(kNotPictureMessage);
    if (looksLikeIff(device.peek(4))) return ReadIffImportSource(device, path);
    DecoderMessages messages;
    ImportSource source;
    source.path = path;
    QImage image = decodePicture(device, messages, source.size);
    const int factor = reductionFactor(image.size());
    source.image = inColourReduced(std::move(image), factor);
    return source;
}

FitGeometry fitGeometry(QSize picture, ImportFit fit)
{
    const QSize frame(kPictureWidth, kPictureHeight);
    const QRectF whole(QPointF(0, 0), QSizeF(picture));
    if (picture.isEmpty() || fit == ImportFit::Stretch) return {whole, frame, QPoint(0, 0)};
    const double w = picture.width(), h = picture.height();
    if (fit == ImportFit::Inside) {
        const double scale = std::min(kPictureWidth / w, kPictureHeight / h);
        const QSize size(std::clamp(int(std::lround(w * scale)), 1, kPictureWidth),
                         std::clamp(int(std::lround(h * scale)), 1, kPictureHeight));
        return {whole, size, QPoint((kPictureWidth - size.width()) / 2, (kPictureHeight - size.height()) / 2)};
    }
    // Fill: the middle of the picture with the frame's shape, at least a pixel either way.
    const double scale = std::max(kPictureWidth / w, kPictureHeight / h);
    const QSizeF kept(std::clamp(kPictureWidth / scale, 1.0, w), std::clamp(kPictureHeight / scale, 1.0, h));
    const QPointF corner((w - kept.width()) / 2, (h - kept.height()) / 2);
    return {QRectF(corner, kept), frame, QPoint(0, 0)};
}

QImage FitPicture(const QImage& picture, ImportFit fit, ColorValue border)
{
    const FitGeometry geometry = fitGeometry(picture.size(), fit);
    const QImage scaled = picture.isNull() ? QImage()
                                           : resampled(picture.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                                                       geometry.source, geometry.size);
    // Where the frame's pixel (0, 0) falls in scaled: negative where a border surrounds it.
    const int left = -geometry.at.x();
    const int top = -geometry.at.y();
    const int br = red(border), bg = green(border), bb = blue(border);
    QImage out(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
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
    if (source.cycling) return CyclingImportResult(source, options);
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
    file.importantByte = std::uint8_t(picture.spinCount > 0 ? 256 - picture.spinCount : 0);
    return file;
}

void KeepSpinColors(QuantizedPicture& picture, const ImportOptions& options, std::span<const ColorValue> spinColors)
{
    const int count = int(spinColors.size());
    const int room = 256 - count;
    if (picture.spinCount > 0 || count == 0 || count > kMaxSpinColors || options.colors > room ||
        int(picture.palette.size()) > room)
        return;
    picture.palette.resize(256, kBlack);
    std::copy(spinColors.begin(), spinColors.end(), picture.palette.begin() + room);
    picture.spinCount = count;
}

void AdoptImportedPicture(Document& doc, const QuantizedPicture& picture, const QString& sourcePath, Feedback& feedback)
{
    AdoptPicture(doc, ImportedBitmap(picture), feedback);
    doc.FileName.clear();
    doc.ImportedFrom = sourcePath;
    feedback.setCaption(importedCaption(sourcePath));
}

} // namespace rv
