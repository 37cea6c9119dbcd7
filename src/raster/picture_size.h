// The picture's size and its colour values: all that reading a bitmap file needs of the rasters,
// without Qt's image classes.
#pragma once

#include <cstdint>

namespace rv {

using ColorValue = std::uint32_t; // 0x00BBGGRR

constexpr int kPictureWidth = 320;
constexpr int kPictureHeight = 200;
constexpr int kPixelCount = kPictureWidth * kPictureHeight; // 64000

} // namespace rv
