// Off-screen rasters of the picture's size and the raster operations that combine them.
//
// Two kinds share one set of raster operations:
//  - LayerBitmap holds colours, 32 bits a pixel in a QImage of Format_RGBX8888, so that a pixel's
//    low 24 bits are the ColorValue 0x00BBGGRR. The raster operations act on those 24 bits; a read
//    masks the top byte away (QPainter writes 0xFF there).
//  - MaskBitmap holds pure black and white in one bit a pixel (Format_MonoLSB, bit set = white), and
//    combines whole masks 64 bits at a time. QPainter draws on it with the same coverage as on a
//    colour raster.
// A raster that has been created and not yet filled is white.
#pragma once

#include "raster/picture_size.h"

#include <QImage>
#include <QRect>
#include <cstdint>

namespace rv {

constexpr ColorValue kWhite = 0xFFFFFF;
constexpr ColorValue kBlack = 0x000000;
constexpr ColorValue kInvalidColor = 0xFFFFFFFF;  // a read outside the raster

enum class RasterOp { Copy, Or, And, Xor, MergePaint, NotCopy };

// dst := op(src, dst) on the low 24 bits.
constexpr std::uint32_t applyRop(RasterOp op, std::uint32_t src, std::uint32_t dst)
{
    switch (op) {
    case RasterOp::Copy: return src & kWhite;
    case RasterOp::Or: return (src | dst) & kWhite;
    case RasterOp::And: return (src & dst) & kWhite;
    case RasterOp::Xor: return (src ^ dst) & kWhite;
    case RasterOp::MergePaint: return (~src | dst) & kWhite;
    case RasterOp::NotCopy: return ~src & kWhite;
    }
    return dst;
}

// Live-instance counts, so that tests can prove a document's rasters are released.
struct RasterCounts {
    static int liveLayers();
    static int liveMasks();
};

class MaskBitmap;

class LayerBitmap {
public:
    explicit LayerBitmap(int width = kPictureWidth, int height = kPictureHeight);
    LayerBitmap(const LayerBitmap& other);
    LayerBitmap& operator=(const LayerBitmap& other);
    ~LayerBitmap();

    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    QRect rect() const { return image_.rect(); }

    // The backing image, for QPainter and for display. Top byte of a pixel is not part of its colour.
    QImage& image() { return image_; }
    const QImage& image() const { return image_; }

    std::uint32_t* scanLine(int y) { return reinterpret_cast<std::uint32_t*>(image_.scanLine(y)); }
    const std::uint32_t* scanLine(int y) const
    {
        return reinterpret_cast<const std::uint32_t*>(image_.constScanLine(y));
    }

    // kInvalidColor outside the raster.
    ColorValue pixel(int x, int y) const;
    void setPixel(int x, int y, ColorValue c);  // nothing outside the raster

    void fill(ColorValue c);
    void fillRect(const QRect& r, ColorValue c);  // clipped

    // Whole src drawn onto this at (0, 0).
    void draw(const LayerBitmap& src, RasterOp op);
    void draw(const MaskBitmap& src, RasterOp op);
    // The rectangle dst of this := op(src's rectangle of the same size at srcTopLeft, dst). Both sides
    // are clipped together, so that only pixels present in both rasters change.
    void copyRect(const QRect& dst, const LayerBitmap& src, QPoint srcTopLeft, RasterOp op);
    void copyRect(const QRect& dst, const MaskBitmap& src, QPoint srcTopLeft, RasterOp op);

    bool operator==(const LayerBitmap& other) const;

private:
    QImage image_;
};

class MaskBitmap {
public:
    MaskBitmap();  // always the picture's size
    MaskBitmap(const MaskBitmap& other);
    MaskBitmap& operator=(const MaskBitmap& other);
    ~MaskBitmap();

    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    QRect rect() const { return image_.rect(); }

    // For QPainter: paint with Qt::white to set bits and Qt::black to clear them (the colour table
    // maps index 1 to white); Qt::color1 does not set bits here.
    QImage& image() { return image_; }
    const QImage& image() const { return image_; }

    bool isWhite(int x, int y) const;  // false outside the raster
    ColorValue pixel(int x, int y) const;  // kWhite, kBlack, or kInvalidColor outside
    void setPixel(int x, int y, bool white);  // nothing outside the raster
    void setPixel(int x, int y, ColorValue c) { setPixel(x, y, c == kWhite); }

    void fill(bool white);
    void fillRect(const QRect& r, bool white);  // clipped

    // Whole src drawn onto this at (0, 0); both of the picture's size.
    void draw(const MaskBitmap& src, RasterOp op);
    // src drawn onto this with its top-left corner at offset; what falls outside is cut off.
    void drawAt(const MaskBitmap& src, QPoint offset, RasterOp op);
    // Every pixel inverted in place (NotCopy of itself).
    void invert();

    int countWhite() const;
    bool operator==(const MaskBitmap& other) const;

    // Word access for fast loops: rows of kWordsPerRow 64-bit words without padding; bit b of word
    // w of row y is pixel (64 * w + b, y).
    static constexpr int kWordsPerRow = kPictureWidth / 64;
    static constexpr int kWordCount = kWordsPerRow * kPictureHeight;
    std::uint64_t* words() { return reinterpret_cast<std::uint64_t*>(image_.bits()); }
    const std::uint64_t* words() const { return reinterpret_cast<const std::uint64_t*>(image_.constBits()); }

private:
    QImage image_;
};

}  // namespace rv
