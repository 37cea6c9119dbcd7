#include "document/loading.h"

#include <bit>
#include <utility>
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
        for (int x = 0; x < kPictureWidth; ++x) dst[x] = colors[row[x]];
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
    // Buffer order: y = 199 down to 0, x = 0 to 319.
    for (int j = 0; j < kPictureHeight; ++j) {
        const int y = kPictureHeight - 1 - j;
        for (int wx = 0; wx < MaskBitmap::kWordsPerRow; ++wx) {
            std::uint64_t plane[5], spin;
            bitPlanes(pixels + j * kPictureWidth + 64 * wx, first, plane, &spin);
            const int w = y * MaskBitmap::kWordsPerRow + wx;
            area[w] = spin;
            // Split the spin pixels by plane 4, then 3, ..., 0: mask[k] ends up holding colour k.
            std::uint64_t mask[32];
            mask[0] = spin;
            for (int b = 4, count = 1; b >= 0; --b, count *= 2)
                for (int i = count - 1; i >= 0; --i) {
                    mask[2 * i + 1] = mask[i] & plane[b];
                    mask[2 * i] = mask[i] & ~plane[b];
                }
            for (int k = 0; k < n; ++k) layers[k][w] = mask[k];
        }
        progress.set((j * kPictureWidth + kPictureWidth - 1) * 100 / kPixelCount);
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
    auto freshMask = [&doc](std::unique_ptr<MaskBitmap>& mask) {
        if (!mask) mask = std::make_unique<MaskBitmap>();
        if (!doc.HasSpinInfo) mask->fill(false);
    };
    freshMask(doc.SpinAreaLayer);
    for (int k = 0; k < kMaxSpinColors; ++k) {
        if (k < n) freshMask(doc.SpinColorLayers[k]);
        else doc.SpinColorLayers[k].reset();
    }
    if (!doc.SpinFrames[0]) doc.SpinFrames[0] = std::make_unique<LayerBitmap>();
    doc.SpinFrames[0]->fill(kBlack);
    for (int f = 1; f < kMaxSpinColors; ++f) doc.SpinFrames[f].reset();
    doc.SpinFrameCount = 1;
    doc.SpinPhase = 0;
    if (!doc.InputImage) doc.InputImage = std::make_unique<LayerBitmap>();
    RenderInputImage(doc, *doc.InputImage);
    if (doc.HasSpinInfo) DecodeSpinPixels(doc, doc.PixelBuffer->data(), feedback);

    doc.ZoomPercent = 100;
    doc.BeginIndex = 0;
    doc.EndIndex = n - 1;
    doc.Spinning = false;
    doc.TextPending = false;
}

void AdoptBitmapFile(Document& doc, BitmapFile file, const QString& path, Feedback& feedback)
{
    AdoptPicture(doc, std::move(file), feedback);
    doc.PictureChanged = false;
    doc.FileName = path;
    doc.ImportedFrom.clear();
    feedback.setCaption(documentCaption(path));
}

void LoadPicture(Document& doc, const QString& path, Feedback& feedback)
{
    AdoptBitmapFile(doc, ReadBitmapFile(path), path, feedback);
}

}  // namespace rv
