#include "importing/ilbm.h"

#include "document/errors.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace rv {

namespace {

const QString kNotPicture = QStringLiteral("Input is not a picture in a format Rotavue reads");
const QString kDamaged = QStringLiteral("Picture data are damaged or incomplete");

// CAMG modes whose pixels are not palette indexes.
constexpr std::uint32_t kHoldAndModify = 0x800;
constexpr std::uint32_t kExtraHalfBrite = 0x80;

enum Masking { kNoMask = 0, kMaskPlane = 1, kTransparentColor = 2 };

[[noreturn]] void damaged()
{
    throw RejectedFile(kDamaged);
}
[[noreturn]] void notPicture()
{
    throw RejectedFile(kNotPicture);
}

std::uint32_t be32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}
std::uint16_t be16(const std::uint8_t* p)
{
    return std::uint16_t(p[0] << 8 | p[1]);
}

bool isId(const std::uint8_t* p, const char* id)
{
    return std::memcmp(p, id, 4) == 0;
}

struct Span {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

struct Header {
    int width = 0, height = 0, planes = 0, masking = 0, compression = 0;
};

Header readHeader(Span chunk, bool chunky)
{
    if (chunk.size < 20) damaged();
    const std::uint8_t* p = chunk.data;
    Header h{be16(p), be16(p + 2), p[8], p[9], p[10]};
    if (h.width == 0 || h.height == 0 || h.width > kMaxIffSide || h.height > kMaxIffSide || h.planes == 0) damaged();
    if (h.planes > 8 || (chunky && h.planes != 8)) notPicture();
    if (h.masking > kTransparentColor || (chunky && h.masking == kMaskPlane)) notPicture();
    if (h.compression > 1) notPicture();
    return h;
}

// CRNG: pad, rate, flags (bit 0 active, bit 1 reverse), low, high.
CycleRange crngRange(Span chunk)
{
    if (chunk.size < 8) damaged();
    const std::uint8_t* p = chunk.data;
    const int flags = be16(p + 4);
    return CycleRange{p[6], p[7], be16(p + 2), (flags & 2) != 0, (flags & 1) != 0 && p[6] <= p[7]};
}

// CCRT: direction (1 forward, -1 backward, 0 off), start, end, then the time of one step in seconds
// and microseconds.
CycleRange ccrtRange(Span chunk)
{
    if (chunk.size < 14) damaged();
    const std::uint8_t* p = chunk.data;
    const auto direction = std::int16_t(be16(p));
    const std::uint64_t micros = std::uint64_t(be32(p + 4)) * 1'000'000 + be32(p + 8);
    // 60 steps a second is 16384.
    const std::uint64_t rate = micros == 0 ? 0 : (16384ull * 1'000'000 + 30 * micros) / (60 * micros);
    return CycleRange{p[2], p[3], int(std::min<std::uint64_t>(rate, 0xFFFF)), direction < 0,
                      direction != 0 && p[2] <= p[3]};
}

// Runs are written 8 or 16 bytes at a time: the row buffer has this much room after its last row.
constexpr std::size_t kRunSlack = 128 + 16;

// Copies count bytes (1..128) in pieces of 16, as far as 15 bytes past the end: room the destination
// has (kRunSlack) and the source is checked for.
void copyRun(std::uint8_t* to, const std::uint8_t* from, std::size_t count)
{
    for (std::size_t i = 0; i < count; i += 16)
        std::memcpy(to + i, from + i, 16);
}

// Decodes one row of rowBytes bytes from body at *at into row, which has kRunSlack bytes of room after
// the row. ByteRun1: a control byte n of 0..127 copies the next n + 1 bytes, -1..-127 repeats the next
// byte 1 - n times, -128 does nothing. A run may not cross the end of the row.
void unpackRow(Span body, std::size_t* at, std::uint8_t* row, std::size_t rowBytes)
{
    std::size_t pos = *at, out = 0;
    while (out < rowBytes) {
        if (pos >= body.size) damaged();
        const auto n = std::int8_t(body.data[pos++]);
        if (n >= 0) {
            const std::size_t count = std::size_t(n) + 1;
            if (out + count > rowBytes || pos + count > body.size) damaged();
            if (body.size - pos >= count + 15)
                copyRun(row + out, body.data + pos, count);
            else
                std::memcpy(row + out, body.data + pos, count);
            pos += count;
            out += count;
        } else if (n != -128) {
            const std::size_t count = std::size_t(1 - n);
            if (out + count > rowBytes || pos >= body.size) damaged();
            const std::uint64_t eight = body.data[pos++] * 0x0101010101010101ull;
            for (std::size_t i = 0; i < count; i += 8)
                std::memcpy(row + out + i, &eight, 8);
            out += count;
        }
    }
    *at = pos;
}

// Pixels of one row from its bit planes (planes[p] holds bit p of each pixel, the first pixel in the
// top bit of the first byte).
void planarToChunky(const std::uint8_t* planes, std::size_t rowBytes, int planeCount, std::uint8_t* out, int width)
{
    for (int x = 0, column = 0; x < width; x += 8, ++column) {
        std::uint64_t bits = 0;
#pragma GCC unroll 8
        for (int p = 0; p < planeCount; ++p)
            bits |= std::uint64_t(planes[std::size_t(p) * rowBytes + std::size_t(column)]) << (8 * p);
        // Byte c now holds pixel 7 - c: reversed, pixel j is byte j.
        const std::uint64_t pixels = __builtin_bswap64(transpose8x8(bits));
        if (x + 8 <= width)
            std::memcpy(out + x, &pixels, 8);
        else
            std::memcpy(out + x, &pixels, std::size_t(width - x));
    }
}

} // namespace

bool looksLikeIff(const QByteArray& head)
{
    return head.startsWith("FORM") || head.startsWith("CAT ") || head.startsWith("LIST");
}

IffPicture DecodeIff(const QByteArray& bytes, std::int64_t maxPixels)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    const std::size_t size = std::size_t(bytes.size());
    if (size < 12) damaged();
    if (!isId(data, "FORM")) notPicture();
    const bool chunky = isId(data + 8, "PBM ");
    if (!chunky && !isId(data + 8, "ILBM")) notPicture();
    const std::size_t formEnd = 8 + std::size_t(be32(data + 4));
    if (formEnd > size || formEnd < 12) damaged();

    Span bmhd, cmap, body;
    std::uint32_t camg = 0;
    std::vector<CycleRange> cycles;
    for (std::size_t pos = 12; pos < formEnd;) {
        if (formEnd - pos < 8) damaged();
        const std::uint8_t* id = data + pos;
        const std::size_t length = be32(data + pos + 4);
        if (length > formEnd - pos - 8) damaged();
        const Span chunk{data + pos + 8, length};
        if (isId(id, "BMHD") && !bmhd.data)
            bmhd = chunk;
        else if (isId(id, "CMAP") && !cmap.data)
            cmap = chunk;
        else if (isId(id, "BODY") && !body.data)
            body = chunk;
        else if (isId(id, "CAMG")) {
            if (length < 4) damaged();
            camg = be32(chunk.data);
        } else if (isId(id, "CRNG") || isId(id, "CCRT")) {
            if (cycles.size() == std::size_t(kMaxCycleRanges))
                throw RejectedFile(
                    QStringLiteral("Picture data are damaged: more than %1 cycle ranges").arg(kMaxCycleRanges));
            cycles.push_back(isId(id, "CRNG") ? crngRange(chunk) : ccrtRange(chunk));
        }
        // Odd lengths are padded to even; a form may end without the last pad byte.
        pos += 8 + length + (length & 1);
    }
    if (!bmhd.data || !cmap.data || !body.data) damaged();
    const Header h = readHeader(bmhd, chunky);
    if (camg & (kHoldAndModify | kExtraHalfBrite)) notPicture();
    if (std::int64_t(h.width) * h.height > maxPixels)
        throw RejectedFile(QStringLiteral("Picture is too large: %1x%2 pixels").arg(h.width).arg(h.height));

    // Each row of each plane (and of the mask plane) stored separately; PBM rows a byte a pixel. Rows
    // are padded to 16 bits.
    const std::size_t rowBytes = chunky ? std::size_t(h.width + (h.width & 1)) : std::size_t((h.width + 15) / 16 * 2);
    const int storedPlanes = chunky ? 1 : h.planes + (h.masking == kMaskPlane ? 1 : 0);
    const std::size_t rows = std::size_t(h.height) * std::size_t(storedPlanes);
    // The least a body of that layout takes: checked before anything as large as the picture is made.
    const std::size_t leastRow = h.compression == 0 ? rowBytes : (rowBytes + 127) / 128 * 2;
    if (body.size / rows < leastRow) damaged();

    IffPicture picture;
    picture.width = h.width;
    picture.height = h.height;
    picture.planes = h.planes;
    picture.chunky = chunky;
    picture.cycles = std::move(cycles);
    for (std::size_t i = 0; i + 3 <= cmap.size && picture.palette.size() < 256; i += 3)
        picture.palette.push_back(cmap.data[i] | ColorValue(cmap.data[i + 1]) << 8 |
                                  ColorValue(cmap.data[i + 2]) << 16);
    picture.indexes.resize(std::size_t(h.width) * std::size_t(h.height));

    std::vector<std::uint8_t> stored(rowBytes * std::size_t(storedPlanes) + kRunSlack);
    std::size_t at = 0;
    for (int y = 0; y < h.height; ++y) {
        std::uint8_t* out = picture.indexes.data() + std::size_t(y) * std::size_t(h.width);
        for (int p = 0; p < storedPlanes; ++p) {
            std::uint8_t* row = stored.data() + std::size_t(p) * rowBytes;
            if (h.compression == 0) {
                std::memcpy(row, body.data + at, rowBytes);
                at += rowBytes;
            } else {
                unpackRow(body, &at, row, rowBytes);
            }
        }
        if (chunky)
            std::memcpy(out, stored.data(), std::size_t(h.width));
        else
            planarToChunky(stored.data(), rowBytes, h.planes, out, h.width);
    }
    // Every pixel must name a colour of the CMAP: a question only when the planes reach past it.
    if (picture.palette.size() < (std::size_t(1) << h.planes)) {
        std::uint8_t highest = 0;
        for (const std::uint8_t v : picture.indexes)
            highest = std::max(highest, v);
        if (highest >= picture.palette.size()) damaged();
    }
    return picture;
}

} // namespace rv
