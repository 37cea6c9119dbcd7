/*
 * Keeps the colour layers, bitmasks of one bit per pixel in 64-bit words, inside the spin area and
 * apart. A freshly painted layer is clipped to the area and takes its pixels from the others;
 * layer 0 can be refilled with whatever area is left over. The preview frame is each layer's
 * colour Anded onto white, and every rebuild redraws frame 0 at phase 0.
 */
#include "document/color_layers.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace rv {

void BuildSpinFrame(const Document& doc, int phase, LayerBitmap& frame)
{
    const int n = doc.SpinColorCount;
    std::uint32_t* px = frame.scanLine(0);  // rows are contiguous: pixel p = y * 320 + x
    for (int i = 0; i < n; ++i) {
        // Colours rotate with phase: with n = 4 and phase 1, layer 3 takes slot 0. The alpha byte
        // is forced opaque.
        const std::uint32_t color = doc.spinColor((i + phase) % n) | 0xFF000000u;
        const std::uint64_t* words = doc.SpinColorLayers[i]->words();
        for (int w = 0; w < MaskBitmap::kWordCount; ++w) {
            std::uint64_t bits = words[w];
            while (bits) {
                // countr_zero finds the lowest set bit and bits &= bits - 1 clears it; word 5, bit
                // 3 is pixel 323, which is row 1, x 3.
                const int b = std::countr_zero(bits);
                bits &= bits - 1;
                px[w * 64 + b] &= color;
            }
        }
    }
}

void RebuildColorLayers(Document& doc, int index)
{
    if (!doc.loaded()) return;
    const int n = doc.SpinColorCount;
    const std::uint64_t* area = doc.SpinAreaLayer->words();
    if (index == kAllLayers || index < 0 || index >= n) {
        for (int k = 0; k < n; ++k) {
            std::uint64_t* layer = doc.SpinColorLayers[k]->words();
            for (int w = 0; w < MaskBitmap::kWordCount; ++w) layer[w] &= area[w];
        }
    } else {
        // The painted layer is clipped first, so it takes from the others only pixels inside the
        // area.
        std::uint64_t* painted = doc.SpinColorLayers[index]->words();
        for (int w = 0; w < MaskBitmap::kWordCount; ++w) painted[w] &= area[w];
        for (int k = 0; k < n; ++k) {
            if (k == index) continue;
            std::uint64_t* layer = doc.SpinColorLayers[k]->words();
            for (int w = 0; w < MaskBitmap::kWordCount; ++w) layer[w] &= ~painted[w];
        }
    }
    // White first, because BuildSpinFrame only Ands colours in and leaves pixels that no layer
    // covers as they are.
    doc.PreviewFrame->fill(kWhite);
    BuildSpinFrame(doc, 0, *doc.PreviewFrame);
}

void RefillFirstColorLayer(Document& doc)
{
    if (!doc.loaded()) return;
    std::uint64_t* first = doc.SpinColorLayers[0]->words();
    const std::uint64_t* area = std::as_const(*doc.SpinAreaLayer).words();
    // Layer 0 starts as a copy of the area, and each later layer's pixels are then taken out of
    // it.
    std::copy_n(area, MaskBitmap::kWordCount, first);
    for (int k = 1; k < doc.SpinColorCount; ++k) {
        const std::uint64_t* layer = std::as_const(*doc.SpinColorLayers[k]).words();
        for (int w = 0; w < MaskBitmap::kWordCount; ++w) first[w] &= ~layer[w];
    }
}

}  // namespace rv
