/*
 * Finds which colour layers are white at a pixel, and takes the only one as the Begin or End
 * colour.
 */
#include "tools/coloring_picker.h"

namespace rv {

SpinColorHit SpinColorAt(const Document& doc, int x, int y)
{
    SpinColorHit hit;
    if (!doc.loaded()) return hit;
    for (int k = 0; k < doc.SpinColorCount; ++k) {
        if (!doc.SpinColorLayers[k]->isWhite(x, y)) continue;
        // Counts every white layer but keeps the first, lowest k.
        if (hit.count++ == 0) hit.index = k;
    }
    return hit;
}

int PickSpinColor(Document& doc, QPoint at, Qt::MouseButtons buttons)
{
    const SpinColorHit hit = SpinColorAt(doc, at.x(), at.y());
    // Zero or several layers leave both indexes unchanged.
    if (hit.count != 1) return -1;
    if (buttons & Qt::LeftButton)
        doc.BeginIndex = hit.index;
    else if (buttons & Qt::RightButton)
        doc.EndIndex = hit.index;
    else return -1;
    return hit.index;
}

}  // namespace rv
