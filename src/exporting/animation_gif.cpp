#include "exporting/animation_gif.h"

#include "animation/spinning.h"
#include "document/errors.h"
#include "document/saving.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <memory>
#include <vector>

namespace rv {

namespace {

// Colours to colour-table indexes, numbered from `first` in the order they are met, at most 256 in all.
class ColorTable {
public:
    explicit ColorTable(int first) : first_(first) { slots_.fill(Slot{kEmpty, 0}); }

    // The index of c (24 bits), added when it is new; -1 when the table is full.
    int indexOf(ColorValue c)
    {
        if (c == lastColor_) return lastIndex_;
        std::uint32_t h = (c * 2654435761u) >> (32 - kSlotBits);
        while (slots_[h].color != c && slots_[h].color != kEmpty)
            h = (h + 1) & (kSlots - 1);
        if (slots_[h].color == kEmpty) {
            if (first_ + int(colors_.size()) == 256) return -1;
            slots_[h] = Slot{c, first_ + int(colors_.size())};
            colors_.push_back(c);
        }
        lastColor_ = c;
        lastIndex_ = slots_[h].index;
        return lastIndex_;
    }

    // The GIF colour map: `first` black entries, the colours, black up to a power of two.
    std::vector<GifColorType> map() const
    {
        const int used = first_ + int(colors_.size());
        std::vector<GifColorType> entries(std::max(2u, std::bit_ceil(unsigned(used))), GifColorType{0, 0, 0});
        for (std::size_t i = 0; i < colors_.size(); ++i) {
            const ColorValue c = colors_[i];
            entries[first_ + i] = GifColorType{GifByteType(c), GifByteType(c >> 8), GifByteType(c >> 16)};
        }
        return entries;
    }

private:
    static constexpr ColorValue kEmpty = 0xFFFFFFFFu;
    static constexpr int kSlotBits = 10;
    static constexpr int kSlots = 1 << kSlotBits;
    struct Slot {
        ColorValue color;
        int index;
    };
    std::array<Slot, kSlots> slots_;
    std::vector<ColorValue> colors_;
    int first_;
    ColorValue lastColor_ = kEmpty;
    int lastIndex_ = 0;
};

int appendToBytes(GifFileType* gif, const GifByteType* data, int length)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

// A GIF being written into memory with giflib. Any failure throws PlatformError.
class GifWriter {
public:
    GifWriter()
    {
        int error = 0;
        gif_ = EGifOpen(&bytes_, appendToBytes, &error);
        if (!gif_) fail(error);
        EGifSetGifVersion(gif_, true);
    }
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;
    ~GifWriter()
    {
        if (gif_) EGifCloseFile(gif_, nullptr);
    }

    void screen(int width, int height, std::vector<GifColorType> colors)
    {
        ColorMapObject map = colorMap(colors);
        check(EGifPutScreenDesc(gif_, width, height, 8, 0, &map));
        // The application extension that makes viewers repeat the frames for ever.
        static const GifByteType kLoopName[] = "NETSCAPE2.0";
        static const GifByteType kLoopForever[] = {1, 0, 0};
        check(EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE));
        check(EGifPutExtensionBlock(gif_, 11, kLoopName));
        check(EGifPutExtensionBlock(gif_, 3, kLoopForever));
        check(EGifPutExtensionTrailer(gif_));
    }

    // One frame of the rectangle (x, y, width, height) of the unscaled picture: indexes are its
    // pixels row by row, each repeated scale times across and down. colors: a local table, or empty
    // for the screen's.
    void frame(int x, int y, int width, int height, int scale, const std::vector<std::uint8_t>& indexes,
               std::vector<GifColorType> colors, int transparentIndex)
    {
        GraphicsControlBlock control{DISPOSE_DO_NOT, false, kGifFrameDelay, transparentIndex};
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension));
        ColorMapObject map = colorMap(colors);
        check(EGifPutImageDesc(gif_, x * scale, y * scale, width * scale, height * scale, false,
                               colors.empty() ? nullptr : &map));
        std::vector<GifPixelType> line(std::size_t(width) * scale);
        for (int row = 0; row < height; ++row) {
            const std::uint8_t* src = indexes.data() + std::size_t(row) * width;
            for (int i = 0; i < width; ++i)
                std::fill_n(line.begin() + i * scale, scale, src[i]);
            for (int k = 0; k < scale; ++k)
                check(EGifPutLine(gif_, line.data(), int(line.size())));
        }
    }

    QByteArray finish()
    {
        int error = 0;
        const int result = EGifCloseFile(gif_, &error);
        gif_ = nullptr;
        if (result != GIF_OK) fail(error);
        return bytes_;
    }

private:
    static ColorMapObject colorMap(std::vector<GifColorType>& colors)
    {
        const int count = int(colors.size());
        return ColorMapObject{count, int(std::bit_width(unsigned(count))) - 1, false, colors.data()};
    }
    [[noreturn]] static void fail(int error)
    {
        throw PlatformError(QStringLiteral("GIF error: %1").arg(QString::fromUtf8(GifErrorString(error))));
    }
    void check(int result)
    {
        if (result != GIF_OK) fail(gif_->Error);
    }

    QByteArray bytes_;
    GifFileType* gif_ = nullptr;
};

ColorValue colorAt(const LayerBitmap& view, int x, int y)
{
    return view.scanLine(y)[x] & kWhite;
}

} // namespace

QByteArray SpinAnimationGif(const Document& doc, int scale)
{
    GifWriter gif;
    LayerBitmap views[2]; // phase p is composed into views[p % 2], over phase p - 1
    ComposeSpinView(doc, 0, views[0]);

    ColorTable first(0);
    std::vector<std::uint8_t> indexes(kPixelCount);
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x) {
            const int index = first.indexOf(colorAt(views[0], x, y));
            if (index < 0) throw RejectedFile(kTooManyColorsMessage);
            indexes[y * kPictureWidth + x] = std::uint8_t(index);
        }
    gif.screen(kPictureWidth * scale, kPictureHeight * scale, first.map());
    gif.frame(0, 0, kPictureWidth, kPictureHeight, scale, indexes, {}, NO_TRANSPARENT_COLOR);

    for (int phase = 1; phase < doc.spinCount(); ++phase) {
        LayerBitmap& current = views[phase % 2];
        const LayerBitmap& previous = views[1 - phase % 2];
        ComposeSpinView(doc, phase, current);
        // The rectangle of pixels that changed; a frame that changes nothing is one transparent pixel.
        int left = kPictureWidth, right = -1, top = kPictureHeight, bottom = -1;
        for (int y = 0; y < kPictureHeight; ++y) {
            const std::uint32_t* now = current.scanLine(y);
            const std::uint32_t* before = previous.scanLine(y);
            int x = 0;
            while (x < kPictureWidth && ((now[x] ^ before[x]) & kWhite) == 0)
                ++x;
            if (x == kPictureWidth) continue;
            int last = kPictureWidth - 1;
            while (((now[last] ^ before[last]) & kWhite) == 0)
                --last;
            left = std::min(left, x);
            right = std::max(right, last);
            top = std::min(top, y);
            bottom = y;
        }
        if (right < 0) left = right = top = bottom = 0;
        const int width = right - left + 1, height = bottom - top + 1;
        ColorTable changed(1); // index 0: transparent
        indexes.assign(std::size_t(width) * height, 0);
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) {
                const ColorValue c = colorAt(current, x, y);
                if (c == colorAt(previous, x, y)) continue;
                const int index = changed.indexOf(c);
                if (index < 0) throw RejectedFile(kTooManyColorsMessage);
                indexes[std::size_t(y - top) * width + (x - left)] = std::uint8_t(index);
            }
        gif.frame(left, top, width, height, scale, indexes, changed.map(), 0);
    }
    return gif.finish();
}

void ExportSpinAnimation(const Document& doc, const QString& path, int scale)
{
    WriteFileSafely(path, SpinAnimationGif(doc, scale));
}

} // namespace rv
