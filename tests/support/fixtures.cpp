/*
 * Builds bitmap files in memory for the tests. makeBmp lays out the file header, info header,
 * palette and rows from a BmpLayout. makeRle8Bmp reuses that file but swaps its rows for an RLE8
 * stream, and makeSpinBmp flips rows so that pixel's y counts from the top. makeCoreBmp writes the
 * 12-byte header form by itself. writeFile and readFile move the bytes to and from disk.
 */
#include "support/fixtures.h"

#include <QFile>
#include <stdexcept>

namespace rv::test {

namespace {
// Stores v low byte first at at; b must already hold at + 2 bytes, so every caller sizes the array
// before writing.
void put16(QByteArray& b, int at, std::uint32_t v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}
void put32(QByteArray& b, int at, std::uint32_t v)
{
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}
}  // namespace

std::array<ColorValue, 256> testPalette()
{
    std::array<ColorValue, 256> p{};
    for (int i = 0; i < 256; ++i) p[i] = ColorValue(i) | (ColorValue(255 - i) << 8) | (ColorValue((i * 7) & 255) << 16);
    return p;
}

QByteArray makeBmp(const BmpLayout& layout)
{
    const int rows = layout.height < 0 ? -layout.height : layout.height;
    // Only 8-bit files get a palette: clrUsed entries, or all 256 when it is 0; 24-bit files get
    // none.
    const int entries = layout.bitCount == 8 ? (layout.clrUsed == 0 ? 256 : int(layout.clrUsed)) : 0;
    // Rows are padded to a multiple of 4 bytes: width 321 at 24 bits gives 963, rounded up to 964.
    const int rowBytes = ((layout.width * layout.bitCount / 8) + 3) & ~3;
    const int paletteAt = 14 + int(layout.headerSize);
    // The offset at byte 10 points past extraGap zero bytes after the palette; with the usual
    // 40-byte header and 256 entries that is 54 + 1024 = 1078.
    const int dataAt = paletteAt + 4 * entries + int(layout.extraGap);
    QByteArray b(dataAt + rowBytes * rows, '\0');
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, std::uint32_t(b.size()));
    put32(b, 10, std::uint32_t(dataAt));
    put32(b, 14, layout.headerSize);
    put32(b, 18, std::uint32_t(layout.width));
    // A negative height goes out as its two's complement, marking a top-down file; rows are still
    // written in the order pixel's row counts.
    put32(b, 22, std::uint32_t(layout.height));
    put16(b, 26, 1);
    put16(b, 28, std::uint32_t(layout.bitCount));
    put32(b, 30, 0);
    put32(b, 34, std::uint32_t(rowBytes * rows));
    put32(b, 38, 2835);
    put32(b, 42, 2835);
    put32(b, 46, layout.clrUsed);
    put32(b, 50, layout.clrImportant);
    for (int i = 0; i < entries; ++i) {
        const ColorValue c = layout.palette[i];
        // Entries are stored as bytes 16..23, 8..15, 0..7 of the colour, then a zero fourth byte.
        b[paletteAt + 4 * i] = char((c >> 16) & 0xFF);
        b[paletteAt + 4 * i + 1] = char((c >> 8) & 0xFF);
        b[paletteAt + 4 * i + 2] = char(c & 0xFF);
    }
    for (int row = 0; row < rows; ++row)
        for (int x = 0; x < layout.width; ++x) {
            const std::uint8_t v = layout.pixel(x, row);
            if (layout.bitCount == 8) {
                b[dataAt + row * rowBytes + x] = char(v);
            } else {
                // A 24-bit pixel repeats its index in all three bytes.
                for (int k = 0; k < layout.bitCount / 8; ++k) b[dataAt + row * rowBytes + x * (layout.bitCount / 8) + k] = char(v);
            }
        }
    return b;
}

QByteArray makeRle8Bmp(const BmpLayout& layout)
{
    const QByteArray plain = makeBmp(layout);
    // Reads only two of the offset's four bytes, enough while the offset stays below 65536.
    const int dataAt = int(std::uint8_t(plain[10])) | (int(std::uint8_t(plain[11])) << 8);
    const int rows = layout.height < 0 ? -layout.height : layout.height;
    QByteArray data;
    for (int row = 0; row < rows; ++row) {
        // Each pixel becomes a run of count 1 followed by its index, so a 320-pixel row takes 640
        // bytes plus the 2 of its end of line.
        for (int x = 0; x < layout.width; ++x)
            data += char(1), data += char(layout.pixel(x, row));
        data += QByteArray("\0\0", 2);
    }
    data += QByteArray("\0\1", 2);
    QByteArray b = plain.left(dataAt) + data;
    put32(b, 2, std::uint32_t(b.size()));
    put32(b, 30, 1);
    put32(b, 34, std::uint32_t(data.size()));
    return b;
}

QByteArray makeCoreBmp(const BmpLayout& layout)
{
    // 14 + 12 + 768 = 794: the pixels follow the three-byte palette directly.
    const int dataAt = 14 + 12 + 3 * 256;
    const int rowBytes = (layout.width + 3) & ~3;
    QByteArray b(dataAt + rowBytes * layout.height, '\0');
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, std::uint32_t(b.size()));
    put32(b, 10, std::uint32_t(dataAt));
    put32(b, 14, 12);
    put16(b, 18, std::uint32_t(layout.width));
    put16(b, 20, std::uint32_t(layout.height));
    put16(b, 22, 1);
    put16(b, 24, 8);
    for (int i = 0; i < 256; ++i) {
        const ColorValue c = layout.palette[i];
        b[26 + 3 * i] = char((c >> 16) & 0xFF);
        b[27 + 3 * i] = char((c >> 8) & 0xFF);
        b[28 + 3 * i] = char(c & 0xFF);
    }
    for (int row = 0; row < layout.height; ++row)
        for (int x = 0; x < layout.width; ++x)
            b[dataAt + row * rowBytes + x] = char(layout.pixel(x, row));
    return b;
}

QByteArray makeSpinBmp(int n, int height, const std::function<std::uint8_t(int x, int y)>& pixel)
{
    BmpLayout layout;
    layout.height = height;
    layout.clrImportant = std::uint32_t(256 - n);
    layout.palette = testPalette();
    // With a positive height the file is bottom-up, so file row 0 is picture row height - 1; the
    // references captured stay valid because makeBmp uses the lambda before returning.
    layout.pixel = [&](int x, int row) { return pixel(x, height - 1 - row); };
    return makeBmp(layout);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // Throws when the file cannot be opened or not every byte is written.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write fixture " + path.toStdString());
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // An unreadable file gives an empty array, not an error.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

}  // namespace rv::test
