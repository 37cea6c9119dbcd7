#include "animation/spin_view.h"

namespace rv {

void ComposeSpinFrame(const LayerBitmap& picture, const MaskBitmap& area, const LayerBitmap& frame, LayerBitmap& view)
{
    // All four rasters are 320x200 with contiguous rows, so pixel p is word p / 64, bit p % 64.
    // Words wholly inside or wholly outside the spin area, the common case, take a plain loop.
    const std::uint32_t* pic = picture.scanLine(0);
    const std::uint32_t* frm = frame.scanLine(0);
    std::uint32_t* out = view.scanLine(0);
    const std::uint64_t* words = area.words();
    for (int w = 0; w < MaskBitmap::kWordCount; ++w) {
        const std::uint64_t bits = words[w];
        const int base = w * 64;
        if (bits == ~std::uint64_t(0)) {
            for (int b = 0; b < 64; ++b) out[base + b] = frm[base + b] | 0xFF000000u;
        } else if (bits == 0) {
            for (int b = 0; b < 64; ++b) out[base + b] = (pic[base + b] & frm[base + b]) | 0xFF000000u;
        } else {
            for (int b = 0; b < 64; ++b) {
                const std::uint32_t spin = 0u - std::uint32_t((bits >> b) & 1u);  // all ones on a spin pixel
                out[base + b] = ((pic[base + b] | spin) & frm[base + b]) | 0xFF000000u;
            }
        }
    }
}

}  // namespace rv
