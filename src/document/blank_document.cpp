#include "document/blank_document.h"

#include "document/loading.h"

#include <algorithm>

namespace rv {

namespace {

// The length of the default ramp of spin colours: the count a picture without spin colours gets.
constexpr int kRampLength = 16;

} // namespace

void freshLayers(Document& doc, int n, bool clearMasks)
{
    auto freshMask = [clearMasks](std::unique_ptr<MaskBitmap>& mask) {
        if (!mask) mask = std::make_unique<MaskBitmap>();
        if (clearMasks) mask->fill(false);
    };
    freshMask(doc.SpinAreaLayer);
    for (int k = 0; k < kMaxSpinColors; ++k) {
        if (k < n)
            freshMask(doc.SpinColorLayers[k]);
        else
            doc.SpinColorLayers[k].reset();
    }
    if (!doc.PreviewFrame) doc.PreviewFrame = std::make_unique<LayerBitmap>();
    // Blackened in place: the frame keeps pixels of its own, and no second picture-sized image is
    // kept beside it to share.
    doc.PreviewFrame->fill(kBlack);
    if (!doc.InputImage) doc.InputImage = std::make_unique<LayerBitmap>();

    doc.SpinColorCount = std::uint8_t(n);
    doc.selectWholeRamp();
    doc.TextPending = false;
}

Document blankDocument(int n)
{
    Document doc;
    doc.PixelBuffer = std::make_unique<std::vector<std::uint8_t>>(kPixelCount, 0);
    for (int k = 0; k < std::min(n, kRampLength); ++k)
        doc.PaletteTable[k] = defaultSpinColor(k);
    doc.SpinColorCount = std::uint8_t(n);
    freshLayers(doc, n, true);
    RenderInputImage(doc, *doc.InputImage);
    return doc;
}

} // namespace rv
