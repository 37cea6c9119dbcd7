#include "tools/coloring_brush.h"

#include "document/color_layers.h"
#include "tools/shapes.h"

namespace rv {

int BrushColor(const Document& doc)
{
    const int k = doc.LeftButtonDown ? doc.BeginIndex : doc.RightButtonDown ? doc.EndIndex : -1;
    return doc.loaded() && k >= 0 && k < doc.SpinColorCount ? k : -1;
}

void BrushPress(Document& doc, LayerBitmap& view, QPoint& current)
{
    current = QPoint(doc.PointerX, doc.PointerY);
    const int k = BrushColor(doc);
    if (k < 0) return;
    drawDisc(*doc.SpinColorLayers[k], true, current, doc.ToolSize);
    drawDisc(view, doc.spinColor(k), current, doc.ToolSize);
}

void BrushMove(Document& doc, LayerBitmap& view, QPoint& current)
{
    const QPoint from = current;
    current = QPoint(doc.PointerX, doc.PointerY);
    const int k = BrushColor(doc);
    if (k < 0) return;
    drawSegment(*doc.SpinColorLayers[k], true, from, current, doc.ToolSize);
    drawSegment(view, doc.spinColor(k), from, current, doc.ToolSize);
}

void BrushRelease(Document& doc)
{
    const int k = BrushColor(doc);
    if (k >= 0) RebuildColorLayers(doc, k);
}

}  // namespace rv
