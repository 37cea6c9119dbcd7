// The file format: 8-bit Windows bitmaps of 320x200 or 320x400 pixels, and spin bitmaps, whose last
// N palette entries are spin colours and whose important-colours byte (offset 50) is 256 - N.
#pragma once

#include "raster/picture_size.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace rv {

constexpr int kHeaderSize = 1078;                              // header and 256-entry palette of a written file
constexpr int kWrittenFileSize = kHeaderSize + 128000;         // 129078
constexpr std::int64_t kMaxBitmapFileBytes = 64 * 1024 * 1024; // larger is not a valid bitmap

// The bytes of the loaded file's header that a save keeps, whatever became of the file since: the
// reserved words, the resolution as stored and the number of colours used. A header without some of
// them (the 12-byte core header) leaves those at 0.
struct KeptHeaderFields {
    std::array<std::uint8_t, 4> reserved{};   // file bytes 6..9
    std::array<std::uint8_t, 8> resolution{}; // file bytes 38..45: horizontal, then vertical
    std::uint32_t colorsUsed = 0;             // biClrUsed
    bool operator==(const KeptHeaderFields&) const = default;
};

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
// (These two use the image decoder of Qt Gui for files the byte rules below do not read: they are
// in rotavue_document, not with the rest of this header in rotavue_files.)
BitmapFile ReadBitmapFile(const QString& path);
// The same on bytes already in memory (the extension is not checked).
BitmapFile DecodeBitmapBytes(const QByteArray& bytes);

// The most common file, read by the byte rules of the format without a general decoder: a plain
// uncompressed bottom-up file with a 40-byte header and its pixels right after the palette. Nothing
// for any other bytes (which are ReadBitmapFile's to decode or refuse).
std::optional<BitmapFile> DecodePlainBitmapBytes(const QByteArray& bytes);
// The same for a file named .bmp; nothing for any other name and for a file that cannot be read
// (ReadBitmapFile then says why).
std::optional<BitmapFile> ReadPlainBitmapFile(const QString& path);

// What the general decoder's caller checks and keeps beside the decoded pixels.
namespace bitmap_bytes {
// The header's bits per pixel, by the header's own layout.
int bitCount(const QByteArray& bytes);
// The fields a save keeps, the palette's extent and the important-colours byte.
void readHeaderBytes(BitmapFile& file, const QByteArray& bytes);
// Whether every pixel of the picture's rows is in the file (a decoder fills in silently what a
// cut-short file lacks).
bool pixelDataIsWhole(const QByteArray& bytes, int rows);
} // namespace bitmap_bytes

// Palette entry as stored in a file (blue, green, red, reserved) to a ColorValue and back.
inline ColorValue colorFromFile(const std::uint8_t* bgra)
{
    return bgra[2] | (bgra[1] << 8) | (bgra[0] << 16);
}
inline void colorToFile(ColorValue c, std::uint8_t* out)
{
    out[0] = std::uint8_t(c >> 16);
    out[1] = std::uint8_t(c >> 8);
    out[2] = std::uint8_t(c);
    out[3] = 0;
}

// Reads a whole file, at most maxBytes (more is an error: "Bitmap image is not valid").
QByteArray readWholeFile(const QString& path, qint64 maxBytes);

} // namespace rv
