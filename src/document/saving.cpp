/*
 * Prepares the document and writes it as a spin bitmap. SavePicture first takes a Rollback copy of
 * the pixel buffer, the palette table and colour layer 0, then calls RefillFirstColorLayer.
 * RearrangePalette then moves ordinary pixels off the top N entries and puts the spin colours
 * there, the header is built from that palette, and EncodeSpinPixels writes the spin indexes into
 * the pixel buffer. Only once WriteFileSafely returns is the rollback committed; a throw before
 * that restores all three copies.
 */
#include "document/saving.h"

#include "document/color_layers.h"

#include <QLocale>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace rv {

namespace {

// The 8-bit channel at shift; nearestEntry uses shifts 0, 8 and 16.
int component(ColorValue c, int shift) { return int((c >> shift) & 0xFF); }

// The entry among palette[0 .. count-1] nearest to color: the smallest component difference sum
// divided by 3 (rounded down), the lowest index among equals.
std::uint8_t nearestEntry(const ColorValue* palette, int count, ColorValue color)
{
    // 9999 is above any possible sum / 3 (at most 765 / 3 = 255), so entry 0 is always taken when
    // count > 0; with count 0 the result is 0.
    int best = 9999;
    int result = 0;
    for (int k = 0; k < count; ++k) {
        int sum = 0;
        for (int shift : {0, 8, 16}) sum += std::abs(component(color, shift) - component(palette[k], shift));
        // The comparison is strict, so the earlier entry wins a tie after rounding: sums of 3 and
        // 5 both give 1, and the lower index stays.
        if (sum / 3 < best) {
            best = sum / 3;
            result = k;
        }
    }
    return std::uint8_t(result);
}

// With 200 rows of 320, row 0 gives 0 and row 199 gives 99, because of integer division.
int percentAfterRow(int j) { return (j * kPictureWidth + kPictureWidth - 1) * 100 / kPixelCount; }

// What a save changes in the document, put back unless the save completes.
class Rollback {
public:
    // The copies are taken at construction. The destructor puts them back when a throw unwinds
    // SavePicture before commit(); layers other than 0 are not restored.
    explicit Rollback(Document& doc)
        : doc_(doc), pixels_(*doc.PixelBuffer), palette_(doc.PaletteTable), firstLayer_(*doc.SpinColorLayers[0])
    {
    }
    Rollback(const Rollback&) = delete;
    Rollback& operator=(const Rollback&) = delete;
    ~Rollback()
    {
        if (committed_) return;
        *doc_.PixelBuffer = pixels_;
        doc_.PaletteTable = palette_;
        *doc_.SpinColorLayers[0] = firstLayer_;
    }
    void commit() { committed_ = true; }

private:
    Document& doc_;
    std::vector<std::uint8_t> pixels_;
    std::array<ColorValue, kPaletteTableSize> palette_;
    MaskBitmap firstLayer_;
    bool committed_ = false;
};

}  // namespace

Recoloring RearrangePalette(Document& doc, Feedback& feedback)
{
    feedback.setCaption(QStringLiteral("Rearranging palette..."));
    ProgressTracker progress(feedback);
    progress.start();
    // For N = 16, first is 240, and entries 240..255 become the spin colours.
    const int first = 256 - doc.SpinColorCount;
    ColorValue* palette = doc.PaletteTable.data() + kMaxSpinColors;
    // Each index is looked up once; the answer depends only on entries below first, which stay.
    // Indexes below first keep their entry.
    std::array<bool, 256> done{};
    std::array<std::uint8_t, 256> replacement{};
    Recoloring moved;
    std::uint8_t* pixels = doc.PixelBuffer->data();
    const std::uint64_t* area = std::as_const(*doc.SpinAreaLayer).words();
    for (int j = 0; j < kPictureHeight; ++j) {
        const int y = kPictureHeight - 1 - j;
        for (int wx = 0; wx < MaskBitmap::kWordsPerRow; ++wx) {
            const std::uint64_t spin = area[y * MaskBitmap::kWordsPerRow + wx];
            std::uint8_t* px = pixels + j * kPictureWidth + 64 * wx;
            for (int i = 0; i < 64; ++i) {
                // EncodeSpinPixels later rewrites spin pixels, so they are not counted as moved.
                if ((spin >> i) & 1) continue;  // a spin pixel keeps its index
                const std::uint8_t v = px[i];
                if (v < first) continue;
                // The replacement is cached per index. Colours counts distinct indexes and pixels
                // counts every pixel moved.
                if (!done[v]) {
                    replacement[v] = nearestEntry(palette, first, palette[v]);
                    done[v] = true;
                    ++moved.colors;
                }
                px[i] = replacement[v];
                ++moved.pixels;
            }
        }
        progress.set(percentAfterRow(j));
    }
    // This runs after the loop because nearestEntry reads palette[v] for v >= first, which these
    // writes replace.
    for (int i = first; i < 256; ++i) palette[i] = doc.spinColor(i - first);
    progress.finish();
    return moved;
}

void EncodeSpinPixels(const Document& doc, std::uint8_t* pixels, Feedback& feedback)
{
    feedback.setCaption(QStringLiteral("Writing data..."));
    ProgressTracker progress(feedback);
    progress.start();
    const int n = doc.SpinColorCount;
    const int first = 256 - n;
    const std::uint64_t* area = doc.SpinAreaLayer->words();
    const std::uint64_t* layers[kMaxSpinColors];
    for (int k = 0; k < n; ++k) layers[k] = doc.SpinColorLayers[k]->words();
    // Buffer row j holds picture row y = 199 - j, while the masks are indexed by y.
    for (int j = 0; j < kPictureHeight; ++j) {
        const int y = kPictureHeight - 1 - j;
        std::uint8_t* row = pixels + j * kPictureWidth;
        for (int wx = 0; wx < MaskBitmap::kWordsPerRow; ++wx) {
            const int w = y * MaskBitmap::kWordsPerRow + wx;
            std::uint64_t spin = area[w];
            std::uint8_t* px = row + 64 * wx;
            // The lowest layer claims a pixel first.
            for (int k = 0; k < n && spin; ++k) {
                // Removing claimed bits from spin keeps a higher layer from overwriting a pixel a
                // lower one took; a full word takes the memset path.
                std::uint64_t bits = layers[k][w] & spin;
                spin &= ~bits;
                if (bits == ~std::uint64_t(0)) std::memset(px, first + k, 64);
                else
                    for (; bits; bits &= bits - 1) px[std::countr_zero(bits)] = std::uint8_t(first + k);
            }
            // A spin pixel that no layer holds takes colour 0.
            for (; spin; spin &= spin - 1) px[std::countr_zero(spin)] = std::uint8_t(first);
        }
        progress.set(percentAfterRow(j));
    }
    progress.finish();
}

Recoloring SavePicture(Document& doc, const QString& targetPath, Feedback& feedback)
{
    Rollback rollback(doc);
    // The header is built after RearrangePalette so that it carries the spin colours at the top
    // entries.
    RefillFirstColorLayer(doc);
    const Recoloring moved = RearrangePalette(doc, feedback);
    const QByteArray header =
        SpinBitmapHeader(doc.FileHeader, doc.PaletteTable.data() + kMaxSpinColors, doc.SpinColorCount);
    EncodeSpinPixels(doc, doc.PixelBuffer->data(), feedback);
    WriteFileSafely(targetPath, SpinBitmapBytes(header, doc.PixelBuffer->data()));
    // FileName and the caption change only once the file is on disk and the rollback is committed.
    rollback.commit();
    doc.FileName = targetPath;
    doc.ImportedFrom.clear();
    feedback.setCaption(documentCaption(targetPath));
    return moved;
}

QString RecoloringReport(const Recoloring& moved)
{
    // For example, 1 pixel in 1 colour gives "Saved. 1 pixel in 1 colour moved to its nearest
    // colour."; 1500 pixels in 2 colours gives "1,500 pixels in 2 colours moved to their nearest
    // colours", using the fixed English locale's group separator.
    if (moved.pixels == 0) return {};
    const QLocale numbers(QLocale::English, QLocale::UnitedStates);
    const QString pixels = moved.pixels == 1 ? QStringLiteral("pixel") : QStringLiteral("pixels");
    const QString colors = moved.colors == 1 ? QStringLiteral("colour") : QStringLiteral("colours");
    // One pixel moved to "its" nearest colour; several of one colour to "their" nearest colour.
    const QString owner = moved.pixels == 1 ? QStringLiteral("its") : QStringLiteral("their");
    const QString nearest = moved.colors == 1 ? QStringLiteral("nearest colour") : QStringLiteral("nearest colours");
    return QStringLiteral("Saved. %1 %2 in %3 %4 moved to %5 %6.")
        .arg(numbers.toString(moved.pixels), pixels, numbers.toString(moved.colors), colors, owner, nearest);
}

}  // namespace rv
