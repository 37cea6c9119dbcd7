// Masks written as rows of '#' (white) and '.' (black), for exact pixel assertions.
#pragma once

#include "raster/layer_bitmap.h"

#include <QRect>
#include <string>
#include <vector>

namespace rv::test {

inline std::vector<std::string> maskRows(const MaskBitmap& mask, const QRect& r)
{
    std::vector<std::string> rows;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        std::string row;
        for (int x = r.left(); x <= r.right(); ++x) row += mask.isWhite(x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// Sets the pixels marked '#' at top-left (left, top); '.' leaves a pixel as it is.
inline void paintRows(MaskBitmap& mask, int left, int top, const std::vector<std::string>& rows)
{
    for (int j = 0; j < int(rows.size()); ++j)
        for (int i = 0; i < int(rows[j].size()); ++i)
            if (rows[j][i] == '#') mask.setPixel(left + i, top + j, true);
}

}  // namespace rv::test
