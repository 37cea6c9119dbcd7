// The spin colours and their number as the Palette Edit dialog takes and gives them.
#pragma once

#include "document/document.h"

#include <array>
#include <cstdint>

namespace rv {

using SpinColorSet = std::array<ColorValue, kMaxSpinColors>;

// The count N and all 32 spin slots of the palette table.
void GetSpinColors(const Document& doc, std::uint8_t& count, SpinColorSet& colors);

// Makes count and colours the document's: colour layers are created black for slots that become
// used and released for slots that drop out, then all 32 slots are copied and N := count. The
// pixels of dropped colours belong to no layer afterwards. The result tells whether the count or
// the colour of any slot changed (one beyond the count comes back when the count is raised). A
// count outside
// 1..32 changes nothing; nothing without a document.
bool SetSpinColors(Document& doc, std::uint8_t count, const SpinColorSet& colors);

}  // namespace rv
