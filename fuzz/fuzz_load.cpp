// libFuzzer target for the bitmap loader: any bytes are either refused with a FileFailure or become
// a sound document. Every accepted file is loaded into the one document of the run, as the editor
// loads into the document it has, so that loads also replace documents with more or fewer spin
// colours. The document's invariants are checked after each load.
#include "document/errors.h"
#include "document/loading.h"
#include "document/spin_bitmap.h"

#include "fuzz_support.h"

#include <cstdint>

namespace {

rv::Feedback quiet;

using rv::fuzz::require;

// What every loaded document satisfies, whatever the file held.
// emptyMasks and emptyLayers: the rasters a document holds before any load.
void checkDocument(const rv::Document& doc, int fileSpinColors, int emptyMasks, int emptyLayers)
{
    const int n = doc.SpinColorCount;
    require(n >= 1 && n <= rv::kMaxSpinColors, "1 <= N <= 32");
    require(doc.HasSpinInfo == (fileSpinColors > 0), "spin info iff the file carries spin colours");
    require(doc.HasSpinInfo || n == 16, "N is 16 without spin colours");
    require(doc.BeginIndex == 0 && doc.EndIndex == n - 1, "Begin and End span the spin colours");
    require(doc.SpinFrameCount == 1 && doc.SpinFrames[0] && !doc.SpinFrames[1], "one frame");
    require(doc.PixelBuffer && doc.PixelBuffer->size() == std::size_t(rv::kPixelCount), "64000 pixels");
    require(doc.SpinAreaLayer && doc.InputImage, "spin area and picture exist");
    for (int k = 0; k < rv::kMaxSpinColors; ++k)
        require((doc.SpinColorLayers[k] != nullptr) == (k < n), "exactly N colour layers");
    require(rv::RasterCounts::liveMasks() == emptyMasks + n + 1 && rv::RasterCounts::liveLayers() == emptyLayers + 2,
            "one document's rasters alive");

    // The colour layers are disjoint and cover the spin area exactly, which holds the pixels whose
    // index is 256 - N or more (none without spin colours).
    const int first = doc.HasSpinInfo ? 256 - n : 256;
    const std::uint64_t* area = doc.SpinAreaLayer->words();
    for (int w = 0; w < rv::kPictureHeight * rv::MaskBitmap::kWordsPerRow; ++w) {
        std::uint64_t covered = 0;
        for (int k = 0; k < n; ++k) {
            const std::uint64_t bits = doc.SpinColorLayers[k]->words()[w];
            require((covered & bits) == 0, "colour layers do not overlap");
            covered |= bits;
        }
        require(covered == area[w], "colour layers cover the spin area");
    }
    for (int y = 0; y < rv::kPictureHeight; ++y) {
        const std::uint8_t* row = doc.PixelBuffer->data() + rv::bufferOffset(0, y);
        for (int wx = 0; wx < rv::MaskBitmap::kWordsPerRow; ++wx) {
            std::uint64_t spin = 0;
            for (int b = 0; b < 64; ++b)
                spin |= std::uint64_t(row[64 * wx + b] >= first) << b;
            require(spin == area[y * rv::MaskBitmap::kWordsPerRow + wx], "spin area is the spin pixels");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return rv::fuzz::startQuietApplication(argc, argv); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // No copy: a read past the end of the input lands outside the fuzzer's buffer.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    rv::BitmapFile file;
    try {
        file = rv::DecodeBitmapBytes(bytes);
    } catch (const rv::FileFailure&) {
        return 0;
    }
    static rv::Document doc;
    static const int emptyMasks = rv::RasterCounts::liveMasks();
    static const int emptyLayers = rv::RasterCounts::liveLayers();
    const int spinColors = file.spinColorCount();
    rv::AdoptBitmapFile(doc, std::move(file), QStringLiteral("fuzz.bmp"), quiet);
    checkDocument(doc, spinColors, emptyMasks, emptyLayers);
    return 0;
}
