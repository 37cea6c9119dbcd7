/*
 * Renders one frame of a smoothed spin cycle. A frame number splits into a step (frame / smooth)
 * and a sub-frame (frame % smooth), so smooth must be above zero. Each spin slot's colour is mixed
 * towards the next slot's colour, and those colours are Anded into white over each colour layer's
 * pixels. The result goes to ComposeSpinFrame and can then be widened into scaled RGB bytes.
 */
#include "exporting/smooth_frames.h"

#include "animation/spin_view.h"

#include <bit>
#include <cstring>

namespace rv {

ColorValue BlendColor(ColorValue c0, ColorValue c1, int k, int smooth)
{
    ColorValue blended = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = int(c0 >> shift & 0xFF);
        const int b = int(c1 >> shift & 0xFF);
        // a * smooth + (b - a) * k lies between a * smooth and b * smooth: never below zero.
        const int scaled = a * smooth + (b - a) * k;
        // Adding smooth before dividing by 2 * smooth rounds halves up: a 0, b 255, k 1, smooth 2
        // give scaled 255 and (510 + 2) / 4 = 128. Bits above 23 stay zero.
        blended |= ColorValue((2 * scaled + smooth) / (2 * smooth)) << shift;
    }
    return blended;
}

std::vector<ColorValue> BlendedSpinColors(const Document& doc, int step, int k, int smooth)
{
    const int n = doc.SpinColorCount;
    // A count of zero or below gives an empty vector, and the loop then does nothing.
    std::vector<ColorValue> colors(std::size_t(std::max(n, 0)));
    for (int i = 0; i < n; ++i)
        colors[std::size_t(i)] =
            BlendColor(doc.spinColor((i + step) % n), doc.spinColor((i + step + 1) % n), k, smooth);
    return colors;
}

int SmoothFrameCount(const Document& doc, int smooth)
{
    return doc.spinCount() * smooth;
}

void ComposeSmoothFrame(const Document& doc, int frame, int smooth, LayerBitmap& view)
{
    const std::vector<ColorValue> colors = BlendedSpinColors(doc, frame / smooth, frame % smooth, smooth);
    // As the spinning builds a frame: white, each colour layer's pixels Anded with its colour.
    LayerBitmap layers;
    layers.fill(kWhite);
    std::uint32_t* px = layers.scanLine(0); // rows are contiguous: pixel p = y * 320 + x
    for (std::size_t i = 0; i < colors.size(); ++i) {
        // Setting the top byte keeps the And from clearing the white pixel's alpha.
        const std::uint32_t color = colors[i] | 0xFF000000u;
        const std::uint64_t* words = std::as_const(*doc.SpinColorLayers[i]).words();
        // Bit b of word w names pixel w * 64 + b. Clearing the lowest set bit on each pass visits
        // only the layer's own pixels.
        for (int w = 0; w < MaskBitmap::kWordCount; ++w)
            for (std::uint64_t bits = words[w]; bits; bits &= bits - 1)
                px[w * 64 + std::countr_zero(bits)] &= color;
    }
    ComposeSpinFrame(*doc.InputImage, *doc.SpinAreaLayer, layers, view);
}

void SmoothFrameRgb(const Document& doc, int frame, int smooth, int scale, std::uint8_t* rgb)
{
    LayerBitmap view;
    ComposeSmoothFrame(doc, frame, smooth, view);
    const std::size_t rowBytes = std::size_t(kPictureWidth) * scale * 3;
    for (int y = 0; y < kPictureHeight; ++y) {
        const std::uint32_t* src = std::as_const(view).scanLine(y);
        // Picture row y fills output rows y * scale up to y * scale + scale - 1. Each pixel is
        // written scale times as R, G, B.
        std::uint8_t* row = rgb + std::size_t(y) * scale * rowBytes;
        std::uint8_t* out = row;
        for (int x = 0; x < kPictureWidth; ++x) {
            const std::uint32_t c = src[x]; // R in the lowest byte
            for (int r = 0; r < scale; ++r) {
                *out++ = std::uint8_t(c);
                *out++ = std::uint8_t(c >> 8);
                *out++ = std::uint8_t(c >> 16);
            }
        }
        // The row already widened is copied into the scale - 1 rows below it.
        for (int r = 1; r < scale; ++r)
            std::memcpy(row + r * rowBytes, row, rowBytes);
    }
}

} // namespace rv
