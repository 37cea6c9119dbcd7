#include "importing/resample.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <zimg.h>

namespace rv {

namespace {

// The lobes of the Lanczos window.
constexpr double kLanczosTaps = 3;

// zimg's buffers start and step on 64 bytes (it asks for 32, or 64 where it may use 512-bit vectors).
constexpr std::size_t kAlignment = 64;

std::size_t aligned(std::size_t bytes)
{
    return (bytes + kAlignment - 1) / kAlignment * kAlignment;
}

struct FreeBuffer {
    void operator()(std::uint8_t* p) const { std::free(p); }
};
using Buffer = std::unique_ptr<std::uint8_t, FreeBuffer>;

// Cleared: zimg's vector loops load whole vectors, past a row's last column into its padding,
// whose values the results then do not use; cleared, nothing is read unset.
Buffer allocate(std::size_t bytes)
{
    const std::size_t size = aligned(std::max<std::size_t>(bytes, 1));
    auto* p = static_cast<std::uint8_t*>(std::aligned_alloc(kAlignment, size));
    if (!p) throw std::bad_alloc();
    std::memset(p, 0, size);
    return Buffer(p);
}

struct FreeGraph {
    void operator()(zimg_filter_graph* g) const { zimg_filter_graph_free(g); }
};

// Planes of bytes, red, green, blue and, when the picture has any transparency, its alpha: the
// colours are filtered as they are stored, premultiplied, so that a transparent pixel's colour
// weighs nothing.
zimg_image_format planeFormat(unsigned width, unsigned height, bool alpha)
{
    zimg_image_format format;
    zimg_image_format_default(&format, ZIMG_API_VERSION);
    format.width = width;
    format.height = height;
    format.pixel_type = ZIMG_PIXEL_BYTE;
    format.color_family = ZIMG_COLOR_RGB;
    format.matrix_coefficients = ZIMG_MATRIX_RGB;
    format.pixel_range = ZIMG_RANGE_FULL;
    format.alpha = alpha ? ZIMG_ALPHA_PREMULTIPLIED : ZIMG_ALPHA_NONE;
    return format;
}

bool opaque(const QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        if (!std::all_of(row, row + picture.width(), [](QRgb p) { return qAlpha(p) == 255; })) return false;
    }
    return true;
}

// The rows the filter asks for, split from the picture's pixels into the ring of input rows.
struct Unpacker {
    const QImage* picture;
    std::uint8_t* planes[4];
    std::ptrdiff_t stride;
    unsigned mask;
    int count;

    static int unpack(void* user, unsigned i, unsigned left, unsigned right)
    {
        const auto& u = *static_cast<const Unpacker*>(user);
        const auto* row = reinterpret_cast<const QRgb*>(u.picture->constScanLine(int(i)));
        const std::ptrdiff_t offset = std::ptrdiff_t(i & u.mask) * u.stride;
        std::uint8_t* r = u.planes[0] + offset;
        std::uint8_t* g = u.planes[1] + offset;
        std::uint8_t* b = u.planes[2] + offset;
        for (unsigned x = left; x < right; ++x) {
            r[x] = std::uint8_t(qRed(row[x]));
            g[x] = std::uint8_t(qGreen(row[x]));
            b[x] = std::uint8_t(qBlue(row[x]));
        }
        if (u.count == 4) {
            std::uint8_t* a = u.planes[3] + offset;
            for (unsigned x = left; x < right; ++x)
                a[x] = std::uint8_t(qAlpha(row[x]));
        }
        return 0;
    }
};

} // namespace

QImage resampled(const QImage& picture, const QRectF& source, QSize size)
{
    if (size.isEmpty() || source.isEmpty() || picture.isNull()) return {};
    const bool alpha = !opaque(picture);
    const int count = alpha ? 4 : 3;

    zimg_image_format from = planeFormat(unsigned(picture.width()), unsigned(picture.height()), alpha);
    from.active_region.left = source.left();
    from.active_region.top = source.top();
    from.active_region.width = source.width();
    from.active_region.height = source.height();
    const zimg_image_format to = planeFormat(unsigned(size.width()), unsigned(size.height()), alpha);
    zimg_graph_builder_params params;
    zimg_graph_builder_params_default(&params, ZIMG_API_VERSION);
    params.resample_filter = ZIMG_RESIZE_LANCZOS;
    params.filter_param_a = kLanczosTaps;
    params.dither_type = ZIMG_DITHER_NONE;
    const std::unique_ptr<zimg_filter_graph, FreeGraph> graph(zimg_filter_graph_build(&from, &to, &params));
    if (!graph) throw std::bad_alloc();

    std::size_t tmpSize = 0;
    unsigned inputRows = 0;
    if (zimg_filter_graph_get_tmp_size(graph.get(), &tmpSize) != ZIMG_ERROR_SUCCESS ||
        zimg_filter_graph_get_input_buffering(graph.get(), &inputRows) != ZIMG_ERROR_SUCCESS)
        throw std::bad_alloc();
    const Buffer tmp = allocate(tmpSize);

    // The input is a ring of rows as deep as the filter needs; the output is whole planes.
    Unpacker unpacker{&picture, {}, std::ptrdiff_t(aligned(std::size_t(picture.width()))), 0, count};
    unpacker.mask = zimg_select_buffer_mask(inputRows);
    const std::size_t ringRows = unpacker.mask == ZIMG_BUFFER_MAX ? std::size_t(picture.height()) : unpacker.mask + 1;
    const std::size_t inPlane = std::size_t(unpacker.stride) * ringRows;
    const Buffer in = allocate(inPlane * std::size_t(count));
    const std::ptrdiff_t outStride = std::ptrdiff_t(aligned(std::size_t(size.width())));
    const std::size_t outPlane = std::size_t(outStride) * std::size_t(size.height());
    const Buffer out = allocate(outPlane * std::size_t(count));

    zimg_image_buffer_const src;
    zimg_image_buffer dst;
    src.version = dst.version = ZIMG_API_VERSION;
    for (int p = 0; p < 4; ++p) {
        const int q = std::min(p, count - 1);
        unpacker.planes[p] = in.get() + inPlane * std::size_t(q);
        src.plane[p] = {unpacker.planes[p], unpacker.stride, unpacker.mask};
        dst.plane[p] = {out.get() + outPlane * std::size_t(q), outStride, ZIMG_BUFFER_MAX};
    }
    if (zimg_filter_graph_process(graph.get(), &src, &dst, tmp.get(), Unpacker::unpack, &unpacker, nullptr, nullptr) !=
        ZIMG_ERROR_SUCCESS)
        throw std::bad_alloc();

    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    if (result.isNull()) throw std::bad_alloc();
    for (int y = 0; y < size.height(); ++y) {
        const std::size_t offset = std::size_t(y) * std::size_t(outStride);
        const std::uint8_t* r = out.get() + offset;
        const std::uint8_t* g = r + outPlane;
        const std::uint8_t* b = g + outPlane;
        const std::uint8_t* a = alpha ? b + outPlane : nullptr;
        auto* row = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // The filter's lobes may ring a colour above its alpha near a transparent edge.
            const int k = a ? a[x] : 255;
            row[x] = qRgba(std::min<int>(r[x], k), std::min<int>(g[x], k), std::min<int>(b[x], k), k);
        }
    }
    return result;
}

} // namespace rv
