// Documents made in memory, without a file: for tests and benchmarks of the layer and view logic.
#pragma once

#include "document/blank_document.h"

#include <QString>
#include <functional>

namespace rv::test {

// Distinct colours: the picture's pixel (x, y), and spin colour k (slot k of the palette table).
inline ColorValue pictureColor(int x, int y) { return ColorValue(x & 0xFF) | ColorValue((y & 0xFF) << 8) | 0x400000u; }
inline ColorValue spinColorOf(int k) { return ColorValue(0x10 + 7 * k) | ColorValue((0xF0 - 5 * k) << 8) | 0x0C0000u; }

// A loaded document of N spin colours with those colours, every mask black and frame 0 black (as a
// load leaves it before the first rebuild).
inline Document makeDocument(int n)
{
    Document doc = blankDocument(n);
    doc.FileName = QStringLiteral("/tmp/memory.bmp");
    for (int k = 0; k < kMaxSpinColors; ++k)
        doc.PaletteTable[k] = spinColorOf(k);
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            doc.InputImage->setPixel(x, y, pictureColor(x, y));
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
