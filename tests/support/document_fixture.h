// Documents made in memory, without a file: for tests and benchmarks of the layer and view logic.
#pragma once

#include "document/document.h"

#include <QString>
#include <functional>
#include <memory>

namespace rv::test {

// Distinct colours: the picture's pixel (x, y), and spin colour k (slot k of the palette table).
inline ColorValue pictureColor(int x, int y) { return ColorValue(x & 0xFF) | ColorValue((y & 0xFF) << 8) | 0x400000u; }
inline ColorValue spinColorOf(int k) { return ColorValue(0x10 + 7 * k) | ColorValue((0xF0 - 5 * k) << 8) | 0x0C0000u; }

// A loaded document of N spin colours with those colours, every mask black and frame 0 black (as a
// load leaves it before the first rebuild).
inline Document makeDocument(int n)
{
    Document doc;
    doc.FileName = QStringLiteral("/tmp/memory.bmp");
    doc.SpinColorCount = std::uint8_t(n);
    for (int k = 0; k < kMaxSpinColors; ++k) doc.PaletteTable[k] = spinColorOf(k);
    doc.PixelBuffer = std::make_unique<std::vector<std::uint8_t>>(kPixelCount, 0);
    doc.SpinAreaLayer = std::make_unique<MaskBitmap>();
    doc.SpinAreaLayer->fill(false);
    for (int k = 0; k < n; ++k) {
        doc.SpinColorLayers[k] = std::make_unique<MaskBitmap>();
        doc.SpinColorLayers[k]->fill(false);
    }
    doc.SpinFrames[0] = std::make_unique<LayerBitmap>();
    doc.SpinFrames[0]->fill(kBlack);
    doc.SpinFrameCount = 1;
    doc.InputImage = std::make_unique<LayerBitmap>();
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x) doc.InputImage->setPixel(x, y, pictureColor(x, y));
    doc.ZoomPercent = 100;
    doc.EndIndex = n - 1;
    return doc;
}

// Sets every pixel of the spin area and of each colour layer from a rule: area(x, y) says whether
// the pixel is a spin pixel, layer(x, y) names the colour layer that holds it (-1: none).
inline void paintLayers(Document& doc, const std::function<bool(int, int)>& area, const std::function<int(int, int)>& layer)
{
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x) {
            doc.SpinAreaLayer->setPixel(x, y, area(x, y));
            const int k = layer(x, y);
            if (k >= 0 && k < doc.SpinColorCount) doc.SpinColorLayers[k]->setPixel(x, y, true);
        }
}

}  // namespace rv::test
