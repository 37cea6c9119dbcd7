// The colour picker: which spin colour a picture pixel has, and taking it as Begin or End colour.
#pragma once

#include "document/document.h"

#include <QPoint>
#include <Qt>

namespace rv {

// The colour layers among 0..N-1 that are white at (x, y): how many, and the lowest of them (-1 when
// none). Outside the picture no layer is.
struct SpinColorHit {
    int count = 0;
    int index = -1;
};
SpinColorHit SpinColorAt(const Document& doc, int x, int y);

// At the picker's release: if exactly one colour layer is white under `at`, it becomes BeginIndex
// (left button, tested first) or EndIndex (right button) and is returned. A pixel of no colour, or
// of several, changes nothing and gives -1.
int PickSpinColor(Document& doc, QPoint at, Qt::MouseButtons buttons);

}  // namespace rv
