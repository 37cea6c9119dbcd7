// The bytes of a written spin bitmap and the safe write that puts them on disk.
#include "document/errors.h"
#include "document/saving.h"
#include "document/spin_bitmap.h"

#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rv {

namespace {

void put32(QByteArray& b, int at, std::uint32_t v)
{
    for (int k = 0; k < 4; ++k) b[at + k] = char((v >> (8 * k)) & 0xFF);
}

std::uint32_t get32(const QByteArray& b, int at)
{
    std::uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = (v << 8) | std::uint8_t(b[at + k]);
    return v;
}

// The platform's text for a failed QSaveFile step: errno when the step left one, else the kind of
// error the device reports.
PlatformError writeFailure(const QFileDevice& file, int err)
{
    if (err != 0) return errorFromErrno(err);
    switch (file.error()) {
    case QFileDevice::ResourceError: return errorFromErrno(ENOSPC);
    case QFileDevice::OpenError:
    case QFileDevice::PermissionsError: return errorFromErrno(EACCES);
    default: return errorFromErrno(EIO);
    }
}

}  // namespace

QByteArray ReadTemplateHeader(const QString& path)
{
    const QByteArray local = QFile::encodeName(path);
    const int fd = ::open(local.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw errorFromErrno(errno);
    QByteArray header(kTemplateFieldsSize, '\0');
    qsizetype used = 0;
    while (used < header.size()) {
        const ssize_t got = ::read(fd, header.data() + used, size_t(header.size() - used));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int err = errno;
            ::close(fd);
            throw errorFromErrno(err);
        }
        if (got == 0) break;
        used += got;
    }
    ::close(fd);
    if (used < header.size()) throw PlatformError(QStringLiteral("Read beyond end of file"));
    return header;
}

QByteArray SpinBitmapHeader(const QByteArray& templateHeader, const ColorValue* palette, int spinCount)
{
    QByteArray b(kHeaderSize, '\0');
    std::memcpy(b.data(), templateHeader.constData(), kTemplateFieldsSize);
    // The layout of the file written, whatever the template's was: reserved words and the upper
    // bytes of the resolution stay the template's.
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, kWrittenFileSize);
    put32(b, 10, kHeaderSize);
    put32(b, 14, 40);
    put32(b, 18, kPictureWidth);
    put32(b, 22, 400);
    put32(b, 26, 1 | (8 << 16));  // planes, bits per pixel
    put32(b, 30, 0);              // uncompressed
    put32(b, 34, kWrittenFileSize - kHeaderSize);
    b[38] = char(206);
    b[42] = char(196);
    const std::uint32_t used = get32(templateHeader, 46);
    put32(b, 46, used == 256 ? 256 : 0);
    put32(b, 50, std::uint32_t(256 - spinCount));
    for (int i = 0; i < 256; ++i) colorToFile(palette[i], reinterpret_cast<std::uint8_t*>(b.data()) + 54 + 4 * i);
    return b;
}

QByteArray SpinBitmapBytes(const QByteArray& header, const std::uint8_t* pixels)
{
    QByteArray bytes(kWrittenFileSize, Qt::Uninitialized);
    char* out = bytes.data();
    std::memcpy(out, header.constData(), kHeaderSize);
    out += kHeaderSize;
    for (int j = 0; j < kPictureHeight; ++j, out += 2 * kPictureWidth) {
        std::memcpy(out, pixels + j * kPictureWidth, kPictureWidth);
        std::memcpy(out + kPictureWidth, pixels + j * kPictureWidth, kPictureWidth);
    }
    return bytes;
}

void WriteFileSafely(const QString& path, const QByteArray& bytes)
{
    // What stands in the way is refused before anything is created: a directory of that name, or a
    // file that may not be written (renaming over it would replace it all the same).
    const QByteArray local = QFile::encodeName(path);
    struct stat st {};
    if (::stat(local.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) throw errorFromErrno(EISDIR);
        if (::access(local.constData(), W_OK) != 0) throw errorFromErrno(errno);
    }
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) throw writeFailure(file, errno);
    errno = 0;
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const int err = errno;
        file.cancelWriting();
        throw writeFailure(file, err != 0 ? err : ENOSPC);
    }
    // Errors that only show when the data reach the disk; commit() would pass over them.
    if (::fdatasync(file.handle()) != 0) {
        const int err = errno;
        file.cancelWriting();
        throw errorFromErrno(err);
    }
    errno = 0;
    if (!file.commit()) throw writeFailure(file, errno);
}

}  // namespace rv
