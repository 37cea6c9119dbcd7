// The file format: 8-bit Windows bitmaps of 320x200 or 320x400 pixels, and spin bitmaps, whose last
// N palette entries are spin colours and whose important-colours byte (offset 50) is 256 - N.
#pragma once

#include "document/document.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace rv {

constexpr int kHeaderSize = 1078;                      // header and 256-entry palette of a written file
constexpr int kWrittenFileSize = kHeaderSize + 128000; // 129078

// A bitmap file read and validated, halved to 320x200 when it was 320x400.
struct BitmapFile {
    std::vector<std::uint8_t> pixels;      // 64000 indexes, rows bottom-up
    std::array<ColorValue, 256> palette{}; // entries the file does not supply are black
    int paletteEntries = 256;              // c, or 256 when the byte at 46 is 0
    int paletteBytesEnd = kHeaderSize;     // P
    std::uint8_t importantByte = 0;        // the byte at offset 50
    int sourceHeight = 200;                // 200 or 400
    KeptHeaderFields header;               // what a save keeps of the header

    // N when the file carries spin colours (1..32), 0 when it does not. A 1078-byte palette with
    // the byte at 50 in 1..223 would mean more than 32 colours: such a file is an ordinary picture.
    int spinColorCount() const;
};

// True when the extension (from the last "." of the name part) is ".bmp" in any letter case.
bool hasBmpExtension(const QString& path);

// Reads and validates a file. Throws RejectedFile with the extension or size message, or
// PlatformError ("File not found", "Bitmap image is not valid", ...).
BitmapFile ReadBitmapFile(const QString& path);
// The same on bytes already in memory (the extension is not checked).
BitmapFile DecodeBitmapBytes(const QByteArray& bytes);

// Palette entry as stored in a file (blue, green, red, reserved) to a ColorValue and back.
inline ColorValue colorFromFile(const std::uint8_t* bgra) { return bgra[2] | (bgra[1] << 8) | (bgra[0] << 16); }
inline void colorToFile(ColorValue c, std::uint8_t* out)
{
    out[0] = std::uint8_t(c >> 16);
    out[1] = std::uint8_t(c >> 8);
    out[2] = std::uint8_t(c);
    out[3] = 0;
}

// Reads a whole file, at most maxBytes (more is an error: "Bitmap image is not valid").
QByteArray readWholeFile(const QString& path, qint64 maxBytes);

}  // namespace rv
