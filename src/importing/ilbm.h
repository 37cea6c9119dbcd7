// IFF pictures: FORM ILBM (1 to 8 bit planes) and FORM PBM (a byte a pixel), with their colour
// cycling ranges (CRNG, CCRT). Read from untrusted bytes within fixed bounds.
#pragma once

#include "raster/layer_bitmap.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace rv {

// No side of a picture may be longer.
constexpr int kMaxIffSide = 16384;

// A cycling range of palette entries low..high. rate in CRNG units: 16384 is 60 steps a second.
// Forward: at each step every entry takes the colour of the entry below it and low takes high's;
// reverse the other way.
struct CycleRange {
    int low = 0;
    int high = 0;
    int rate = 0;
    bool reverse = false;
    bool active = false;

    // 0 for an impossible range, whose high is below its low.
    int length() const { return high < low ? 0 : high - low + 1; }
    bool operator==(const CycleRange&) const = default;
};

// The most cycling ranges a picture may have: a file with more is damaged.
constexpr int kMaxCycleRanges = 256;

// The steps of 120 ms as a CRNG rate (60 steps a second is 16384): 2276.
constexpr int kCrngRate120ms = (16384 * 1000 + 3600) / 7200;

struct IffPicture {
    int width = 0;
    int height = 0;
    int planes = 0;                    // 1..8; 8 for PBM
    bool chunky = false;               // FORM PBM
    std::vector<std::uint8_t> indexes; // width * height, rows from the top
    std::vector<ColorValue> palette;   // the CMAP's entries, at most 256
    std::vector<CycleRange> cycles;    // in the order of the file
};

// An 8x8 bit matrix, byte r its row r, turned over its diagonal: bit c of byte r becomes bit r of
// byte c. Eight pixels to their eight bit planes and back.
constexpr std::uint64_t transpose8x8(std::uint64_t x)
{
    std::uint64_t t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAull;
    x ^= t ^ (t << 7);
    t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCull;
    x ^= t ^ (t << 14);
    t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ull;
    x ^= t ^ (t << 28);
    return x;
}
static_assert(transpose8x8(0x80) == 0x0100000000000000ull && transpose8x8(0x0100000000000000ull) == 0x80);

// True when bytes begin like an IFF file (FORM, CAT or LIST): the reader below answers for it,
// whatever its form.
bool looksLikeIff(const QByteArray& head);

// Decodes a whole FORM ILBM or FORM PBM. Throws RejectedFile: "Input is not a picture in a format
// Rotavue reads" for other forms, containers and modes that are not plain indexed colour (HAM,
// extra half-brite, more than 8 planes, other compressions); "Picture data are damaged or incomplete"
// for a layout that contradicts itself or ends early, and "Picture data are damaged: more than 256
// cycle ranges". A range whose high is below its low is read as inactive. maxPixels bounds
// width * height.
IffPicture DecodeIff(const QByteArray& bytes, std::int64_t maxPixels);

} // namespace rv
