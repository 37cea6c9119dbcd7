// A copy of a document's picture data, to compare the picture before and after undo and redo. The
// masks are kept as plain words, so that a kept state holds no raster of its own.
#pragma once

#include "document/document.h"

#include <QImage>
#include <vector>

namespace rv::test {

struct PictureState {
    std::vector<std::uint8_t> pixels;
    std::array<ColorValue, kPaletteTableSize> palette;
    int count;
    std::vector<std::uint64_t> area;
    std::array<std::vector<std::uint64_t>, kMaxSpinColors> layers; // every slot; empty where there is no layer
    std::array<std::uint8_t, 4> reserved;
    std::array<std::uint8_t, 8> resolution;
    std::uint32_t colorsUsed;
    bool hasSpinInfo;
    QImage input;

    explicit PictureState(const PictureData& pic)
        : pixels(*pic.PixelBuffer), palette(pic.PaletteTable), count(pic.SpinColorCount),
          area(wordsOf(*pic.SpinAreaLayer)), reserved(pic.FileHeader.reserved), resolution(pic.FileHeader.resolution),
          colorsUsed(pic.FileHeader.colorsUsed), hasSpinInfo(pic.HasSpinInfo), input(pic.InputImage->image().copy())
    {
        for (int k = 0; k < kMaxSpinColors; ++k)
            if (pic.SpinColorLayers[k]) layers[k] = wordsOf(*pic.SpinColorLayers[k]);
    }
    static std::vector<std::uint64_t> wordsOf(const MaskBitmap& mask)
    {
        return {mask.words(), mask.words() + MaskBitmap::kWordCount};
    }
    bool operator==(const PictureState&) const = default;
};

} // namespace rv::test
