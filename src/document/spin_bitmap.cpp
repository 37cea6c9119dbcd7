#include "document/spin_bitmap.h"

#include "document/errors.h"
#include "document/file_access.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace rv {

namespace {

std::uint32_t le32(const QByteArray& b, int at)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(b.constData()) + at;
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}

std::uint8_t byteAt(const QByteArray& b, int at)
{
    return std::uint8_t(b.at(at));
}

} // namespace

int BitmapFile::spinColorCount() const
{
    if (paletteBytesEnd != kHeaderSize || importantByte == 0) return 0;
    const int n = 256 - importantByte;
    return n <= 32 ? n : 0;
}

bool hasBmpExtension(const QString& path)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && name.mid(dot).compare(QLatin1String(".bmp"), Qt::CaseInsensitive) == 0;
}

QByteArray readWholeFile(const QString& path, qint64 maxBytes)
{
    const int fd = openInputFile(path);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        throw errorFromErrno(err);
    }
    // Read straight into the buffer, growing it only if the file grew since fstat.
    QByteArray data;
    qsizetype used = 0;
    data.resize(std::min<qint64>(qint64(st.st_size), maxBytes) + 1);
    for (;;) {
        if (used == data.size()) {
            if (data.size() > maxBytes) {
                ::close(fd);
                throw PlatformError(kNotValidMessage);
            }
            data.resize(std::min<qint64>(qint64(data.size()) * 2, maxBytes + 1));
        }
        const ssize_t got = ::read(fd, data.data() + used, size_t(data.size() - used));
        if (got < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            throw errorFromErrno(err);
        }
        if (got == 0) break;
        used += got;
    }
    data.resize(used);
    ::close(fd);
    return data;
}

namespace {

constexpr std::uint32_t kCoreHeaderSize = 12; // the old header: 16-bit sizes, 3-byte palette entries

std::uint16_t le16(const QByteArray& b, int at)
{
    return std::uint16_t(byteAt(b, at) | (byteAt(b, at + 1) << 8));
}

bool hasCoreHeader(const QByteArray& bytes)
{
    return le32(bytes, 14) == kCoreHeaderSize;
}

// Where the decoder starts on the pixels: at the pixel offset, or right after the palette when the
// offset points inside the header or palette.
qint64 pixelDataStart(const QByteArray& bytes)
{
    const bool core = hasCoreHeader(bytes);
    const std::uint32_t used = core ? 0 : le32(bytes, 46);
    const qint64 paletteEnd = 14 + qint64(le32(bytes, 14)) + (core ? 3 : 4) * qint64(used == 0 ? 256 : used);
    return std::max<qint64>(le32(bytes, 10), paletteEnd);
}

// Whether the RLE8 stream from `at` describes every row before the file ends: it reaches the end of
// the bitmap, or the end of the last of `rows` lines. Runs and jumps are kept inside the picture as
// the decoder keeps them, so that the stream is followed as the decoder follows it.
bool rle8StreamIsWhole(const QByteArray& bytes, qint64 at, int rows)
{
    const qint64 end = bytes.size();
    int x = 0, y = 0;
    while (y < rows) {
        if (at + 2 > end) return false;
        const int count = byteAt(bytes, int(at));
        const int code = byteAt(bytes, int(at + 1));
        at += 2;
        if (count > 0) {
            x += std::min(count, kPictureWidth - x); // a run of one index
        } else if (code == 0) {
            x = 0; // end of line
            ++y;
        } else if (code == 1) {
            return true; // end of bitmap
        } else if (code == 2) {
            if (at + 2 > end) return false;
            x = std::min(x + byteAt(bytes, int(at)), kPictureWidth - 1);
            y = std::min(y + byteAt(bytes, int(at + 1)), rows - 1);
            at += 2;
        } else {
            const int literal = std::min(code, kPictureWidth - x); // pixels as they are, padded to even
            if (at + literal > end) return false;
            at += literal + (literal & 1);
            x += literal;
        }
    }
    return true;
}

// A plain uncompressed bottom-up file with a 40-byte header and its pixels right after the palette:
// read by the byte rules of the format, without a general decoder.
bool isStandardFile(const QByteArray& bytes)
{
    if (bytes.size() < 54 || !bytes.startsWith("BM")) return false;
    const int c = byteAt(bytes, 46);
    const std::uint32_t paletteEnd = 54 + 4 * (c == 0 ? 256 : c);
    const std::int32_t height = std::int32_t(le32(bytes, 22));
    return le32(bytes, 14) == 40 && le32(bytes, 18) == std::uint32_t(kPictureWidth) &&
           (height == 200 || height == 400) && (le32(bytes, 26) & 0xFFFF) == 1 && (le32(bytes, 26) >> 16) == 8 &&
           le32(bytes, 30) == 0 && le32(bytes, 46) <= 256 && le32(bytes, 10) == paletteEnd &&
           qint64(bytes.size()) >= qint64(paletteEnd) + qint64(height) * kPictureWidth;
}

BitmapFile readStandardFile(const QByteArray& bytes)
{
    BitmapFile file;
    bitmap_bytes::readHeaderBytes(file, bytes);
    file.sourceHeight = std::int32_t(le32(bytes, 22));
    const auto* base = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    for (int i = 0; i < file.paletteEntries; ++i)
        file.palette[i] = colorFromFile(base + 54 + 4 * i);
    const std::uint8_t* pix = base + file.paletteBytesEnd;
    // Row by row onto the end of the buffer, so that it is not cleared before it is written.
    file.pixels.clear();
    file.pixels.reserve(kPixelCount);
    for (int j = 0; j < kPictureHeight; ++j) {
        // Of a 320x400 file keep file rows 1, 3, ..., 399: picture rows 0, 2, ..., 398 from the top.
        const std::uint8_t* row = pix + (file.sourceHeight == 400 ? 2 * j + 1 : j) * kPictureWidth;
        file.pixels.insert(file.pixels.end(), row, row + kPictureWidth);
    }
    return file;
}

} // namespace

namespace bitmap_bytes {

int bitCount(const QByteArray& bytes)
{
    return hasCoreHeader(bytes) ? le16(bytes, 24) : le16(bytes, 28);
}

// The fields are read by the header's own layout: a core header has no colours-used, important-colours
// or resolution fields, so its palette is full, it carries no spin colours and a save writes 0 there.
void readHeaderBytes(BitmapFile& file, const QByteArray& bytes)
{
    for (int i = 0; i < 4; ++i)
        file.header.reserved[i] = byteAt(bytes, 6 + i);
    if (hasCoreHeader(bytes)) {
        file.paletteEntries = 256;
        file.paletteBytesEnd = 14 + int(kCoreHeaderSize) + 3 * 256;
        file.importantByte = 0;
        return;
    }
    const int c = byteAt(bytes, 46);
    file.paletteEntries = c == 0 ? 256 : c;
    file.paletteBytesEnd = 54 + 4 * file.paletteEntries;
    file.importantByte = byteAt(bytes, 50);
    for (int i = 0; i < 8; ++i)
        file.header.resolution[i] = byteAt(bytes, 38 + i);
    file.header.colorsUsed = le32(bytes, 46);
}

// Uncompressed pixels must all be in the file, and an RLE8 stream must run to its end.
bool pixelDataIsWhole(const QByteArray& bytes, int rows)
{
    const qint64 start = pixelDataStart(bytes);
    const std::uint32_t compression = hasCoreHeader(bytes) ? 0 : le32(bytes, 30);
    if (compression == 1) return rle8StreamIsWhole(bytes, start, rows);
    return compression != 0 || qint64(bytes.size()) >= start + qint64(rows) * kPictureWidth;
}

} // namespace bitmap_bytes

std::optional<BitmapFile> DecodePlainBitmapBytes(const QByteArray& bytes)
{
    if (!isStandardFile(bytes)) return std::nullopt;
    return readStandardFile(bytes);
}

std::optional<BitmapFile> ReadPlainBitmapFile(const QString& path)
{
    if (!hasBmpExtension(path)) return std::nullopt;
    QByteArray bytes;
    try {
        bytes = readWholeFile(path, kMaxBitmapFileBytes);
    } catch (const FileFailure&) {
        return std::nullopt;
    }
    return DecodePlainBitmapBytes(bytes);
}

} // namespace rv
