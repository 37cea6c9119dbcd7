// Small picture files written byte by byte, for the import's bounds: headers that promise more than
// the data hold, and files that decompress or decode to far more than their size.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <cstdint>
#include <vector>

namespace rv::test {

inline void appendLittle(QByteArray& b, std::uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b += char((v >> (8 * i)) & 0xFF);
}

inline void appendBig(QByteArray& b, std::uint64_t v, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        b += char((v >> (8 * i)) & 0xFF);
}

// A GIF of one image of width x height at the top left of a screen of screenWidth x screenHeight,
// with a global table of 256 greys; pixel(x, y) gives each pixel's index. The data are stored
// without compression (a clear code every 200 codes keeps the codes 9 bits wide).
template <typename Pixel> QByteArray makeGif(int screenWidth, int screenHeight, int width, int height, Pixel pixel)
{
    QByteArray b("GIF89a");
    appendLittle(b, std::uint32_t(screenWidth), 2);
    appendLittle(b, std::uint32_t(screenHeight), 2);
    b += char(0xF7); // global table of 2^8 entries
    b += QByteArray(2, '\0');
    for (int i = 0; i < 256; ++i)
        b += QByteArray(3, char(i));
    b += char(0x2C);
    appendLittle(b, 0, 4);
    appendLittle(b, std::uint32_t(width), 2);
    appendLittle(b, std::uint32_t(height), 2);
    b += char(0);
    b += char(8); // code size
    QByteArray codes;
    std::uint32_t bits = 0;
    int count = 0;
    auto put = [&](std::uint32_t code) {
        bits |= code << count;
        count += 9;
        while (count >= 8) {
            codes += char(bits & 0xFF);
            bits >>= 8;
            count -= 8;
        }
    };
    int run = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (run++ % 200 == 0) put(256);
            put(std::uint32_t(pixel(x, y)) & 0xFF);
        }
    put(257);
    if (count > 0) codes += char(bits & 0xFF);
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        b += char(block.size());
        b += block;
    }
    b += char(0);
    b += char(0x3B);
    return b;
}

// An animated WebP whose canvas is canvasWidth x canvasHeight, holding one frame of 16x16.
inline QByteArray makeAnimatedWebp(int canvasWidth, int canvasHeight)
{
    QImage frame(16, 16, QImage::Format_RGB32);
    frame.fill(qRgb(200, 40, 40));
    QByteArray still;
    QBuffer buffer(&still);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "webp").write(frame);
    // The still file's one chunk after "RIFF", its size and "WEBP".
    const QByteArray image = still.mid(12);
    auto chunk = [](const char* type, const QByteArray& data) {
        QByteArray c(type, 4);
        appendLittle(c, std::uint32_t(data.size()), 4);
        c += data;
        if (data.size() % 2) c += char(0);
        return c;
    };
    QByteArray header;
    header += char(0x02); // animation
    header += QByteArray(3, '\0');
    appendLittle(header, std::uint32_t(canvasWidth - 1), 3);
    appendLittle(header, std::uint32_t(canvasHeight - 1), 3);
    QByteArray animation;
    appendLittle(animation, 0xFF000000u, 4); // background
    appendLittle(animation, 0, 2);           // loop forever
    QByteArray frameData;
    appendLittle(frameData, 0, 6); // at the top left
    appendLittle(frameData, 15, 3);
    appendLittle(frameData, 15, 3);
    appendLittle(frameData, 100, 3); // duration
    frameData += char(0);
    frameData += image;
    const QByteArray body = "WEBP" + chunk("VP8X", header) + chunk("ANIM", animation) + chunk("ANMF", frameData);
    QByteArray file("RIFF");
    appendLittle(file, std::uint32_t(body.size()), 4);
    return file + body;
}

// The headers of a progressive JPEG of width x height in `components` channels (4: CMYK), and
// `scans` scans of the DC coefficients with a few bytes of data each.
inline QByteArray makeProgressiveJpeg(int width, int height, int components, int scans)
{
    QByteArray b("\xFF\xD8", 2);
    b += QByteArray("\xFF\xDB\x00\x43\x00", 5) + QByteArray(64, char(1)); // quantisation table
    b += QByteArray("\xFF\xC2", 2);
    appendBig(b, std::uint32_t(8 + 3 * components), 2);
    b += char(8);
    appendBig(b, std::uint32_t(height), 2);
    appendBig(b, std::uint32_t(width), 2);
    b += char(components);
    for (int c = 1; c <= components; ++c)
        b += QByteArray() + char(c) + char(0x11) + char(0);
    // A DC table of one code: 0, one bit long, for a difference of nothing.
    b += QByteArray("\xFF\xC4\x00\x14\x00\x01", 6) + QByteArray(15, '\0') + QByteArray(1, '\0');
    for (int s = 0; s < scans; ++s) {
        b += QByteArray("\xFF\xDA", 2);
        appendBig(b, std::uint32_t(6 + 2 * components), 2);
        b += char(components);
        for (int c = 1; c <= components; ++c)
            b += QByteArray() + char(c) + char(0);
        b += QByteArray(3, '\0'); // spectral selection 0..0, no approximation
        b += QByteArray(4, '\0');
    }
    b += QByteArray("\xFF\xD9", 2);
    return b;
}

// A TIFF of width x height RGB pixels, all black, in deflated strips of rowsPerStrip rows that all
// share one run of compressed data. height must be a multiple of rowsPerStrip.
inline QByteArray makeDeflatedTiff(int width, int height, int rowsPerStrip)
{
    const int strips = height / rowsPerStrip;
    // qCompress writes the length in 4 bytes before the zlib stream.
    const QByteArray strip = qCompress(QByteArray(qsizetype(width) * 3 * rowsPerStrip, '\0'), 9).mid(4);
    const std::uint32_t entries = 10;
    const std::uint32_t bitsAt = 8 + 2 + entries * 12 + 4;
    const std::uint32_t offsetsAt = bitsAt + 6;
    const std::uint32_t countsAt = offsetsAt + 4 * std::uint32_t(strips);
    const std::uint32_t dataAt = countsAt + 4 * std::uint32_t(strips);
    QByteArray b("II\x2A\x00\x08\x00\x00\x00", 8);
    appendLittle(b, entries, 2);
    auto entry = [&b](std::uint32_t tag, std::uint32_t type, std::uint32_t count, std::uint32_t value) {
        appendLittle(b, tag, 2);
        appendLittle(b, type, 2);
        appendLittle(b, count, 4);
        appendLittle(b, value, 4);
    };
    const std::uint32_t kShort = 3, kLong = 4;
    entry(256, kLong, 1, std::uint32_t(width));
    entry(257, kLong, 1, std::uint32_t(height));
    entry(258, kShort, 3, bitsAt);
    entry(259, kShort, 1, 8); // deflate
    entry(262, kShort, 1, 2); // RGB
    entry(273, kLong, std::uint32_t(strips), offsetsAt);
    entry(277, kShort, 1, 3);
    entry(278, kLong, 1, std::uint32_t(rowsPerStrip));
    entry(279, kLong, std::uint32_t(strips), countsAt);
    entry(284, kShort, 1, 1);
    appendLittle(b, 0, 4);
    for (int i = 0; i < 3; ++i)
        appendLittle(b, 8, 2);
    for (int i = 0; i < strips; ++i)
        appendLittle(b, dataAt, 4);
    for (int i = 0; i < strips; ++i)
        appendLittle(b, std::uint32_t(strip.size()), 4);
    return b + strip;
}

} // namespace rv::test
