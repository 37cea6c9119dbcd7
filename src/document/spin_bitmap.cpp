#include "document/spin_bitmap.h"

#include "document/errors.h"

#include <QBuffer>
#include <QImageReader>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rv {

namespace {

constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

std::uint32_t le32(const QByteArray& b, int at)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(b.constData()) + at;
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}

std::uint8_t byteAt(const QByteArray& b, int at) { return std::uint8_t(b.at(at)); }

}  // namespace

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
    const QByteArray local = path.toLocal8Bit();
    const int fd = ::open(local.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw errorFromErrno(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        throw errorFromErrno(err);
    }
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        throw errorFromErrno(EISDIR);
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

void readHeaderBytes(BitmapFile& file, const QByteArray& bytes)
{
    const int c = byteAt(bytes, 46);
    file.paletteEntries = c == 0 ? 256 : c;
    file.paletteBytesEnd = 54 + 4 * file.paletteEntries;
    file.importantByte = byteAt(bytes, 50);
}

// A plain uncompressed bottom-up file with a 40-byte header and its pixels right after the palette:
// read by the byte rules of the format, without a general decoder.
bool isStandardFile(const QByteArray& bytes)
{
    if (bytes.size() < 54 || !bytes.startsWith("BM")) return false;
    const int c = byteAt(bytes, 46);
    const std::uint32_t paletteEnd = 54 + 4 * (c == 0 ? 256 : c);
    const std::int32_t height = std::int32_t(le32(bytes, 22));
    return le32(bytes, 14) == 40 && le32(bytes, 18) == std::uint32_t(kPictureWidth) && (height == 200 || height == 400)
        && (le32(bytes, 26) & 0xFFFF) == 1 && (le32(bytes, 26) >> 16) == 8 && le32(bytes, 30) == 0
        && le32(bytes, 46) <= 256 && le32(bytes, 10) == paletteEnd
        && qint64(bytes.size()) >= qint64(paletteEnd) + qint64(height) * kPictureWidth;
}

BitmapFile readStandardFile(const QByteArray& bytes)
{
    BitmapFile file;
    readHeaderBytes(file, bytes);
    file.sourceHeight = std::int32_t(le32(bytes, 22));
    const auto* base = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    for (int i = 0; i < file.paletteEntries; ++i) file.palette[i] = colorFromFile(base + 54 + 4 * i);
    const std::uint8_t* pix = base + file.paletteBytesEnd;
    file.pixels.resize(kPixelCount);
    for (int j = 0; j < kPictureHeight; ++j) {
        // Of a 320x400 file keep file rows 1, 3, ..., 399: picture rows 0, 2, ..., 398 from the top.
        const int fileRow = file.sourceHeight == 400 ? 2 * j + 1 : j;
        std::memcpy(file.pixels.data() + j * kPictureWidth, pix + fileRow * kPictureWidth, kPictureWidth);
    }
    return file;
}

// Anything else the platform's reader can decode: compressed, top-down, a larger header, pixels
// elsewhere. Takes the indexes and the colour table as the decoder read them.
BitmapFile readWithDecoder(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "BMP");
    reader.setAutoTransform(false);
    reader.setAllocationLimit(1);  // megabytes: 320x400 at 32 bits a pixel is half of one
    if (bytes.size() < 54 || !bytes.startsWith("BM")) throw PlatformError(kNotValidMessage);
    // A header that states another size is refused before the decoder allocates and clears an image
    // of whatever size the file claims. (A top-down file states a negative height; the allocation
    // limit bounds that one.)
    const QSize stated = reader.size();
    if (stated.isValid() && (stated.width() != kPictureWidth || (stated.height() != 200 && stated.height() != 400)))
        throw RejectedFile(kSizeMessage);
    QImage image;
    if (!reader.read(&image) || image.isNull()) throw PlatformError(kNotValidMessage);
    if (image.width() != kPictureWidth || (image.height() != 200 && image.height() != 400) || byteAt(bytes, 28) != 8)
        throw RejectedFile(kSizeMessage);
    if (image.format() != QImage::Format_Indexed8) throw PlatformError(kNotValidMessage);
    // The decoder fills pixels that a cut-short file lacks; an uncompressed file must hold them all.
    if (le32(bytes, 30) == 0 && qint64(bytes.size()) < qint64(le32(bytes, 10)) + qint64(image.height()) * kPictureWidth)
        throw PlatformError(kNotValidMessage);

    BitmapFile file;
    readHeaderBytes(file, bytes);
    file.sourceHeight = image.height();
    const QList<QRgb> table = image.colorTable();
    const int entries = std::min<int>(int(table.size()), 256);
    for (int i = 0; i < entries; ++i) file.palette[i] = qRed(table[i]) | (qGreen(table[i]) << 8) | (qBlue(table[i]) << 16);
    file.pixels.resize(kPixelCount);
    const int step = image.height() == 400 ? 2 : 1;
    for (int y = 0; y < kPictureHeight; ++y)
        std::memcpy(file.pixels.data() + (kPictureHeight - 1 - y) * kPictureWidth, image.constScanLine(y * step), kPictureWidth);
    return file;
}

}  // namespace

BitmapFile DecodeBitmapBytes(const QByteArray& bytes)
{
    return isStandardFile(bytes) ? readStandardFile(bytes) : readWithDecoder(bytes);
}

BitmapFile ReadBitmapFile(const QString& path)
{
    if (!hasBmpExtension(path)) throw RejectedFile(kExtensionMessage);
    return DecodeBitmapBytes(readWholeFile(path, kMaxFileBytes));
}

}  // namespace rv
