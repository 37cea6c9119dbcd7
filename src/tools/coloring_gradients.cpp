#include "tools/coloring_gradients.h"

#include "document/color_layers.h"
#include "raster/paint_band.h"
#include "raster/shapes.h"

#include <cstdlib>

namespace rv {

namespace {

bool indexesValid(const Document& doc)
{
    const int n = doc.SpinColorCount;
    return doc.loaded() && doc.BeginIndex >= 0 && doc.BeginIndex < n && doc.EndIndex >= 0 && doc.EndIndex < n;
}

// Runs paint(j, colour) for the n = |Begin - End| + 1 steps, each followed by the rebuild that lets
// that colour win, with the progress bar showing from 0 to (n - 1) * 100 div n.
template <typename Paint>
void paintSteps(Document& doc, Feedback& feedback, Paint&& paint, int firstColor, int colorStep)
{
    ProgressTracker progress(feedback);
    progress.start();
    const int n = std::abs(doc.BeginIndex - doc.EndIndex) + 1;
    for (int j = 0; j < n; ++j) {
        const int color = firstColor + j * colorStep;
        paint(j, *doc.SpinColorLayers[color]);
        RebuildColorLayers(doc, color);
        progress.set(j * 100 / n);
    }
    progress.finish();
}

}  // namespace

void LineGradate(Document& doc, const DragSpan& drag, Feedback& feedback)
{
    if (!indexesValid(doc)) return;
    const int begin = doc.BeginIndex, end = doc.EndIndex, size = doc.ToolSize;
    const QPoint anchor = drag.anchor, last = drag.end;
    const int n = std::abs(begin - end) + 1;
    const QPoint step((last.x() - anchor.x()) / n, (last.y() - anchor.y()) / n);  // truncated toward zero
    if (begin == end) {
        paintSteps(doc, feedback, [&](int, MaskBitmap& layer) { PaintBand(layer, anchor, last, size); }, begin, 1);
    } else if (begin < end) {
        // Colour begin + j from the anchor.
        paintSteps(
            doc, feedback,
            [&](int j, MaskBitmap& layer) { PaintBand(layer, anchor + j * step, anchor + (j + 1) * step, size); },
            begin, 1);
    } else {
        // Colour end + j back from the far end, so that begin still lies at the anchor.
        paintSteps(
            doc, feedback,
            [&](int j, MaskBitmap& layer) { PaintBand(layer, last - j * step, last - (j + 1) * step, size); }, end,
            1);
    }
}

void CircularGradate(Document& doc, const DragSpan& drag, Feedback& feedback)
{
    if (!indexesValid(doc)) return;
    const int begin = doc.BeginIndex, end = doc.EndIndex;
    const QPoint anchor = drag.anchor, last = drag.end;
    const int n = std::abs(begin - end) + 1;
    const QPoint inset((last.x() - anchor.x()) / (2 * n), (last.y() - anchor.y()) / (2 * n));
    // From the outside in: End's ring first, Begin's disc last.
    paintSteps(
        doc, feedback,
        [&](int j, MaskBitmap& layer) { drawFilledEllipse(layer, true, anchor + j * inset, last - j * inset); },
        end, begin < end ? -1 : 1);
}

}  // namespace rv
