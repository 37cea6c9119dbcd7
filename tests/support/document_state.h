// A copy of everything in a document that a save may change, to prove that a failed save changed
// nothing.
#pragma once

#include "document/document.h"

#include <vector>

namespace rv::test {

struct DocumentState {
    std::vector<std::uint8_t> pixels;
    std::array<ColorValue, kPaletteTableSize> palette;
    std::vector<MaskBitmap> layers;  // the spin area, then colour layers 0..N-1
    QString fileName;
    bool changed;

    explicit DocumentState(const Document& doc)
        : pixels(*doc.PixelBuffer), palette(doc.PaletteTable), fileName(doc.FileName), changed(doc.PictureChanged)
    {
        layers.push_back(*doc.SpinAreaLayer);
        for (int k = 0; k < doc.SpinColorCount; ++k) layers.push_back(*doc.SpinColorLayers[k]);
    }
    bool operator==(const DocumentState&) const = default;
};

}  // namespace rv::test
