/*
 * Draws the spin-colour strip and the 32 by 8 palette grid into reused RGBX images, and maps strip
 * pixels to spin-colour indexes and back. Both renderers write whole 32-bit rows through scanLine,
 * with the top byte of every word set. ensureSize keeps the caller's image when its size and
 * format already fit. All strip geometry comes from the cell width 256 div n, so a click, a B/E
 * mark and a drawn cell agree.
 */
#include "workspace/palette_strip.h"

#include <algorithm>

namespace rv {

namespace {

constexpr std::uint32_t opaque(ColorValue c) { return c | 0xFF000000u; }

void ensureSize(QImage& image, int width, int height)
{
    // A new image is made only on a size or format mismatch, so repeated redraws reuse one buffer.
    if (image.width() != width || image.height() != height || image.format() != QImage::Format_RGBX8888)
        image = QImage(width, height, QImage::Format_RGBX8888);
}

std::uint32_t* row(QImage& image, int y) { return reinterpret_cast<std::uint32_t*>(image.scanLine(y)); }

void frameCell(QImage& image, int left, int width)
{
    const std::uint32_t white = opaque(kWhite);
    // The frame lies on the cell's inside edge: whole top and bottom rows, then only the two side
    // columns between them.
    const int right = left + width - 1, bottom = image.height() - 1;
    std::fill(row(image, 0) + left, row(image, 0) + right + 1, white);
    std::fill(row(image, bottom) + left, row(image, bottom) + right + 1, white);
    for (int y = 1; y < bottom; ++y) row(image, y)[left] = row(image, y)[right] = white;
}

}  // namespace

// For n = 16 each cell is 16 pixels wide; for n = 17 it is 15, so the strip is 255 pixels and not
// 256. An n of 0 or less counts as 1.
int stripCellWidth(int n) { return 256 / std::max(n, 1); }

int stripWidth(int n) { return std::max(n, 1) * stripCellWidth(n); }

int stripIndexAt(int n, int width, int x)
{
    if (x < 0 || x >= width) return -1;
    // For n = 17 and width 255, x = 254 gives 17 * 254 / 255 = 16, the last cell. Because x <
    // width, the result stays below n.
    return n * x / width;
}

int stripMarkLeft(int n, int index) { return stripCellWidth(n) * index + kStripLeft + 2; }

bool blackLabelOn(ColorValue c)
{
    // Red is the low byte here. For example, (200 + 100 + 90) / 3 = 130 gives a black label.
    const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    return (r + g + b) / 3 >= 128;
}

void renderPaletteStrip(const Document& doc, bool marks, QImage& out)
{
    // A SpinColorCount of 0 still draws one cell, matching stripWidth.
    const int n = std::max<int>(doc.SpinColorCount, 1), cell = stripCellWidth(n);
    ensureSize(out, n * cell, kStripHeight);
    for (int y = 0; y < kStripHeight; ++y) {
        std::uint32_t* line = row(out, y);
        for (int i = 0; i < n; ++i) std::fill_n(line + i * cell, cell, opaque(doc.spinColor(i)));
    }
    if (!marks) return;
    // A Begin or End index outside 0..n-1 gets no frame, and nothing else fails.
    for (int i : {doc.BeginIndex, doc.EndIndex})
        if (i >= 0 && i < n) frameCell(out, i * cell, cell);
}

void renderPictureGrid(const Document& doc, QImage& out)
{
    ensureSize(out, kGridColumns * kGridCell, kGridRows * kGridCell);
    for (int y = 0; y < out.height(); ++y) {
        std::uint32_t* line = row(out, y);
        for (int x = 0; x < out.width(); ++x)
            line[x] = opaque(doc.paletteEntry(kGridColumns * (y / kGridCell) + x / kGridCell));
    }
}

}  // namespace rv
