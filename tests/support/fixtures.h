// Bitmap files made by the tests themselves.
#pragma once

#include "document/document.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace rv::test {

struct BmpLayout {
    int width = 320;
    int height = 200;          // negative: stored top-down
    int bitCount = 8;
    std::uint32_t clrUsed = 0; // palette entries written: clrUsed, or 256 when 0
    std::uint32_t clrImportant = 0;
    std::uint32_t headerSize = 40;
    std::uint32_t extraGap = 0; // bytes between palette and pixels (bfOffBits moves accordingly)
    std::array<ColorValue, 256> palette{};
    // Index of file pixel (x, row) with row counted in file order (0 = first row stored).
    std::function<std::uint8_t(int x, int fileRow)> pixel = [](int x, int row) { return std::uint8_t((x + row) & 0xFF); };
};

// An uncompressed bitmap as common tools write it (8-bit, or 24-bit when bitCount is 24).
QByteArray makeBmp(const BmpLayout& layout);
// The file makeBmp(layout) writes (8-bit), its pixels compressed with RLE8: every pixel an encoded
// run of one, each row closed by an end of line, the whole by an end of bitmap.
QByteArray makeRle8Bmp(const BmpLayout& layout);
// An 8-bit bitmap with the old 12-byte core header: 16-bit width and height, 256 palette entries of
// three bytes, the pixels right after them. Uses width, height (bottom-up), palette and pixel.
QByteArray makeCoreBmp(const BmpLayout& layout);
// A spin bitmap of 320x200 (or 400) with n spin colours; pixel(x, y) with y from the top of the
// written picture gives the index.
QByteArray makeSpinBmp(int n, int height, const std::function<std::uint8_t(int x, int y)>& pixel);
// A palette with distinct, recognisable colours: entry i = (i, 255 - i, (i * 7) & 255).
std::array<ColorValue, 256> testPalette();

void writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);

}  // namespace rv::test
