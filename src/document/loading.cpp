#include "document/loading.h"

#include "document/blank_document.h"

#include <bit>
#include <cstring>
#include <utility>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rv {

void RenderInputImage(const Document& doc, LayerBitmap& out)
{
    std::uint32_t colors[256];
    for (int i = 0; i < 256; ++i) colors[i] = doc.paletteEntry(i) | 0xFF000000u;
    const std::uint8_t* pixels = doc.PixelBuffer->data();
    for (int y = 0; y < kPictureHeight; ++y) {
        const std::uint8_t* row = pixels + bufferOffset(0, y);
        std::uint32_t* dst = out.scanLine(y);
        // Eight indexes a load, looked up one by one: a plain table lookup. (Left to itself, an
        // optimising compiler turns the loop into vector code that assembles each vector from
        // scalar loads, which is slower.)
        for (int x = 0; x < kPictureWidth; x += 8) {
            std::uint64_t eight;
            std::memcpy(&eight, row + x, 8);
#pragma GCC unroll 8
            for (int i = 0; i < 8; ++i, eight >>= 8) dst[x + i] = colors[eight & 0xFF];
        }
    }
}

namespace {

// For 64 pixels of one row: bit x of plane[b] is bit b of (index - first), and bit x of *area says
// whether the index is first or more. The five planes name the spin colour of every spin pixel.
void bitPlanes(const std::uint8_t* px, int first, std::uint64_t plane[5], std::uint64_t* area)
{
    std::uint64_t a = 0, p[5] = {0, 0, 0, 0, 0};
#if defined(__SSE2__)
    const __m128i bias = _mm_set1_epi8(char(first));
#pragma GCC unroll 4
    for (int chunk = 0; chunk < 4; ++chunk) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + 16 * chunk));
        const __m128i spin = _mm_cmpeq_epi8(_mm_max_epu8(v, bias), v);
        const __m128i idx = _mm_sub_epi8(v, bias);
        const int shift = 16 * chunk;
        a |= std::uint64_t(std::uint16_t(_mm_movemask_epi8(spin))) << shift;
        p[0] |= std::uint64_t(std::uint16_t(_mm_movemask_epi8(_mm_slli_epi16(idx, 7)))) << shift;
        p[1] |= std::uint64_t(std::uint16_t(_mm_movemask_epi8(_mm_slli_epi16(idx, 6)))) << shift;
        p[2] |= std::uint64_t(std::uint16_t(_mm_movemask_epi8(_mm_slli_epi16(idx, 5)))) << shift;
        p[3] |= std::uint64_t(std::uint16_t(_mm_movemask_epi8(_mm_slli_epi16(idx, 4)))) << shift;
        p[4] |= std::uint64_t(std::uint16_t(_mm_movemask_epi8(_mm_slli_epi16(idx, 3)))) << shift;
    }
#else
    for (int x = 0; x < 64; ++x) {
        const int v = px[x];
        if (v < first) continue;
        a |= std::uint64_t(1) << x;
        for (int b = 0; b < 5; ++b) p[b] |= std::uint64_t(((v - first) >> b) & 1) << x;
    }
#endif
    *area = a;
    for (int b = 0; b < 5; ++b) plane[b] = p[b];
}

// out := a & b, count words (an even number).
void andWords(const std::uint64_t* a, const std::uint64_t* b, std::uint64_t* out, int count)
{
#if defined(__SSE2__)
    auto at = [](const std::uint64_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    for (int w = 0; w < count; w += 2)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + w), _mm_and_si128(at(a + w), at(b + w)));
#else
    for (int w = 0; w < count; ++w) out[w] = a[w] & b[w];
#endif
}

}  // namespace

void DecodeSpinPixels(Document& doc, const std::uint8_t* pixels, Feedback& feedback)
{
    feedback.setCaption(QStringLiteral("Loading file..."));
    ProgressTracker progress(feedback);
    progress.start();
    const int n = doc.SpinColorCount;
    const int first = 256 - n;
    std::uint64_t* area = doc.SpinAreaLayer->words();
    std::uint64_t* layers[kMaxSpinColors];
    for (int k = 0; k < n; ++k) layers[k] = doc.SpinColorLayers[k]->words();
    // Colour k of a spin pixel is (index - first), five bits. Strip by strip of rows, first word by
    // word the spin area and two halves of every colour's mask: high[h] holds the spin pixels whose
    // bits 3 and 4 spell h, low[l] the pixels whose bits 0 to 2 spell l. Then each colour's words of
    // the strip as high[k / 8] & low[k % 8], one contiguous run a colour. A strip's halves fit in the
    // nearest cache, which whole-picture halves do not.
    // Buffer order: y = 199 down to 0, x = 0 to 319.
    constexpr int kStripRows = 20;
    constexpr int kStripWords = kStripRows * MaskBitmap::kWordsPerRow;
    static_assert(kPictureHeight % kStripRows == 0 && kStripWords % 2 == 0);
    std::uint64_t high[4][kStripWords];
    std::uint64_t low[8][kStripWords];
    for (int j0 = 0; j0 < kPictureHeight; j0 += kStripRows) {
        // The strip's rows are y = top to top + kStripRows - 1: its words are contiguous from base.
        const int top = kPictureHeight - j0 - kStripRows;
        const int base = top * MaskBitmap::kWordsPerRow;
        for (int j = j0; j < j0 + kStripRows; ++j) {
            const int y = kPictureHeight - 1 - j;
            for (int wx = 0; wx < MaskBitmap::kWordsPerRow; ++wx) {
                const int w = y * MaskBitmap::kWordsPerRow + wx - base;
                std::uint64_t p[5], spin;
                bitPlanes(pixels + j * kPictureWidth + 64 * wx, first, p, &spin);
                area[base + w] = spin;
                const std::uint64_t bits3[2] = {spin & ~p[3], spin & p[3]};
#pragma GCC unroll 4
                for (int h = 0; h < 4; ++h) high[h][w] = bits3[h & 1] & (h & 2 ? p[4] : ~p[4]);
                const std::uint64_t bits01[4] = {~p[0] & ~p[1], p[0] & ~p[1], ~p[0] & p[1], p[0] & p[1]};
#pragma GCC unroll 8
                for (int l = 0; l < 8; ++l) low[l][w] = bits01[l & 3] & (l & 4 ? p[2] : ~p[2]);
            }
            progress.set((j * kPictureWidth + kPictureWidth - 1) * 100 / kPixelCount);
        }
        for (int k = 0; k < n; ++k) andWords(high[k >> 3], low[k & 7], layers[k] + base, kStripWords);
    }
    progress.finish();
}

void AdoptPicture(Document& doc, BitmapFile file, Feedback& feedback)
{
    // Everything that can fail (reading, validating) is behind us: the file is whole. From here the
    // previous document's rasters are replaced; those of the right kind are refilled in place
    // rather than released and allocated again.
    const int n = file.spinColorCount() > 0 ? file.spinColorCount() : 16;
    doc.HasSpinInfo = file.spinColorCount() > 0;
    if (!doc.PixelBuffer) doc.PixelBuffer = std::make_unique<std::vector<std::uint8_t>>();
    doc.PixelBuffer->swap(file.pixels);
    for (int i = 0; i < 256; ++i) doc.PaletteTable[kMaxSpinColors + i] = file.palette[i];
    for (int k = 0; k < n; ++k) doc.PaletteTable[k] = doc.HasSpinInfo ? file.palette[256 - n + k] : defaultSpinColor(k);
    doc.SpinColorCount = std::uint8_t(n);
    doc.FileHeader = file.header;

    // A spin bitmap's masks are written whole by DecodeSpinPixels; any other picture's start black.
    freshLayers(doc, n, !doc.HasSpinInfo);
    RenderInputImage(doc, *doc.InputImage);
    if (doc.HasSpinInfo) DecodeSpinPixels(doc, doc.PixelBuffer->data(), feedback);
}

void AdoptBitmapFile(Document& doc, BitmapFile file, const QString& path, Feedback& feedback)
{
    AdoptPicture(doc, std::move(file), feedback);
    doc.FileName = path;
    doc.ImportedFrom.clear();
    feedback.setCaption(documentCaption(path));
}

void LoadPicture(Document& doc, const QString& path, Feedback& feedback)
{
    AdoptBitmapFile(doc, ReadBitmapFile(path), path, feedback);
}

}  // namespace rv
