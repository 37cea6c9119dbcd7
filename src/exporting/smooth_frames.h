// The frames of one spin cycle, each step of the spinning split into sub-frames that blend every
// spin colour towards the next one, and their timing.
#pragma once

#include "document/document.h"
#include "raster/layer_bitmap.h"

#include <cstdint>
#include <vector>

namespace rv {

constexpr int kMaxSmooth = 8; // sub-frames a step at most
constexpr int kStepMs = 120;  // the spin timer's step

// round(c0 + (c1 - c0) * k / smooth) for each of R, G and B, halves rounded up.
ColorValue BlendColor(ColorValue c0, ColorValue c1, int k, int smooth);

// The colour spin layer i shows at sub-frame k (0..smooth-1) of step `step`, for each layer: the
// way from the colour of slot (i + step) mod N to that of slot (i + step + 1) mod N, k / smooth along.
std::vector<ColorValue> BlendedSpinColors(const Document& doc, int step, int k, int smooth);

// The number of frames of one cycle: N steps of `smooth` sub-frames.
int SmoothFrameCount(const Document& doc, int smooth);

// The picture as frame `frame` (step frame / smooth, sub-frame frame % smooth) shows it, on view.
void ComposeSmoothFrame(const Document& doc, int frame, int smooth, LayerBitmap& view);

// The frame as 24-bit RGB, rows from the top, every pixel repeated scale times across and down:
// (320 * scale) * (200 * scale) * 3 bytes at rgb.
void SmoothFrameRgb(const Document& doc, int frame, int smooth, int scale, std::uint8_t* rgb);

// When frame `frame` starts, in units of which a step has stepLength, a step's sub-frames taking
// it in whole units: the first sub-frames the shorter ones, so that every step lasts stepLength.
constexpr int SubframeStart(int frame, int smooth, int stepLength)
{
    return frame / smooth * stepLength + frame % smooth * stepLength / smooth;
}
constexpr int SubframeLength(int frame, int smooth, int stepLength)
{
    return SubframeStart(frame + 1, smooth, stepLength) - SubframeStart(frame, smooth, stepLength);
}

} // namespace rv
