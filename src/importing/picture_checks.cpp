#include "importing/picture_checks.h"

#include "document/errors.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace rv {

namespace {

// Bytes of a device read forward in chunks; skipping moves the device without reading.
class ByteStream {
public:
    explicit ByteStream(QIODevice& device) : device_(device), end_(device.size()) {}

    // The next byte, or -1 past the end.
    int get()
    {
        if (at_ == buffer_.size()) {
            buffer_ = device_.read(kChunk);
            at_ = 0;
            if (buffer_.isEmpty()) return -1;
        }
        return std::uint8_t(buffer_[at_++]);
    }
    // Moves to the next byte of value b, which get() then returns; false when there is none.
    bool seekByte(std::uint8_t b)
    {
        for (;;) {
            if (at_ == buffer_.size()) {
                buffer_ = device_.read(kChunk);
                at_ = 0;
                if (buffer_.isEmpty()) return false;
            }
            const void* found = std::memchr(buffer_.constData() + at_, b, std::size_t(buffer_.size() - at_));
            if (found) {
                at_ = static_cast<const char*>(found) - buffer_.constData();
                return true;
            }
            at_ = buffer_.size();
        }
    }
    // Where the next byte is in the device.
    qint64 position() const { return device_.pos() - (buffer_.size() - at_); }
    // -1 when the data end within the field.
    qint64 bigEndian(int bytes) { return field(bytes, true); }
    qint64 littleEndian(int bytes) { return field(bytes, false); }
    // Moves past n bytes; false when fewer are left.
    bool skip(qint64 n)
    {
        if (n < 0) return false;
        const qint64 left = buffer_.size() - at_;
        if (n <= left) {
            at_ += n;
            return true;
        }
        const qint64 target = device_.pos() + (n - left);
        buffer_.clear();
        at_ = 0;
        if (target > end_) {
            device_.seek(end_);
            return false;
        }
        return device_.seek(target);
    }

private:
    static constexpr qint64 kChunk = 64 * 1024;
    QIODevice& device_;
    const qint64 end_;
    QByteArray buffer_;
    qsizetype at_ = 0;

    qint64 field(int bytes, bool bigEndian)
    {
        qint64 value = 0;
        for (int i = 0; i < bytes; ++i) {
            const int b = get();
            if (b < 0) return -1;
            value = bigEndian ? value << 8 | b : value | qint64(b) << (8 * i);
        }
        return value;
    }
};

} // namespace

QString tooLargeMessage(qint64 width, qint64 height, qint64 limit, const QString& kind)
{
    const QString text = QStringLiteral("Picture is too large: %1x%2 pixels, more than %3 megapixels")
                             .arg(width)
                             .arg(height)
                             .arg(limit / 1'000'000);
    return kind.isEmpty() ? text : text + QStringLiteral(" for ") + kind;
}

namespace {

[[noreturn]] void damaged()
{
    throw RejectedFile(kDamagedPictureMessage);
}

// The coefficients a JPEG frame keeps when it is decoded in several scans.
qint64 coefficientBytes(qint64 width, qint64 height, const std::vector<std::pair<int, int>>& sampling)
{
    int hMax = 1, vMax = 1;
    for (const auto& [h, v] : sampling) {
        hMax = std::max(hMax, h);
        vMax = std::max(vMax, v);
    }
    qint64 bytes = 0;
    for (const auto& [h, v] : sampling) {
        const qint64 columns = (width * h + hMax - 1) / hMax, rows = (height * v + vMax - 1) / vMax;
        bytes += (columns + 7) / 8 * ((rows + 7) / 8) * 64 * 2;
    }
    return bytes;
}

void checkJpegCoefficients(qint64 width, qint64 height, const std::vector<std::pair<int, int>>& sampling)
{
    if (width * height > kMaxImportPixels) throw RejectedFile(tooLargeMessage(width, height));
    const qint64 bytes = coefficientBytes(width, height, sampling);
    if (bytes <= kMaxJpegCoefficientBytes || width * height == 0) return;
    throw RejectedFile(tooLargeMessage(width, height, kMaxJpegCoefficientBytes * width * height / bytes,
                                       QStringLiteral("a JPEG of several scans")));
}

// The byte after the next 0xFF (and any fill bytes of 0xFF), -1 at the end.
int nextMarker(ByteStream& in)
{
    if (!in.seekByte(0xFF)) return -1;
    int b = in.get();
    while (b == 0xFF)
        b = in.get();
    return b;
}

// Markers that stand alone: a stuffed zero in entropy-coded data, TEM, the restarts and SOI.
bool hasLength(int marker)
{
    return marker != 0x00 && marker != 0x01 && (marker < 0xD0 || marker > 0xD8);
}

// What decoding a JPEG takes: the frame's size, its scans and the bytes of their entropy-coded data.
struct JpegWork {
    qint64 width = 0, height = 0;
    int scans = 0;
    qint64 codedBytes = 0;
};

// Walks the markers without decoding: counts the scans and their data and weighs the coefficients a
// frame of several scans keeps.
void walkJpeg(ByteStream& in, JpegWork& work)
{
    qint64& width = work.width;
    qint64& height = work.height;
    int& scans = work.scans;
    if (in.get() != 0xFF || in.get() != 0xD8) return;
    bool progressive = false;
    std::vector<std::pair<int, int>> sampling;
    int marker = -1; // a marker met at the end of entropy-coded data
    for (;;) {
        const int m = marker >= 0 ? marker : nextMarker(in);
        marker = -1;
        if (m < 0 || m == 0xD9) return;
        if (!hasLength(m)) continue;
        const qint64 length = in.bigEndian(2);
        if (length < 2) return;
        const bool frame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (frame && length >= 8) {
            in.get(); // precision
            height = in.bigEndian(2);
            width = in.bigEndian(2);
            const int components = in.get();
            sampling.clear();
            for (int c = 0; c < components && 8 + 3 * (c + 1) <= length; ++c) {
                in.get();
                const int hv = in.get();
                in.get();
                if (hv < 0) return;
                sampling.emplace_back(std::max(1, hv >> 4), std::max(1, hv & 15));
            }
            progressive = m == 0xC2 || m == 0xC6 || m == 0xCA || m == 0xCE;
            if (progressive) checkJpegCoefficients(width, height, sampling);
            if (!in.skip(length - 8 - 3 * qint64(sampling.size()))) return;
            continue;
        }
        if (m != 0xDA) {
            if (!in.skip(length - 2)) return;
            continue;
        }
        if (++scans > kMaxJpegScans) damaged();
        const int inScan = in.get();
        if (scans == 1 && !progressive && inScan >= 0 && inScan < int(sampling.size()))
            checkJpegCoefficients(width, height, sampling);
        if (!in.skip(length - 3)) return;
        // Entropy-coded data up to the next marker that is neither a stuffed zero nor a restart.
        const qint64 start = in.position();
        do
            marker = nextMarker(in);
        while (marker >= 0 && !hasLength(marker));
        work.codedBytes += in.position() - start;
    }
}

// A JPEG whose scans, each over the whole picture, and coded data would take too long to decode.
void checkJpeg(ByteStream& in)
{
    JpegWork work;
    walkJpeg(in, work);
    const qint64 pixels = std::max<qint64>(work.width, 0) * std::max<qint64>(work.height, 0);
    const qint64 scanPixels = work.scans * pixels;
    // In whole megabytes: the few bytes of a scan that codes little count for nothing.
    const qint64 codedMegabytes = work.codedBytes / 1'000'000;
    const qint64 codedWork = codedMegabytes * kJpegCodedMegabyteWork * 1'000'000;
    if (scanPixels + codedWork <= kMaxJpegScanMegapixels * 1'000'000) return;
    const QString shape = QStringLiteral("%1 scan%2 at %3 megapixels")
                              .arg(work.scans)
                              .arg(work.scans == 1 ? QString() : QStringLiteral("s"))
                              .arg(QString::number(double(pixels) / 1e6, 'f', 1));
    if (codedWork <= scanPixels)
        throw RejectedFile(
            QStringLiteral("Picture takes too long to decode: a JPEG of %1 (at most %2 scans at that size)")
                .arg(shape)
                .arg(std::max<qint64>(kMaxJpegScanMegapixels * 1'000'000 - codedWork, 0) / pixels));
    throw RejectedFile(
        QStringLiteral(
            "Picture takes too long to decode: a JPEG of %1 with %2 MB of data (at most %3 MB with those scans)")
            .arg(shape)
            .arg(codedMegabytes)
            .arg(std::max<qint64>(kMaxJpegScanMegapixels * 1'000'000 - scanPixels, 0) / kJpegCodedMegabyteWork /
                 1'000'000));
}

// The pixel data of an uncompressed BMP end where its header says.
void checkBmp(ByteStream& in, qint64 fileSize)
{
    if (in.get() != 'B' || in.get() != 'M' || !in.skip(8)) return;
    const qint64 offset = in.littleEndian(4);
    const qint64 headerSize = in.littleEndian(4);
    qint64 width, height, bitCount, compression = 0;
    if (headerSize == 12) {
        width = in.littleEndian(2);
        height = in.littleEndian(2);
        in.skip(2);
        bitCount = in.littleEndian(2);
    } else if (headerSize >= 40) {
        width = in.littleEndian(4);
        height = in.littleEndian(4);
        in.skip(2);
        bitCount = in.littleEndian(2);
        compression = in.littleEndian(4);
    } else {
        return;
    }
    if (width < 0 || height < 0 || bitCount <= 0 || offset < 0) return;
    // Compressed data (RLE, JPEG or PNG inside) say themselves where they end.
    if (compression != 0 && compression != 3 && compression != 6) return;
    const qint64 rows = std::abs(qint64(std::int32_t(height)));
    const qint64 stride = (std::int32_t(width) * bitCount + 31) / 32 * 4;
    const qint64 start = std::max(offset, 14 + headerSize);
    if (stride > 0 && fileSize < start + stride * rows) damaged();
}

// A GIF's first picture is whole: the headers, the colour tables and the data of its first image.
void checkGif(ByteStream& in)
{
    if (in.get() != 'G' || in.get() != 'I' || in.get() != 'F' || !in.skip(3)) return;
    // The decoder draws every frame on a picture of the screen's size.
    const qint64 width = in.littleEndian(2), height = in.littleEndian(2);
    if (width * height > kMaxImportPixels) throw RejectedFile(tooLargeMessage(width, height));
    const int flags = in.get();
    if (flags < 0 || !in.skip(2)) damaged();
    if ((flags & 0x80) && !in.skip(3LL << ((flags & 7) + 1))) damaged();
    auto skipBlocks = [&in] {
        for (;;) {
            const int n = in.get();
            if (n < 0 || !in.skip(n)) damaged();
            if (n == 0) return;
        }
    };
    for (;;) {
        const int introducer = in.get();
        if (introducer == 0x21) {
            if (in.get() < 0) damaged();
            skipBlocks();
        } else if (introducer == 0x2C) {
            if (!in.skip(8)) damaged();
            const int local = in.get();
            if (local < 0) damaged();
            if ((local & 0x80) && !in.skip(3LL << ((local & 7) + 1))) damaged();
            if (in.get() < 0) damaged(); // the code size
            skipBlocks();
            return;
        } else if (introducer < 0) {
            damaged();
        } else {
            return; // a trailer or a stray byte: the decoder judges
        }
    }
}

// An animated WebP's canvas, from its extended header.
void checkWebp(ByteStream& in)
{
    QByteArray header;
    for (int i = 0; i < 30; ++i) {
        const int b = in.get();
        if (b < 0) return;
        header += char(b);
    }
    if (!header.startsWith("RIFF") || header.mid(8, 8) != "WEBPVP8X" || !(header[20] & 0x02)) return;
    auto field = [&header](int at) {
        return 1 + (qint64(std::uint8_t(header[at])) | qint64(std::uint8_t(header[at + 1])) << 8 |
                    qint64(std::uint8_t(header[at + 2])) << 16);
    };
    const qint64 width = field(24), height = field(27);
    if (width * height > kMaxImportPixels) throw RejectedFile(tooLargeMessage(width, height));
    if (width * height > kMaxAnimatedWebpPixels)
        throw RejectedFile(tooLargeMessage(width, height, kMaxAnimatedWebpPixels, QStringLiteral("an animated WebP")));
}

} // namespace

void CheckPictureData(const QByteArray& format, QIODevice& device)
{
    struct Rewind {
        QIODevice& device;
        qint64 at = device.pos();
        ~Rewind() { device.seek(at); }
    } rewind{device};
    if (!device.seek(0)) return;
    ByteStream in(device);
    if (format == "jpeg" || format == "jpg") checkJpeg(in);
    if (format == "bmp" || format == "dib") checkBmp(in, device.size());
    if (format == "gif") checkGif(in);
    if (format == "webp") checkWebp(in);
}

} // namespace rv
