// A copy of a document's picture data, to compare the picture before and after undo and redo.
#pragma once

#include "document/document.h"

#include <QImage>
#include <optional>
#include <vector>

namespace rv::test {

struct PictureState {
    std::vector<std::uint8_t> pixels;
    std::array<ColorValue, kPaletteTableSize> palette;
    int count;
    MaskBitmap area;
    std::array<std::optional<MaskBitmap>, kMaxSpinColors> layers;  // every slot, present or not
    std::array<std::uint8_t, 4> reserved;
    std::array<std::uint8_t, 8> resolution;
    std::uint32_t colorsUsed;
    bool hasSpinInfo;
    QImage input;

    explicit PictureState(const PictureData& pic)
        : pixels(*pic.PixelBuffer), palette(pic.PaletteTable), count(pic.SpinColorCount), area(*pic.SpinAreaLayer),
          reserved(pic.FileHeader.reserved), resolution(pic.FileHeader.resolution),
          colorsUsed(pic.FileHeader.colorsUsed), hasSpinInfo(pic.HasSpinInfo), input(pic.InputImage->image().copy())
    {
        for (int k = 0; k < kMaxSpinColors; ++k)
            if (pic.SpinColorLayers[k]) layers[k] = *pic.SpinColorLayers[k];
    }
    bool operator==(const PictureState&) const = default;
};

}  // namespace rv::test
