// The palette strip (the N spin colours side by side, where Begin and End are picked) and the grid
// of the picture's own 256-colour palette: their geometry and their pictures.
#pragma once

#include "document/document.h"

#include <QImage>

namespace rv {

constexpr int kStripHeight = 25;
constexpr int kStripLeft = 55;  // the strip's left edge in the bottom panel
constexpr int kMarkTop = 40;    // the top of the B / E letters under the strip
constexpr int kGridColumns = 32, kGridRows = 8, kGridCell = 5;

// The width of one cell for n spin colours (256 div n) and of the whole strip (n cells).
int stripCellWidth(int n);
int stripWidth(int n);

// The spin colour under x on a strip `width` pixels wide showing n colours, or -1 when x lies outside
// the strip. Always below n, whatever the width.
int stripIndexAt(int n, int width, int x);

// The left edge, in bottom-panel pixels, of the letter under cell `index`: 2 pixels into the cell.
int stripMarkLeft(int n, int index);

// Whether the index label on a swatch of colour c is black: the swatch's brightness (R + G + B) div 3
// is 128 or more. Otherwise the label is white.
bool blackLabelOn(ColorValue c);

// The strip, stripWidth(N) x 25: cell i in spin colour i. With marks, the cells of BeginIndex and
// EndIndex carry a one-pixel white frame along their inside edge.
void renderPaletteStrip(const Document& doc, bool marks, QImage& out);

// The picture's palette, 160 x 40: entry e fills the 5x5 cell of column e mod 32, row e div 32.
void renderPictureGrid(const Document& doc, QImage& out);

}  // namespace rv
