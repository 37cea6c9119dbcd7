#include "tools/picture_mapping.h"

#include "raster/layer_bitmap.h"

#include <cstdlib>

namespace rv {

namespace {
int sign(int v) { return (v > 0) - (v < 0); }

// The square's far corner: the pointer's column with a row |dx| away from the anchor, or the
// pointer's row with a column |dy| away. The pointer's own column and row decide which.
QPoint squareCorner(QPoint anchor, QPoint pointer)
{
    const int dx = pointer.x() - anchor.x(), dy = pointer.y() - anchor.y();
    if (pointer.x() < pointer.y()) return {pointer.x(), anchor.y() + std::abs(dx) * sign(dy)};
    return {anchor.x() + std::abs(dy) * sign(dx), pointer.y()};
}
}  // namespace

int mapToPicture(int pos, int controlExtent, int pictureExtent)
{
    if (controlExtent <= 0) return 0;
    return int(static_cast<long long>(pos) * pictureExtent / controlExtent);
}

QPoint mapToPicture(QPoint pos, int controlWidth, int controlHeight)
{
    return {mapToPicture(pos.x(), controlWidth, kPictureWidth), mapToPicture(pos.y(), controlHeight, kPictureHeight)};
}

QPoint ConstrainEnd(DragShape shape, QPoint anchor, QPoint pointer)
{
    if (shape == DragShape::Ellipse) return squareCorner(anchor, pointer);
    const int dx = pointer.x() - anchor.x(), dy = pointer.y() - anchor.y();
    const double slope = dx == 0 ? 99.0 : std::abs(double(dy) / double(dx));
    if (slope < 0.4142) return {pointer.x(), anchor.y()};
    if (slope > 2.41) return {anchor.x(), pointer.y()};
    return squareCorner(anchor, pointer);
}

}  // namespace rv
