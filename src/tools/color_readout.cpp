#include "tools/color_readout.h"

namespace rv {

QString ColorReadout(const Document& doc, const LayerBitmap& view, int x, int y)
{
    const ColorValue c = view.pixel(x, y);
    QString text = QStringLiteral("|R=%1  G=%2  B=%3").arg(c & 0xFF).arg((c >> 8) & 0xFF).arg((c >> 16) & 0xFF);
    int holder = -1, holders = 0;
    for (int i = 0; i < doc.SpinColorCount; ++i) {
        const MaskBitmap* layer = doc.SpinColorLayers[i].get();
        if (layer && layer->isWhite(x, y)) {
            holder = i;
            ++holders;
        }
    }
    if (holders == 1) text += QStringLiteral("   Spin color number %1").arg(holder);
    else if (holders > 1) text += QStringLiteral("   :Layers conflict please refresh image.");
    return text;
}

}  // namespace rv
