// The bytes of a written spin bitmap and the safe write that puts them on disk.
#include "document/errors.h"
#include "document/file_access.h"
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

void CheckReplaceable(const QString& path)
{
    checkOutputFile(path);
    const QByteArray local = localFileName(path);
    if (::access(local.constData(), F_OK) == 0 && ::access(local.constData(), W_OK) != 0) throw errorFromErrno(errno);
}

QByteArray WriteBeside(const QByteArray& local, const QByteArray& bytes)
{
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temp = local + '.' + QByteArray::number(::getpid()) + '-' + QByteArray::number(attempt);
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) throw errorFromErrno(errno);
    }
    qsizetype done = 0;
    int err = 0;
    while (err == 0 && done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (put < 0 && errno != EINTR) err = errno;
        if (put > 0) done += put;
    }
    if (err == 0 && ::fdatasync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0) return temp;
    ::unlink(temp.constData());
    throw errorFromErrno(err);
}

QByteArray SpinBitmapHeader(const KeptHeaderFields& kept, const ColorValue* palette, int spinCount)
{
    QByteArray b(kHeaderSize, '\0');
    // The layout of the file written, whatever the loaded file's was: reserved words and the upper
    // bytes of the resolution stay those of the loaded file.
    std::memcpy(b.data() + 6, kept.reserved.data(), kept.reserved.size());
    std::memcpy(b.data() + 38, kept.resolution.data(), kept.resolution.size());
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
    put32(b, 46, kept.colorsUsed == 256 ? 256 : 0);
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
    // What stands in the way is refused before anything is created: a directory of that name, a FIFO
    // or a device (renaming over them would replace them with a file), or a file that may not be
    // written (renaming over it would replace it all the same).
    CheckReplaceable(path);
    if (localFileName(path) != QFile::encodeName(path)) {
        // A name that is not UTF-8, which QSaveFile would spell otherwise: written by its bytes.
        QString failed;
        WriteFilesSafely({{path, bytes}}, failed);
        return;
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

void WriteFilesSafely(const std::vector<OutputFile>& files, QString& failedPath)
{
    // Nothing is written until every name has been found replaceable.
    for (const OutputFile& file : files) {
        failedPath = file.path;
        CheckReplaceable(file.path);
    }
    std::vector<QByteArray> written;
    try {
        for (const OutputFile& file : files) {
            failedPath = file.path;
            written.push_back(WriteBeside(localFileName(file.path), file.bytes));
        }
    } catch (const FileFailure&) {
        for (const QByteArray& temp : written)
            ::unlink(temp.constData());
        throw;
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        failedPath = files[i].path;
        if (::rename(written[i].constData(), localFileName(files[i].path).constData()) != 0) {
            const int err = errno;
            for (std::size_t rest = i; rest < files.size(); ++rest)
                ::unlink(written[rest].constData());
            throw errorFromErrno(err);
        }
    }
    failedPath.clear();
}

}  // namespace rv
