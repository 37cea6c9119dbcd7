/*
 * Implements the two rasters. LayerBitmap keeps colours in a QImage and sets the top byte to 0xFF
 * on every write. MaskBitmap reads and writes its QImage's bits directly as 64-bit words. Copying
 * a raster duplicates its pixels with QImage::copy. Every constructor, including the copy
 * constructor, and every destructor adjusts the atomic counters that RasterCounts reports.
 * Rectangle operations first clip destination and source together with clipPair. They then choose
 * one lambda per RasterOp through forEachOp or forEachWordOp, so the pixel loop calls a fixed
 * function instead of switching on the operation for each pixel.
 */
#include "raster/layer_bitmap.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>

namespace rv {

namespace {
// Assignment leaves these counts alone, since it neither creates nor destroys a raster.
std::atomic<int> g_liveLayers{0};
std::atomic<int> g_liveMasks{0};

// Clips dst (in this raster) and the matching source rectangle together.
bool clipPair(QRect& dst, QPoint& srcTopLeft, const QRect& dstBounds, const QRect& srcBounds)
{
    // For example, take dst (-10, 5) of size 30x20 with srcTopLeft (0, 0). The destination clip
    // gives d = (0, 5, 20x20), and src shifts by (10, 0) to (10, 0, 20x20). If the source is at
    // least 30 wide, s equals src, so dst ends as (0, 5, 20x20) and srcTopLeft as (10, 0).
    QRect src(srcTopLeft, dst.size());
    const QRect d = dst.intersected(dstBounds);
    if (d.isEmpty()) return false;
    src.translate(d.topLeft() - dst.topLeft());
    src.setSize(d.size());
    const QRect s = src.intersected(srcBounds);
    if (s.isEmpty()) return false;
    dst = QRect(d.topLeft() + (s.topLeft() - src.topLeft()), s.size());
    srcTopLeft = s.topLeft();
    return true;
}

// f is called once with a lambda of a distinct type, so a generic f is instantiated for each
// operation. The results may carry bits above the low 24 (NotCopy flips them all), so callers
// restore the top byte.
template <typename F>
void forEachOp(RasterOp op, F&& f)
{
    switch (op) {
    case RasterOp::Copy: f([](std::uint32_t s, std::uint32_t) { return s; }); break;
    case RasterOp::Or: f([](std::uint32_t s, std::uint32_t d) { return s | d; }); break;
    case RasterOp::And: f([](std::uint32_t s, std::uint32_t d) { return s & d; }); break;
    case RasterOp::Xor: f([](std::uint32_t s, std::uint32_t d) { return s ^ d; }); break;
    case RasterOp::MergePaint: f([](std::uint32_t s, std::uint32_t d) { return ~s | d; }); break;
    case RasterOp::NotCopy: f([](std::uint32_t s, std::uint32_t) { return ~s; }); break;
    }
}

// In a mask each bit is a pixel, and black and white are 0 and 1. A bitwise operation on whole
// words therefore gives the same result as applyRop on 0 and 0xFFFFFF for each pixel.
template <typename F>
void forEachWordOp(RasterOp op, F&& f)
{
    switch (op) {
    case RasterOp::Copy: f([](std::uint64_t s, std::uint64_t) { return s; }); break;
    case RasterOp::Or: f([](std::uint64_t s, std::uint64_t d) { return s | d; }); break;
    case RasterOp::And: f([](std::uint64_t s, std::uint64_t d) { return s & d; }); break;
    case RasterOp::Xor: f([](std::uint64_t s, std::uint64_t d) { return s ^ d; }); break;
    case RasterOp::MergePaint: f([](std::uint64_t s, std::uint64_t d) { return ~s | d; }); break;
    case RasterOp::NotCopy: f([](std::uint64_t s, std::uint64_t) { return ~s; }); break;
    }
}

// Index 0 is black and index 1 is white. fill(1) makes a new mask white, as a new raster must be.
QImage makeMaskImage()
{
    QImage img(kPictureWidth, kPictureHeight, QImage::Format_MonoLSB);
    img.setColorTable({0xFF000000u, 0xFFFFFFFFu});
    img.fill(1);
    return img;
}
}  // namespace

int RasterCounts::liveLayers() { return g_liveLayers.load(); }
int RasterCounts::liveMasks() { return g_liveMasks.load(); }

// ---- LayerBitmap ----

LayerBitmap::LayerBitmap(int width, int height)
    : image_(std::max(width, 0), std::max(height, 0), QImage::Format_RGBX8888)
{
    // White, with the top byte QPainter writes.
    image_.fill(0xFFFFFFFFu);
    ++g_liveLayers;
}

LayerBitmap::LayerBitmap(const LayerBitmap& other) : image_(other.image_.copy()) { ++g_liveLayers; }

LayerBitmap& LayerBitmap::operator=(const LayerBitmap& other)
{
    // Self-assignment would copy an image onto itself, so it is skipped.
    if (this != &other) image_ = other.image_.copy();
    return *this;
}

LayerBitmap::~LayerBitmap() { --g_liveLayers; }

ColorValue LayerBitmap::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width() || y >= height()) return kInvalidColor;
    // The top byte is masked away here, so what QPainter wrote there never shows as part of a
    // colour.
    return scanLine(y)[x] & kWhite;
}

void LayerBitmap::setPixel(int x, int y, ColorValue c)
{
    if (x < 0 || y < 0 || x >= width() || y >= height()) return;
    // The top byte is forced to 0xFF so the pixel matches what QPainter writes.
    scanLine(y)[x] = c | 0xFF000000u;
}

void LayerBitmap::fill(ColorValue c) { image_.fill(c | 0xFF000000u); }

void LayerBitmap::fillRect(const QRect& r, ColorValue c)
{
    const QRect d = r.intersected(rect());
    if (d.isEmpty()) return;
    const std::uint32_t v = c | 0xFF000000u;
    for (int y = d.top(); y <= d.bottom(); ++y) std::fill_n(scanLine(y) + d.left(), d.width(), v);
}

void LayerBitmap::draw(const LayerBitmap& src, RasterOp op) { copyRect(src.rect(), src, QPoint(0, 0), op); }

void LayerBitmap::draw(const MaskBitmap& src, RasterOp op) { copyRect(src.rect(), src, QPoint(0, 0), op); }

void LayerBitmap::copyRect(const QRect& dstIn, const LayerBitmap& src, QPoint srcTopLeft, RasterOp op)
{
    QRect dst = dstIn;
    // If either side lies wholly outside its raster, nothing changes.
    if (!clipPair(dst, srcTopLeft, rect(), src.rect())) return;
    const int w = dst.width();
    forEachOp(op, [&](auto f) {
        for (int j = 0; j < dst.height(); ++j) {
            const std::uint32_t* s = src.scanLine(srcTopLeft.y() + j) + srcTopLeft.x();
            std::uint32_t* d = scanLine(dst.top() + j) + dst.left();
            // The OR puts back the top byte that operations such as NotCopy clear.
            for (int i = 0; i < w; ++i) d[i] = f(s[i], d[i]) | 0xFF000000u;
        }
    });
}

void LayerBitmap::copyRect(const QRect& dstIn, const MaskBitmap& src, QPoint srcTopLeft, RasterOp op)
{
    QRect dst = dstIn;
    if (!clipPair(dst, srcTopLeft, rect(), src.rect())) return;
    const int w = dst.width();
    forEachOp(op, [&](auto f) {
        for (int j = 0; j < dst.height(); ++j) {
            // A mask row holds exactly kWordsPerRow words, so row y starts at y * kWordsPerRow.
            const std::uint64_t* row = src.words() + (srcTopLeft.y() + j) * MaskBitmap::kWordsPerRow;
            std::uint32_t* d = scanLine(dst.top() + j) + dst.left();
            for (int i = 0; i < w; ++i) {
                const int x = srcTopLeft.x() + i;
                // A set bit reads as white (0xFFFFFF) and a clear bit as black (0). The same
                // operations can then combine a mask with colours.
                const std::uint32_t s = ((row[x >> 6] >> (x & 63)) & 1u) ? 0xFFFFFFu : 0u;
                d[i] = f(s, d[i]) | 0xFF000000u;
            }
        }
    });
}

bool LayerBitmap::operator==(const LayerBitmap& other) const
{
    // Only the low 24 bits are compared, so top bytes that differ do not make two rasters unequal.
    if (width() != other.width() || height() != other.height()) return false;
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x)
            if (((scanLine(y)[x] ^ other.scanLine(y)[x]) & kWhite) != 0) return false;
    return true;
}

// ---- MaskBitmap ----

MaskBitmap::MaskBitmap() : image_(makeMaskImage()) { ++g_liveMasks; }

MaskBitmap::MaskBitmap(const MaskBitmap& other) : image_(other.image_.copy()) { ++g_liveMasks; }

MaskBitmap& MaskBitmap::operator=(const MaskBitmap& other)
{
    if (this != &other) image_ = other.image_.copy();
    return *this;
}

MaskBitmap::~MaskBitmap() { --g_liveMasks; }

bool MaskBitmap::isWhite(int x, int y) const
{
    if (x < 0 || y < 0 || x >= kPictureWidth || y >= kPictureHeight) return false;
    return (words()[y * kWordsPerRow + (x >> 6)] >> (x & 63)) & 1u;
}

ColorValue MaskBitmap::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= kPictureWidth || y >= kPictureHeight) return kInvalidColor;
    return isWhite(x, y) ? kWhite : kBlack;
}

void MaskBitmap::setPixel(int x, int y, bool white)
{
    if (x < 0 || y < 0 || x >= kPictureWidth || y >= kPictureHeight) return;
    std::uint64_t& w = words()[y * kWordsPerRow + (x >> 6)];
    const std::uint64_t bit = std::uint64_t(1) << (x & 63);
    w = white ? (w | bit) : (w & ~bit);
}

// Every bit of every word is set or cleared, since rows have no padding.
void MaskBitmap::fill(bool white) { std::fill_n(words(), kWordCount, white ? ~std::uint64_t(0) : 0); }

void MaskBitmap::fillRect(const QRect& r, bool white)
{
    const QRect d = r.intersected(rect());
    if (d.isEmpty()) return;
    // d is already clipped, so setPixel's bounds check always passes here.
    for (int y = d.top(); y <= d.bottom(); ++y)
        for (int x = d.left(); x <= d.right(); ++x) setPixel(x, y, white);
}

void MaskBitmap::draw(const MaskBitmap& src, RasterOp op)
{
    // Both masks are of the picture's size, so their words line up one to one.
    forEachWordOp(op, [&](auto f) {
        std::uint64_t* d = words();
        const std::uint64_t* s = src.words();
        for (int i = 0; i < kWordCount; ++i) d[i] = f(s[i], d[i]);
    });
}

void MaskBitmap::drawAt(const MaskBitmap& src, QPoint offset, RasterOp op)
{
    // A zero offset takes the word-at-a-time path of draw.
    if (offset.isNull()) {
        draw(src, op);
        return;
    }
    QRect dst(offset, src.rect().size());
    QPoint srcTopLeft(0, 0);
    // A negative offset moves the source's start instead. For example, offset (-3, 2) gives a dst
    // starting at (0, 2) and a srcTopLeft of (3, 0).
    if (!clipPair(dst, srcTopLeft, rect(), src.rect())) return;
    for (int j = 0; j < dst.height(); ++j)
        for (int i = 0; i < dst.width(); ++i) {
            const int x = dst.left() + i, y = dst.top() + j;
            const std::uint32_t s = src.isWhite(srcTopLeft.x() + i, srcTopLeft.y() + j) ? kWhite : kBlack;
            // Both inputs are 0 or 0xFFFFFF, so every operation yields 0 or 0xFFFFFF. The
            // comparison with kWhite therefore recovers the bit exactly.
            setPixel(x, y, applyRop(op, s, pixel(x, y)) == kWhite);
        }
}

void MaskBitmap::invert()
{
    std::uint64_t* d = words();
    for (int i = 0; i < kWordCount; ++i) d[i] = ~d[i];
}

int MaskBitmap::countWhite() const
{
    int n = 0;
    const std::uint64_t* d = words();
    // Each word counts its set bits, so a mask filled with white counts kWordCount * 64.
    for (int i = 0; i < kWordCount; ++i) n += std::popcount(d[i]);
    return n;
}

bool MaskBitmap::operator==(const MaskBitmap& other) const
{
    // Each word is 8 bytes, and the rows have no padding, so the memcmp covers every pixel and
    // nothing else.
    return std::memcmp(words(), other.words(), kWordCount * 8) == 0;
}

}  // namespace rv
