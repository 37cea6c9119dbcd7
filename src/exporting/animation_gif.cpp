#include "exporting/animation_gif.h"

#include "document/errors.h"
#include "document/saving.h"
#include "exporting/smooth_frames.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <unordered_map>
#include <utility>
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
    }

    // The application extension that makes viewers repeat the frames for ever.
    void loopForever()
    {
        static const GifByteType kLoopName[] = "NETSCAPE2.0";
        static const GifByteType kLoopForever[] = {1, 0, 0};
        check(EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE));
        check(EGifPutExtensionBlock(gif_, 11, kLoopName));
        check(EGifPutExtensionBlock(gif_, 3, kLoopForever));
        check(EGifPutExtensionTrailer(gif_));
    }

    // One frame of the rectangle r of the unscaled picture: indexes are its pixels row by row, each repeated scale
    // times across and down. colors: a local table, or empty for the screen's.
    // delay: in hundredths of a second.
    void frame(const QRect& r, int scale, const std::vector<std::uint8_t>& indexes, std::vector<GifColorType> colors,
               int transparentIndex, int delay)
    {
        GraphicsControlBlock control{DISPOSE_DO_NOT, false, delay, transparentIndex};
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

// Pixels that look alike in every frame of the cycle: the same picture colour, the same side of the
// spin area's edge and the same colour layers. Classes are numbered in the order of their first
// pixels, row by row, so going through the classes meets colours in the order a pass over the
// pixels would.
struct PixelClasses {
    std::vector<std::uint16_t> ofPixel; // pixel y * kPictureWidth + x
    struct Look {
        std::uint32_t layers; // bit i: colour layer i holds the pixels
        bool inside;          // in the spin area
        ColorValue picture;   // the picture's colour, when outside
    };
    std::vector<Look> looks; // of each class
};

// The colour of a class in a frame whose colour layers show layerColors, as the animation composes
// it: the And of the colours of its layers (white without layers), over the picture outside the spin area.
ColorValue colorAt(const PixelClasses::Look& look, const std::vector<ColorValue>& layerColors)
{
    ColorValue color = kWhite;
    for (std::uint32_t bits = look.layers; bits; bits &= bits - 1)
        color &= layerColors[std::size_t(std::countr_zero(bits))];
    return look.inside ? color : color & look.picture;
}

// The rectangle of pixels whose class changed; empty when none did.
QRect changedRect(const PixelClasses& classes, const std::vector<bool>& changed)
{
    QRect rect;
    for (int y = 0; y < kPictureHeight; ++y) {
        const std::uint16_t* row = classes.ofPixel.data() + y * kPictureWidth;
        int first = 0;
        while (first < kPictureWidth && !changed[row[first]])
            ++first;
        if (first == kPictureWidth) continue;
        int last = kPictureWidth - 1;
        while (!changed[row[last]])
            --last;
        rect |= QRect(first, y, last - first + 1, 1);
    }
    return rect;
}

PixelClasses classifyPixels(const Document& doc)
{
    std::vector<std::uint32_t> layers(kPixelCount, 0); // bit i: colour layer i holds the pixel
    for (int i = 0; i < doc.SpinColorCount; ++i) {
        const std::uint64_t* words = std::as_const(*doc.SpinColorLayers[i]).words();
        for (int w = 0; w < MaskBitmap::kWordCount; ++w)
            for (std::uint64_t bits = words[w]; bits; bits &= bits - 1)
                layers[w * 64 + std::countr_zero(bits)] |= 1u << i;
    }
    // The picture shows through only outside the spin area.
    const std::uint64_t* area = std::as_const(*doc.SpinAreaLayer).words();
    const std::uint32_t* picture = doc.InputImage->scanLine(0);
    constexpr std::uint64_t kInsideArea = 1u << 24;
    PixelClasses classes;
    classes.ofPixel.resize(kPixelCount);
    std::unordered_map<std::uint64_t, std::uint16_t> ids;
    std::uint64_t lastKey = ~std::uint64_t(0);
    std::uint16_t lastId = 0;
    for (int p = 0; p < kPixelCount; ++p) {
        const bool inside = (area[p / 64] >> (p % 64)) & 1u;
        const std::uint64_t key = std::uint64_t(layers[p]) << 32 | (inside ? kInsideArea : picture[p] & kWhite);
        if (key != lastKey) {
            const auto [it, added] = ids.try_emplace(key, std::uint16_t(classes.looks.size()));
            if (added) classes.looks.push_back({layers[p], inside, picture[p] & kWhite});
            lastKey = key;
            lastId = it->second;
        }
        classes.ofPixel[p] = lastId;
    }
    return classes;
}

// A frame after the first: the rectangle r of the picture, each pixel that changed since the frame
// before as its index in a colour table, every other pixel the transparent index.
struct FrameIndexes {
    std::vector<std::uint8_t> indexes;
    int transparent = NO_TRANSPARENT_COLOR;
};

// Fills indexes with the rectangle r: a pixel of class c becomes classIndexes[c], or transparent
// where that is -1 (the class did not change). Returns whether such a pixel was met.
bool fillIndexes(const PixelClasses& classes, const QRect& r, const std::vector<int>& classIndexes, int transparent,
                 std::vector<std::uint8_t>& indexes)
{
    std::vector<std::uint8_t> bytes(classIndexes.size());
    std::vector<std::uint8_t> stay(classIndexes.size());
    for (std::size_t c = 0; c < classIndexes.size(); ++c) {
        stay[c] = classIndexes[c] < 0;
        bytes[c] = std::uint8_t(stay[c] ? transparent : classIndexes[c]);
    }
    indexes.resize(std::size_t(r.width()) * r.height());
    std::uint8_t* out = indexes.data();
    std::uint8_t stays = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const std::uint16_t* row = classes.ofPixel.data() + y * kPictureWidth;
        for (int x = r.left(); x <= r.right(); ++x, ++out) {
            *out = bytes[row[x]];
            stays |= stay[row[x]];
        }
    }
    return stays != 0;
}

// The frame in the colour table of the screen, when that holds every changed colour and, if any pixel
// of r stays, an index none of them uses: then the frame needs no table of its own. colors and
// changed: those of each class in this frame.
bool indexInScreenTable(const ColorTable& screen, const PixelClasses& classes, const ColorValue* colors,
                        const std::vector<bool>& changed, const QRect& r, FrameIndexes& frame)
{
    std::array<bool, 256> used{};
    std::vector<int> classIndexes(changed.size(), -1);
    for (std::size_t c = 0; c < changed.size(); ++c) {
        if (!changed[c]) continue;
        classIndexes[c] = screen.find(colors[c]);
        if (classIndexes[c] < 0) return false;
        used[classIndexes[c]] = true;
    }
    const auto free = std::find(used.begin(), used.begin() + screen.mapSize(), false);
    const bool hasFree = free != used.begin() + screen.mapSize();
    frame.transparent = int(free - used.begin());
    if (!fillIndexes(classes, r, classIndexes, frame.transparent, frame.indexes)) {
        frame.transparent = NO_TRANSPARENT_COLOR;
        return true;
    }
    return hasFree;
}

// The frame in a table of its own: index 0 transparent, then the changed colours. Throws RejectedFile
// when they are more than 255.
void indexInOwnTable(ColorTable& table, const PixelClasses& classes, const ColorValue* colors,
                     const std::vector<bool>& changed, const QRect& r, FrameIndexes& frame)
{
    std::vector<int> classIndexes(changed.size(), -1);
    for (std::size_t c = 0; c < changed.size(); ++c) {
        if (!changed[c]) continue;
        classIndexes[c] = table.indexOf(colors[c]);
        if (classIndexes[c] < 0) throw RejectedFile(kTooManyColorsMessage);
    }
    frame.transparent = 0;
    fillIndexes(classes, r, classIndexes, frame.transparent, frame.indexes);
}

} // namespace

QByteArray SpinAnimationGif(const Document& doc, int scale, int smooth,
                            const std::function<bool(int done, int total)>& progress)
{
    const int n = SmoothFrameCount(doc, smooth);
    const PixelClasses classes = classifyPixels(doc);
    const std::size_t count = classes.looks.size();
    std::vector<ColorValue> colors(n * count); // of class c in frame p: colors[p * count + c]
    for (int phase = 0; phase < n; ++phase) {
        const std::vector<ColorValue> layerColors = BlendedSpinColors(doc, phase / smooth, phase % smooth, smooth);
        for (std::size_t c = 0; c < count; ++c)
            colors[phase * count + c] = colorAt(classes.looks[c], layerColors);
    }
    const auto changedIn = [&](int phase) {
        std::vector<bool> changed(count);
        for (std::size_t c = 0; c < count; ++c)
            changed[c] = colors[phase * count + c] != colors[(phase - 1) * count + c];
        return changed;
    };

    // The screen's table: the colours of frame 0, then as many of the colours the later frames bring
    // as fit, so that those frames can do without tables of their own.
    ColorTable screen(0);
    std::vector<int> firstIndexes(count);
    for (std::size_t c = 0; c < count; ++c) {
        firstIndexes[c] = screen.indexOf(colors[c]);
        if (firstIndexes[c] < 0) throw RejectedFile(kTooManyColorsMessage);
    }
    for (int phase = 1; phase < n; ++phase) {
        const std::vector<bool> changed = changedIn(phase);
        for (std::size_t c = 0; c < count; ++c)
            if (changed[c]) screen.indexOf(colors[phase * count + c]);
    }

    GifWriter gif;
    gif.screen(kPictureWidth * scale, kPictureHeight * scale, screen.map());
    if (n > 1) gif.loopForever();
    FrameIndexes frame;
    fillIndexes(classes, QRect(0, 0, kPictureWidth, kPictureHeight), firstIndexes, 0, frame.indexes);
    const auto delay = [smooth](int phase) { return SubframeLength(phase, smooth, kGifFrameDelay); };
    gif.frame(QRect(0, 0, kPictureWidth, kPictureHeight), scale, frame.indexes, {}, NO_TRANSPARENT_COLOR, delay(0));
    const auto goOn = [&progress, n](int done) { return !progress || progress(done, n); };
    if (!goOn(1)) return {};
    for (int phase = 1; phase < n; ++phase) {
        // A frame that changes nothing is one transparent pixel.
        const std::vector<bool> changedClasses = changedIn(phase);
        const QRect changed = changedRect(classes, changedClasses);
        const QRect r = changed.isEmpty() ? QRect(0, 0, 1, 1) : changed;
        const ColorValue* frameColors = colors.data() + phase * count;
        if (indexInScreenTable(screen, classes, frameColors, changedClasses, r, frame)) {
            gif.frame(r, scale, frame.indexes, {}, frame.transparent, delay(phase));
        } else {
            ColorTable own(1);
            indexInOwnTable(own, classes, frameColors, changedClasses, r, frame);
            gif.frame(r, scale, frame.indexes, own.map(), frame.transparent, delay(phase));
        }
        if (!goOn(phase + 1)) return {};
    }
    return gif.finish();
}

bool ExportSpinAnimation(const Document& doc, const QString& path, int scale, int smooth,
                         const std::function<bool(int done, int total)>& progress)
{
    const QByteArray gif = SpinAnimationGif(doc, scale, smooth, progress);
    if (gif.isEmpty()) return false;
    WriteFileSafely(path, gif);
    return true;
}

bool SpinAnimationIsStill(const Document& doc)
{
    return doc.SpinAreaLayer->countWhite() == 0;
}

} // namespace rv
