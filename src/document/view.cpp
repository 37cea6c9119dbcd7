#include "document/view.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <utility>

namespace rv {

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr std::uint64_t kAllBits = ~std::uint64_t(0);

// A one-pixel border round the text's extent, painted as a forward-diagonal hatch ("\" lines eight
// pixels apart, aligned to the picture): every eighth pixel of it takes the spin-area colour, the
// pixels between keep what is under them.
void drawTextFrame(const Document& doc, LayerBitmap& view)
{
    const int w = doc.TextImage.Width, h = doc.TextImage.Height;
    if (w <= 0 || h <= 0) return;
    const int left = doc.TextX, top = doc.TextY, right = left + w - 1, bottom = top + h - 1;
    auto plot = [&](int px, int py) {
        if (((px - py) & 7) == 0) view.setPixel(px, py, doc.SpinAreaColor);
    };
    for (int px = left; px <= right; ++px) {
        plot(px, top);
        plot(px, bottom);
    }
    for (int py = top + 1; py < bottom; ++py) {
        plot(left, py);
        plot(right, py);
    }
}

// Row y, columns x0..x1: the picture or black, then the overlay on the pixels whose bit is set in
// spinRow: one colour (setup page) or the preview's pixel (colouring page).
void composeRow(std::uint32_t* dst, const std::uint32_t* picture, const std::uint32_t* preview,
                const std::uint64_t* spinRow, int x0, int x1, std::uint32_t spinColor)
{
    if (picture) std::memcpy(dst + x0, picture + x0, std::size_t(x1 - x0 + 1) * 4);
    else std::fill(dst + x0, dst + x1 + 1, kOpaque);
    if (!spinRow) return;
    for (int w = x0 >> 6; w <= x1 >> 6; ++w) {
        const int base = w * 64;
        const int lo = std::max(x0, base), hi = std::min(x1, base + 63);
        std::uint64_t bits = spinRow[w];
        if (hi - lo < 63) bits &= (kAllBits >> (63 - (hi - lo))) << (lo - base);
        if (!bits) continue;
        if (bits == kAllBits) {
            if (preview) std::memcpy(dst + base, preview + base, 64 * 4);
            else std::fill(dst + base, dst + base + 64, spinColor);
            continue;
        }
        while (bits) {
            const int x = base + std::countr_zero(bits);
            bits &= bits - 1;
            dst[x] = preview ? preview[x] : spinColor;
        }
    }
}

}  // namespace

void RedrawView(const Document& doc, LayerBitmap& view, const ViewOptions& options, int x, int y, int width, int height)
{
    if (!doc.loaded()) return;
    const QRect r = QRect(x, y, width, height).intersected(QRect(0, 0, kPictureWidth, kPictureHeight));
    if (r.isEmpty()) return;
    const bool pendingText = options.showSpin && options.setupPage && doc.TextPending;
    std::optional<MaskBitmap> withText;
    const MaskBitmap* spin = options.showSpin ? doc.SpinAreaLayer.get() : nullptr;
    if (pendingText) {
        withText.emplace(*doc.SpinAreaLayer);
        ApplyText(doc, *withText);
        spin = &*withText;
    }
    const std::uint32_t spinColor = doc.SpinAreaColor | kOpaque;
    for (int py = r.top(); py <= r.bottom(); ++py) {
        const std::uint32_t* preview = options.setupPage ? nullptr : std::as_const(*doc.PreviewFrame).scanLine(py);
        composeRow(view.scanLine(py), options.showPicture ? doc.InputImage->scanLine(py) : nullptr, preview,
                   spin ? spin->words() + py * MaskBitmap::kWordsPerRow : nullptr, r.left(), r.right(), spinColor);
    }
    if (pendingText) drawTextFrame(doc, view);
}

}  // namespace rv
