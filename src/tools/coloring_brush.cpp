#include "tools/coloring_brush.h"

#include "document/color_layers.h"
#include "tools/coloring_shapes.h"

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
    PaintDisc(*doc.SpinColorLayers[k], current, doc.ToolSize);
    PaintDisc(view, current, doc.ToolSize, doc.spinColor(k));
}

void BrushMove(Document& doc, LayerBitmap& view, QPoint& current)
{
    const QPoint from = current;
    current = QPoint(doc.PointerX, doc.PointerY);
    const int k = BrushColor(doc);
    if (k < 0) return;
    PaintSegment(*doc.SpinColorLayers[k], from, current, doc.ToolSize);
    PaintSegment(view, from, current, doc.ToolSize, doc.spinColor(k));
}

void BrushRelease(Document& doc)
{
    const int k = BrushColor(doc);
    if (k >= 0) RebuildColorLayers(doc, k);
}

}  // namespace rv
