// Small edits of a document, as the tools and Palette Edit make them, for the tests of the undo
// history and of its journal.
#pragma once

#include "animation/spin_colors.h"
#include "document/document.h"

#include <QPainter>

namespace rv::test {

// A free hand stroke of size 3 into the spin area: a short thick line, as the tool draws it.
inline void strokeSpinArea(Document& doc, QPoint from, QPoint to, bool add = true)
{
    QPainter p(&doc.SpinAreaLayer->image());
    p.setPen(QPen(add ? Qt::white : Qt::black, 3));
    p.drawLine(from, to);
}

// Palette Edit's OK with n colours.
inline void setCount(Document& doc, int n)
{
    SpinColorSet colors;
    for (int k = 0; k < kMaxSpinColors; ++k)
        colors[k] = 0x102030u + ColorValue(k);
    SetSpinColors(doc, std::uint8_t(n), colors);
}

} // namespace rv::test
