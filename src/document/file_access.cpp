#include "document/file_access.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace rv {

namespace {

constexpr char16_t kFirstEscape = 0xDC80; // stands for the byte 0x80; 0xDCFF for 0xFF

// The length of the well-formed UTF-8 sequence at p (end excluded), 0 when there is none.
int utf8SequenceLength(const unsigned char* p, const unsigned char* end)
{
    const unsigned char lead = p[0];
    if (lead < 0x80) return 1;
    int length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;  // no overlong forms
        if (lead == 0xED) high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F; // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (end - p < length || p[1] < low || p[1] > high) return 0;
    for (int k = 2; k < length; ++k)
        if ((p[k] & 0xC0) != 0x80) return 0;
    return length;
}

bool isEscape(char16_t unit)
{
    return unit >= kFirstEscape && unit <= kFirstEscape + 0x7F;
}

} // namespace

QByteArray localFileName(const QString& path)
{
    QByteArray bytes;
    qsizetype start = 0; // of the run of ordinary text not yet converted
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t unit = path.at(i).unicode();
        // An escape is a lone low surrogate: after a high one it is half of a real character.
        if (!isEscape(unit) || (i > 0 && path.at(i - 1).isHighSurrogate())) continue;
        bytes += QStringView(path).mid(start, i - start).toUtf8();
        bytes += char(unit - kFirstEscape + 0x80);
        start = i + 1;
    }
    return bytes + QStringView(path).mid(start).toUtf8();
}

QString fileNameFromLocal(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto* end = p + bytes.size();
    QString name;
    const auto* run = p; // the start of the well-formed text not yet converted
    while (p < end) {
        if (const int length = utf8SequenceLength(p, end); length > 0) {
            p += length;
            continue;
        }
        name += QString::fromUtf8(reinterpret_cast<const char*>(run), p - run);
        name += QChar(char16_t(kFirstEscape + *p - 0x80));
        run = ++p;
    }
    return name + QString::fromUtf8(reinterpret_cast<const char*>(run), end - run);
}

int openInputFile(const QString& path, LastLink link)
{
    // Without O_NONBLOCK opening a FIFO waits for a writer, and a terminal or modem line for a carrier.
    const int fd = ::open(localFileName(path).constData(),
                          O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (link == LastLink::Refuse ? O_NOFOLLOW : 0));
    if (fd < 0)
        throw errno == ELOOP && link == LastLink::Refuse ? PlatformError(kNotRegularFileMessage)
                                                         : errorFromErrno(errno);
    struct stat st {};
    std::optional<PlatformError> refusal;
    if (::fstat(fd, &st) != 0)
        refusal = errorFromErrno(errno);
    else if (S_ISDIR(st.st_mode))
        refusal = PlatformError(kIsFolderMessage, EISDIR);
    else if (!S_ISREG(st.st_mode))
        refusal = PlatformError(kNotRegularFileMessage);
    else if (const int flags = ::fcntl(fd, F_GETFL); flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        refusal = errorFromErrno(errno);
    if (!refusal) return fd;
    ::close(fd);
    throw *refusal;
}

void openInputFile(QFile& file, const QString& path)
{
    const int fd = openInputFile(path);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw errorFromErrno(EIO);
    }
}

bool isSameFile(const QString& a, const QString& b)
{
    struct stat sa {
    }, sb{};
    return ::stat(localFileName(a).constData(), &sa) == 0 && ::stat(localFileName(b).constData(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

void checkOutputFile(const QString& path, const QStringList& inputs)
{
    struct stat st {};
    if (::stat(localFileName(path).constData(), &st) != 0) {
        // Missing is fine; a name that cannot be looked up at all fails when it is written.
        return;
    }
    if (S_ISDIR(st.st_mode)) throw errorFromErrno(EISDIR);
    if (!S_ISREG(st.st_mode)) throw PlatformError(kNotRegularFileMessage);
    for (const QString& input : inputs)
        if (isSameFile(path, input)) throw RejectedFile(kOutputIsInputMessage);
}

std::string programFolder()
{
    std::string path(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || std::size_t(length) >= path.size()) return {};
    path.resize(std::size_t(length));
    return path.substr(0, path.rfind('/'));
}

} // namespace rv
