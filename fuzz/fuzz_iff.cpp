// libFuzzer target for the IFF reader (ILBM, PBM): any bytes are either refused with a RejectedFile or
// become a sound indexed picture; a picture with a cycling range that can spin is then turned into
// the spin picture an import makes, and that is checked too.
#include "fuzz_support.h"
#include "document/errors.h"
#include "importing/cycle_import.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using rv::fuzz::require;

// Large enough for every layout, small enough that a run stays quick.
constexpr std::int64_t kMaxPixels = std::int64_t(1) << 22;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    return rv::fuzz::startQuietApplication(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // No copy: a read past the end of the input lands outside the fuzzer's buffer.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    rv::IffPicture picture;
    try {
        picture = rv::DecodeIff(bytes, kMaxPixels);
    } catch (const rv::RejectedFile&) {
        return 0;
    }
    require(picture.width >= 1 && picture.width <= rv::kMaxIffSide, "width 1..16384");
    require(picture.height >= 1 && picture.height <= rv::kMaxIffSide, "height 1..16384");
    require(std::int64_t(picture.width) * picture.height <= kMaxPixels, "within the pixel bound");
    require(picture.planes >= 1 && picture.planes <= 8, "1 to 8 planes");
    require(picture.indexes.size() == std::size_t(picture.width) * std::size_t(picture.height), "a pixel each");
    require(!picture.palette.empty() && picture.palette.size() <= 256, "1 to 256 colours");
    require(*std::max_element(picture.indexes.begin(), picture.indexes.end()) < picture.palette.size(),
            "every pixel names a colour");

    const int range = rv::defaultCycleRange(picture.cycles);
    if (range < 0) return 0;
    const rv::CycleRange& r = picture.cycles[std::size_t(range)];
    for (rv::ImportFit fit : {rv::ImportFit::Inside, rv::ImportFit::Fill, rv::ImportFit::Stretch}) {
        rv::ImportOptions options;
        options.fit = fit;
        const rv::QuantizedPicture spin = rv::CyclingPicture(picture, r, options);
        require(spin.spinCount == r.length() && spin.spinCount >= 2 && spin.spinCount <= 32, "N is the range's");
        require(spin.indexes.size() == std::size_t(rv::kPixelCount) && spin.palette.size() == 256, "320x200 of 256");
        // A pixel is a spin pixel exactly where the source index under it is in the range; a border
        // takes a colour outside it.
        const std::vector<std::uint8_t> fitted =
            rv::FitIndexes(picture, fit, rv::nearestOrdinaryEntry(picture.palette, r, options.border));
        for (std::size_t i = 0; i < fitted.size(); ++i)
            require((fitted[i] >= r.low && fitted[i] <= r.high) == (spin.indexes[i] >= 256 - r.length()),
                    "spin pixels are the range's pixels");
    }
    return 0;
}
