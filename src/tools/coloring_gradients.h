// The two gradient tools of the colouring page. Both run at the release of a drag, from its anchor
// to its end, and paint one band or ring for each
// spin colour from BeginIndex to EndIndex, each followed by RebuildColorLayers with that colour, so
// that where two meet the one painted later keeps the pixels. Progress shows band by band.
// Nothing is painted unless both indexes name one of the document's spin colours.
#pragma once

#include "document/document.h"
#include "document/feedback.h"
#include "tools/picture_mapping.h"

namespace rv {

// Line gradate: n = |Begin - End| + 1 bands ToolSize wide along the line, each (end - anchor) div n
// long per axis, Begin's at the anchor, End's at the end; painted in ascending colour index. With
// Begin < End they are laid from the anchor, otherwise back from the end, and the remainder of the
// division stays unpainted on the far side. Begin = End: one band along the whole line.
void LineGradate(Document& doc, const DragSpan& drag, Feedback& feedback);

// Circular gradate: n ellipses in the box spanned by the anchor and the end, from End's on the
// outside to Begin's in the middle, each inset by (end - anchor) div 2n per axis on every side.
// Begin = End: one filled ellipse in the box.
void CircularGradate(Document& doc, const DragSpan& drag, Feedback& feedback);

}  // namespace rv
