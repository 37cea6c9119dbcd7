/*
 * Builds a status text for a view pixel: its red, green and blue values, plus its spin colour
 * number when exactly one hit is found, or a conflict notice when several are.
 */
#include "tools/color_readout.h"

#include "tools/coloring_picker.h"

namespace rv {

QString ColorReadout(const Document& doc, const LayerBitmap& view, int x, int y)
{
    const ColorValue c = view.pixel(x, y);
    // Red is the low byte, then green, then blue: 0x336699 reads R=153 G=102 B=51.
    QString text = QStringLiteral("|R=%1  G=%2  B=%3").arg(c & 0xFF).arg((c >> 8) & 0xFF).arg((c >> 16) & 0xFF);
    const SpinColorHit hit = SpinColorAt(doc, x, y);
    if (hit.count == 1) text += QStringLiteral("   Spin color number %1").arg(hit.index);
    else if (hit.count > 1) text += QStringLiteral("   :Layers conflict please refresh image.");
    return text;
}

}  // namespace rv
