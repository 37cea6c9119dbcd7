#include "animation/spin_colors.h"

#include <algorithm>

namespace rv {

void GetSpinColors(const Document& doc, std::uint8_t& count, SpinColorSet& colors)
{
    count = doc.SpinColorCount;
    std::copy_n(doc.PaletteTable.begin(), kMaxSpinColors, colors.begin());
}

bool SetSpinColors(Document& doc, std::uint8_t count, const SpinColorSet& colors)
{
    if (!doc.loaded() || count < 1 || count > kMaxSpinColors) return false;
    const int old = doc.SpinColorCount;
    // Every slot is a change, those beyond the count too: they come back when the count is raised.
    const bool changed = count != old || !std::equal(colors.begin(), colors.end(), doc.PaletteTable.begin());
    for (int i = old; i < count; ++i) {
        doc.SpinColorLayers[i] = std::make_unique<MaskBitmap>();
        doc.SpinColorLayers[i]->fill(false);
    }
    for (int i = count; i < old; ++i) doc.SpinColorLayers[i].reset();
    std::copy(colors.begin(), colors.end(), doc.PaletteTable.begin());
    doc.SpinColorCount = count;
    return changed;
}

}  // namespace rv
