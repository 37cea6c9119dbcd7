// Bitmap files that the byte rules do not read (compressed, top-down, a larger header, pixels
// elsewhere) go through Qt's image decoder.
#include "document/errors.h"
#include "document/file_access.h"
#include "document/spin_bitmap.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <cstring>

namespace rv {

namespace {

// Anything else the platform's reader can decode: compressed, top-down, a larger header, pixels
// elsewhere. Takes the indexes and the colour table as the decoder read them.
BitmapFile readWithDecoder(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "BMP");
    reader.setAutoTransform(false);
    reader.setAllocationLimit(1); // megabytes: 320x400 at 32 bits a pixel is half of one
    if (bytes.size() < 54 || !bytes.startsWith("BM")) throw PlatformError(kNotValidMessage);
    // A header that states another size is refused before the decoder allocates and clears an image
    // of whatever size the file claims. (A top-down file states a negative height; the allocation
    // limit bounds that one.)
    const QSize stated = reader.size();
    if (stated.isValid() && (stated.width() != kPictureWidth || (stated.height() != 200 && stated.height() != 400)))
        throw RejectedFile(kSizeMessage);
    QImage image;
    if (!reader.read(&image) || image.isNull()) throw PlatformError(kNotValidMessage);
    if (image.width() != kPictureWidth || (image.height() != 200 && image.height() != 400) ||
        bitmap_bytes::bitCount(bytes) != 8)
        throw RejectedFile(kSizeMessage);
    if (image.format() != QImage::Format_Indexed8 || !bitmap_bytes::pixelDataIsWhole(bytes, image.height()))
        throw PlatformError(kNotValidMessage);

    BitmapFile file;
    bitmap_bytes::readHeaderBytes(file, bytes);
    file.sourceHeight = image.height();
    const QList<QRgb> table = image.colorTable();
    const int entries = std::min<int>(int(table.size()), 256);
    for (int i = 0; i < entries; ++i)
        file.palette[i] = qRed(table[i]) | (qGreen(table[i]) << 8) | (qBlue(table[i]) << 16);
    file.pixels.resize(kPixelCount);
    const int step = image.height() == 400 ? 2 : 1;
    for (int y = 0; y < kPictureHeight; ++y)
        std::memcpy(file.pixels.data() + (kPictureHeight - 1 - y) * kPictureWidth, image.constScanLine(y * step),
                    kPictureWidth);
    return file;
}

} // namespace

BitmapFile DecodeBitmapBytes(const QByteArray& bytes)
{
    if (std::optional<BitmapFile> plain = DecodePlainBitmapBytes(bytes)) return std::move(*plain);
    return readWithDecoder(bytes);
}

BitmapFile ReadBitmapFile(const QString& path)
{
    if (!hasBmpExtension(path)) throw RejectedFile(kExtensionMessage);
    return DecodeBitmapBytes(readWholeFile(path, kMaxBitmapFileBytes));
}

} // namespace rv
