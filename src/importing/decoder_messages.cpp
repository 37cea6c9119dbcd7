#include "importing/decoder_messages.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define ROTAVUE_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ROTAVUE_SANITIZED 1
#endif
#if defined(ROTAVUE_SANITIZED)
#include <sanitizer/common_interface_defs.h>
#endif

namespace rv {

namespace {

// Where Qt's handler keeps what it is told; pictures are decoded on one thread at a time.
QStringList* g_said = nullptr;

// Enough of what the decoders print to recognise a failure; the rest is dropped.
constexpr int kMaxMessages = 64;
constexpr qsizetype kMaxPrinted = 16 * 1024;

} // namespace

DecoderMessages::DecoderMessages()
{
    g_said = &said_;
    previous_ = qInstallMessageHandler(&DecoderMessages::collect);
    std::fflush(stderr);
    sink_ = memfd_create("rotavue-decoder-messages", MFD_CLOEXEC);
    if (sink_ >= 0) savedError_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (sink_ >= 0 && savedError_ >= 0 && dup2(sink_, STDERR_FILENO) >= 0) {
#if defined(ROTAVUE_SANITIZED)
        // A sanitizer's report still reaches the real standard error.
        __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<intptr_t>(savedError_)));
#endif
        return;
    }
    // Nothing to catch the printing with: it goes where it always went.
    if (savedError_ >= 0) ::close(savedError_);
    if (sink_ >= 0) ::close(sink_);
    savedError_ = sink_ = -1;
}

DecoderMessages::~DecoderMessages()
{
    if (savedError_ >= 0) {
        std::fflush(stderr);
        dup2(savedError_, STDERR_FILENO);
        ::close(savedError_);
        ::close(sink_);
#if defined(ROTAVUE_SANITIZED)
        __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<intptr_t>(STDERR_FILENO)));
#endif
    }
    qInstallMessageHandler(previous_);
    g_said = nullptr;
}

void DecoderMessages::collect(QtMsgType, const QMessageLogContext&, const QString& text)
{
    if (g_said && g_said->size() < kMaxMessages) g_said->append(text);
}

QString DecoderMessages::printed() const
{
    if (sink_ < 0) return {};
    std::fflush(stderr);
    QByteArray bytes(kMaxPrinted, Qt::Uninitialized);
    const ssize_t n = pread(sink_, bytes.data(), std::size_t(bytes.size()), 0);
    return QString::fromLocal8Bit(bytes.constData(), n > 0 ? qsizetype(n) : 0);
}

bool DecoderMessages::mention(QLatin1StringView text) const
{
    for (const QString& s : said_)
        if (s.contains(text, Qt::CaseInsensitive)) return true;
    return printed().contains(text, Qt::CaseInsensitive);
}

} // namespace rv
