// IFF pictures made by the tests themselves: FORM ILBM with 1 to 8 bit planes (stored plainly or
// with ByteRun1 in its simplest form, copies only), FORM PBM, cycling ranges and damaged layouts.
#pragma once

#include "raster/layer_bitmap.h"

#include <QByteArray>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace rv::test {

inline void appendBe(QByteArray& out, std::uint32_t v, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

// id, length, data and the pad byte of an odd length.
inline QByteArray iffChunk(const char* id, const QByteArray& data)
{
    QByteArray out(id, 4);
    appendBe(out, std::uint32_t(data.size()), 4);
    out += data;
    if (data.size() & 1) out.append('\0');
    return out;
}

// CRNG: pad, rate, flags (1 active, 2 reverse), low, high.
inline QByteArray crngChunk(int rate, int flags, int low, int high)
{
    QByteArray d;
    appendBe(d, 0, 2);
    appendBe(d, std::uint32_t(rate), 2);
    appendBe(d, std::uint32_t(flags), 2);
    d.append(char(low)).append(char(high));
    return iffChunk("CRNG", d);
}

// CCRT: direction (1, -1 or 0), start, end, seconds and microseconds a step, pad.
inline QByteArray ccrtChunk(int direction, int low, int high, std::uint32_t seconds, std::uint32_t micros)
{
    QByteArray d;
    appendBe(d, std::uint32_t(std::int16_t(direction)) & 0xFFFF, 2);
    d.append(char(low)).append(char(high));
    appendBe(d, seconds, 4);
    appendBe(d, micros, 4);
    appendBe(d, 0, 2);
    return iffChunk("CCRT", d);
}

struct IffLayout {
    bool pbm = false;
    int width = 320;
    int height = 200;
    int planes = 8;
    int masking = 0; // 1: a mask plane after each row's planes
    bool compressed = false;
    std::vector<ColorValue> palette = std::vector<ColorValue>(256, 0); // CMAP entries
    std::function<std::uint8_t(int x, int y)> pixel = [](int x, int y) { return std::uint8_t(x + 3 * y); };
    QByteArray extraChunks; // after CMAP, before BODY
};

// Distinct colours: entry i = (i, 255 - i, 7 i).
inline std::vector<ColorValue> distinctPalette(int entries)
{
    std::vector<ColorValue> palette;
    for (int i = 0; i < entries; ++i)
        palette.push_back(ColorValue(i) | ColorValue(255 - i) << 8 | ColorValue((7 * i) & 0xFF) << 16);
    return palette;
}

// A compressed ILBM of width x height, 8 planes of distinct colours, with the given pixels and the
// chunks (cycling ranges) before its BODY.
inline IffLayout cyclingLayout(int width, int height, std::function<std::uint8_t(int x, int y)> pixel,
                               const QByteArray& chunks)
{
    IffLayout l;
    l.width = width;
    l.height = height;
    l.compressed = true;
    l.palette = distinctPalette(256);
    l.pixel = std::move(pixel);
    l.extraChunks = chunks;
    return l;
}

inline QByteArray iffBmhd(const IffLayout& l)
{
    QByteArray d;
    appendBe(d, std::uint32_t(l.width), 2);
    appendBe(d, std::uint32_t(l.height), 2);
    appendBe(d, 0, 4);
    d.append(char(l.planes)).append(char(l.masking)).append(char(l.compressed ? 1 : 0)).append('\0');
    appendBe(d, 0, 2);
    d.append(char(5)).append(char(6));
    appendBe(d, std::uint32_t(l.width), 2);
    appendBe(d, std::uint32_t(l.height), 2);
    return iffChunk("BMHD", d);
}

// The stored rows, each ByteRun1-copied in pieces of up to 128 bytes when compressed.
inline QByteArray iffBody(const IffLayout& l)
{
    QByteArray body;
    auto store = [&](const std::vector<std::uint8_t>& row) {
        if (!l.compressed) {
            body.append(reinterpret_cast<const char*>(row.data()), qsizetype(row.size()));
            return;
        }
        for (std::size_t at = 0; at < row.size(); at += 128) {
            const std::size_t count = std::min<std::size_t>(128, row.size() - at);
            body.append(char(count - 1)).append(reinterpret_cast<const char*>(row.data() + at), qsizetype(count));
        }
    };
    for (int y = 0; y < l.height; ++y) {
        if (l.pbm) {
            std::vector<std::uint8_t> row(std::size_t(l.width + (l.width & 1)), 0);
            for (int x = 0; x < l.width; ++x)
                row[std::size_t(x)] = l.pixel(x, y);
            store(row);
            continue;
        }
        const std::size_t rowBytes = std::size_t((l.width + 15) / 16 * 2);
        for (int p = 0; p < l.planes + (l.masking == 1 ? 1 : 0); ++p) {
            std::vector<std::uint8_t> row(rowBytes, p == l.planes ? 0xFF : 0);
            for (int x = 0; x < l.width && p < l.planes; ++x)
                if ((l.pixel(x, y) >> p) & 1) row[std::size_t(x / 8)] |= std::uint8_t(0x80 >> (x % 8));
            store(row);
        }
    }
    return body;
}

inline QByteArray iffCmap(const std::vector<ColorValue>& palette)
{
    QByteArray d;
    for (ColorValue c : palette)
        d.append(char(c & 0xFF)).append(char((c >> 8) & 0xFF)).append(char((c >> 16) & 0xFF));
    return iffChunk("CMAP", d);
}

// FORM type, then the chunks.
inline QByteArray iffForm(const char* type, const QByteArray& chunks)
{
    QByteArray out("FORM");
    appendBe(out, std::uint32_t(chunks.size() + 4), 4);
    return out + QByteArray(type, 4) + chunks;
}

inline QByteArray makeIff(const IffLayout& l)
{
    return iffForm(l.pbm ? "PBM " : "ILBM",
                   iffBmhd(l) + iffCmap(l.palette) + l.extraChunks + iffChunk("BODY", iffBody(l)));
}

} // namespace rv::test
