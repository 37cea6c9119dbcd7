// libFuzzer target for the journal reader: any bytes are either refused or give back a sound
// document and a history whose every step can be undone and redone.
#include "recovery/recovery.h"

#include "fuzz_support.h"

#include <cstdint>

namespace {

using rv::fuzz::require;

// What the recovered picture, and every state of its history, satisfies.
void checkDocument(const rv::Document& doc)
{
    const int n = doc.SpinColorCount;
    require(n >= 1 && n <= rv::kMaxSpinColors, "1 <= N <= 32");
    require(doc.SpinFrameCount == 1 && doc.SpinFrames[0], "one frame");
    require(doc.PixelBuffer && doc.PixelBuffer->size() == std::size_t(rv::kPixelCount), "64000 pixels");
    require(doc.SpinAreaLayer && doc.InputImage, "spin area and picture exist");
    for (int k = 0; k < rv::kMaxSpinColors; ++k)
        require((doc.SpinColorLayers[k] != nullptr) == (k < n), "exactly N colour layers");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    return rv::fuzz::startQuietApplication(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::optional<rv::RecoveredWork> work = rv::readJournal(reinterpret_cast<const char*>(data), size);
    if (!work) return 0;
    require(work->goodBytes <= size, "no more good bytes than bytes");
    checkDocument(work->doc);
    require(work->doc.BeginIndex == 0 && work->doc.EndIndex == work->doc.SpinColorCount - 1,
            "Begin and End span the spin colours");
    // Every state the history holds is a sound picture too.
    const std::size_t steps = work->history.undoCount() + work->history.redoCount();
    while (work->history.undo(work->doc))
        checkDocument(work->doc);
    std::size_t redone = 0;
    while (work->history.redo(work->doc)) {
        checkDocument(work->doc);
        ++redone;
    }
    require(redone == steps, "every step comes back");
    return 0;
}
