#include "exporting/animation_gif.h"

#include "animation/spinning.h"
#include "document/errors.h"
#include "document/saving.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <bit>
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
        Slot& slot = slots_[slotOf(c)];
        if (slot.color == kEmpty) {
            if (first_ + int(colors_.size()) == 256) return -1;
            slot = Slot{c, first_ + int(colors_.size())};
            colors_.push_back(c);
        }
        lastColor_ = c;
        lastIndex_ = slot.index;
        return lastIndex_;
    }

    // The index of c, -1 when the table does not hold it.
    int find(ColorValue c) const
    {
        const Slot& slot = slots_[slotOf(c)];
        return slot.color == kEmpty ? -1 : slot.index;
    }

    // The number of entries of map(): a power of two, at least 2.
    int mapSize() const { return int(std::max(2u, std::bit_ceil(unsigned(first_ + colors_.size())))); }

    // The GIF colour map: `first` black entries, the colours, black up to a power of two.
    std::vector<GifColorType> map() const
    {
        std::vector<GifColorType> entries(mapSize(), GifColorType{0, 0, 0});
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
    // The slot that holds c, or the empty one where it would go.
    std::uint32_t slotOf(ColorValue c) const
    {
        std::uint32_t h = (c * 2654435761u) >> (32 - kSlotBits);
        while (slots_[h].color != c && slots_[h].color != kEmpty)
            h = (h + 1) & (kSlots - 1);
        return h;
    }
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

    // One frame of the rectangle r of the unscaled picture: indexes are its pixels row by row, each repeated scale
    // times across and down. colors: a local table, or empty for the screen's.
    void frame(const QRect& r, int scale, const std::vector<std::uint8_t>& indexes, std::vector<GifColorType> colors,
               int transparentIndex)
    {
        GraphicsControlBlock control{DISPOSE_DO_NOT, false, kGifFrameDelay, transparentIndex};
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension));
        ColorMapObject map = colorMap(colors);
        // giflib keeps its copy of the last local table and drops it unfreed when a frame has none.
        if (gif_->Image.ColorMap) {
            GifFreeMapObject(gif_->Image.ColorMap);
            gif_->Image.ColorMap = nullptr;
        }
        check(EGifPutImageDesc(gif_, r.x() * scale, r.y() * scale, r.width() * scale, r.height() * scale, false,
                               colors.empty() ? nullptr : &map));
        const int width = r.width();
        std::vector<GifPixelType> line(std::size_t(width) * scale);
        for (int row = 0; row < r.height(); ++row) {
            const std::uint8_t* src = indexes.data() + std::size_t(row) * width;
            if (scale == 1)
                std::copy_n(src, width, line.begin());
            else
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

// The rectangle of pixels whose colour differs between the two views; empty when none does.
QRect changedRect(const LayerBitmap& now, const LayerBitmap& before)
{
    QRect changed;
    for (int y = 0; y < kPictureHeight; ++y) {
        const std::uint32_t* a = now.scanLine(y);
        const std::uint32_t* b = before.scanLine(y);
        int first = 0;
        while (first < kPictureWidth && ((a[first] ^ b[first]) & kWhite) == 0)
            ++first;
        if (first == kPictureWidth) continue;
        int last = kPictureWidth - 1;
        while (((a[last] ^ b[last]) & kWhite) == 0)
            --last;
        changed |= QRect(first, y, last - first + 1, 1);
    }
    return changed;
}

// A later frame: the rectangle r of now, each pixel that changed since before as its index in table,
// every other pixel the transparent index.
struct FrameIndexes {
    std::vector<std::uint8_t> indexes;
    int transparent = NO_TRANSPARENT_COLOR;
};

// Calls visit(colour, changed, index) for each pixel of r in now, row by row, index its place in
// indexes, until visit returns false. Returns whether every pixel was visited.
template <class Visit>
bool visitPixels(const LayerBitmap& now, const LayerBitmap& before, const QRect& r, std::vector<std::uint8_t>& indexes,
                 Visit visit)
{
    std::uint8_t* out = indexes.data();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const std::uint32_t* a = now.scanLine(y);
        const std::uint32_t* b = before.scanLine(y);
        for (int x = r.left(); x <= r.right(); ++x, ++out)
            if (!visit(a[x] & kWhite, ((a[x] ^ b[x]) & kWhite) != 0, *out)) return false;
    }
    return true;
}

// The frame in the colour table of the screen, when that holds every changed colour and, if any pixel
// of r stays, an index none of them uses: then the frame needs no table of its own.
bool indexInScreenTable(const ColorTable& screen, const LayerBitmap& now, const LayerBitmap& before, const QRect& r,
                        FrameIndexes& frame)
{
    std::array<bool, 256> used{};
    bool stays = false;
    ColorValue lastColor = kWhite + 1; // no colour
    int lastIndex = -1;
    frame.indexes.resize(std::size_t(r.width()) * r.height());
    const bool found = visitPixels(now, before, r, frame.indexes, [&](ColorValue c, bool changed, std::uint8_t& index) {
        if (!changed) return stays = true;
        if (c != lastColor) lastColor = c, lastIndex = screen.find(c);
        if (lastIndex < 0) return false;
        used[lastIndex] = true;
        index = std::uint8_t(lastIndex);
        return true;
    });
    if (!found) return false;
    frame.transparent = NO_TRANSPARENT_COLOR;
    if (!stays) return true;
    const auto free = std::find(used.begin(), used.begin() + screen.mapSize(), false);
    if (free == used.begin() + screen.mapSize()) return false;
    frame.transparent = int(free - used.begin());
    return visitPixels(now, before, r, frame.indexes, [&](ColorValue, bool changed, std::uint8_t& index) {
        if (!changed) index = std::uint8_t(frame.transparent);
        return true;
    });
}

// The frame in a table of its own: index 0 transparent, then the changed colours. Throws RejectedFile
// when they are more than 255.
void indexInOwnTable(ColorTable& table, const LayerBitmap& now, const LayerBitmap& before, const QRect& r,
                     FrameIndexes& frame)
{
    frame.indexes.assign(std::size_t(r.width()) * r.height(), 0);
    frame.transparent = 0;
    visitPixels(now, before, r, frame.indexes, [&](ColorValue c, bool changed, std::uint8_t& index) {
        if (!changed) return true;
        const int i = table.indexOf(c);
        if (i < 0) throw RejectedFile(kTooManyColorsMessage);
        index = std::uint8_t(i);
        return true;
    });
}

} // namespace

QByteArray SpinAnimationGif(const Document& doc, int scale)
{
    const int n = doc.spinCount();
    std::vector<LayerBitmap> views(n);
    for (int phase = 0; phase < n; ++phase)
        ComposeSpinView(doc, phase, views[phase]);

    // The screen's table: the colours of frame 0, then as many of the colours the later frames bring
    // as fit, so that those frames can do without tables of their own.
    ColorTable screen(0);
    std::vector<std::uint8_t> indexes(kPixelCount);
    for (int y = 0; y < kPictureHeight; ++y) {
        const std::uint32_t* row = views[0].scanLine(y);
        for (int x = 0; x < kPictureWidth; ++x) {
            const int index = screen.indexOf(row[x] & kWhite);
            if (index < 0) throw RejectedFile(kTooManyColorsMessage);
            indexes[y * kPictureWidth + x] = std::uint8_t(index);
        }
    }
    for (int phase = 1; phase < n; ++phase)
        for (int y = 0; y < kPictureHeight; ++y) {
            const std::uint32_t* now = views[phase].scanLine(y);
            const std::uint32_t* before = views[phase - 1].scanLine(y);
            for (int x = 0; x < kPictureWidth; ++x)
                if (((now[x] ^ before[x]) & kWhite) != 0) screen.indexOf(now[x] & kWhite);
        }

    GifWriter gif;
    gif.screen(kPictureWidth * scale, kPictureHeight * scale, screen.map());
    gif.frame(QRect(0, 0, kPictureWidth, kPictureHeight), scale, indexes, {}, NO_TRANSPARENT_COLOR);
    FrameIndexes frame;
    for (int phase = 1; phase < n; ++phase) {
        const LayerBitmap& current = views[phase];
        const LayerBitmap& previous = views[phase - 1];
        // A frame that changes nothing is one transparent pixel.
        const QRect changed = changedRect(current, previous);
        const QRect r = changed.isEmpty() ? QRect(0, 0, 1, 1) : changed;
        if (indexInScreenTable(screen, current, previous, r, frame)) {
            gif.frame(r, scale, frame.indexes, {}, frame.transparent);
        } else {
            ColorTable own(1);
            indexInOwnTable(own, current, previous, r, frame);
            gif.frame(r, scale, frame.indexes, own.map(), frame.transparent);
        }
    }
    return gif.finish();
}

void ExportSpinAnimation(const Document& doc, const QString& path, int scale)
{
    WriteFileSafely(path, SpinAnimationGif(doc, scale));
}

} // namespace rv
