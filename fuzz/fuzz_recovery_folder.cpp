// libFuzzer target for the recovery folder as a whole: the input is a list of things to put in it
// (folders, journals, locks, links, FIFOs, modes, names that are no text), after which the window's
// start (cleanup and listing), the command line's listing, a claim and a Discard of every journal
// listed run on it. Whatever it holds, nothing outside it changes, and every listed journal is
// recovered or refused within bounds.
#include "recovery/recovery.h"

#include "fuzz_support.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using rv::fuzz::require;

// What a folder tree holds, compared before and after: each entry's name and mode, and each file's
// size, time and first megabyte (the layout's own links may have made files of gigabytes outside).
QByteArray treeDigest(const QString& folder)
{
    QCryptographicHash hash(QCryptographicHash::Md5);
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    QStringList paths;
    while (it.hasNext())
        paths << it.next();
    paths.sort();
    for (const QString& path : paths) {
        struct stat st {};
        ::lstat(QFile::encodeName(path).constData(), &st);
        hash.addData(path.toUtf8());
        hash.addData(QByteArray::number(st.st_mode));
        if (S_ISREG(st.st_mode)) {
            hash.addData(QByteArray::number(qint64(st.st_size)) + ' ' + QByteArray::number(qint64(st.st_mtim.tv_sec)) +
                         ' ' + QByteArray::number(qint64(st.st_mtim.tv_nsec)));
            QFile f(path);
            if (f.open(QIODevice::ReadOnly)) hash.addData(f.read(1 << 20));
        }
    }
    return hash.result();
}

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}
    bool more() const { return p_ < end_; }
    std::uint8_t byte() { return p_ < end_ ? *p_++ : 0; }
    QByteArray bytes(std::size_t most)
    {
        const std::size_t n = std::min<std::size_t>(byte() * 64u + byte(), most);
        const std::size_t take = std::min<std::size_t>(n, std::size_t(end_ - p_));
        QByteArray b(reinterpret_cast<const char*>(p_), qsizetype(take));
        p_ += take;
        return b;
    }

private:
    const std::uint8_t* p_;
    const std::uint8_t* end_;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    return rv::fuzz::startQuietApplication(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("recovery"));
    const QString outside = dir.filePath(QStringLiteral("outside"));
    QDir().mkpath(outside + QStringLiteral("/folder"));
    QFile keep(outside + QStringLiteral("/folder/file"));
    if (keep.open(QIODevice::WriteOnly)) keep.write("kept");
    keep.close();
    ::mkdir(QFile::encodeName(root).constData(), 0700);

    // The names a layout uses: journal folders (one not UTF-8, one with a newline) and the names
    // inside them; the links point outside, at a device, or back inside.
    static const char* const kFolders[] = {"a", "b", "caf\xe9", "two\nlines", "."};
    static const char* const kNames[] = {"journal", "journal.new", "lock", "other"};
    const QByteArray targets[] = {QFile::encodeName(outside + QStringLiteral("/folder")),
                                  QFile::encodeName(outside + QStringLiteral("/folder/file")), "/dev/zero",
                                  QFile::encodeName(root), "journal"};
    Input in(data, size);
    while (in.more()) {
        const std::uint8_t op = in.byte();
        const QByteArray folder = QFile::encodeName(root) + '/' + kFolders[in.byte() % 5];
        const QByteArray name = folder + '/' + kNames[in.byte() % 4];
        switch (op % 6) {
        case 0:
            ::mkdir(folder.constData(), 0700);
            break;
        case 1: {
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK, 0600);
            if (fd >= 0) {
                const QByteArray content = in.bytes(1 << 16);
                [[maybe_unused]] const ssize_t n = ::write(fd, content.constData(), std::size_t(content.size()));
                ::close(fd);
            }
            break;
        }
        case 2:
            ::symlink(targets[in.byte() % 5].constData(), (in.byte() % 2 ? folder : name).constData());
            break;
        case 3:
            ::mkfifo(name.constData(), 0600);
            break;
        case 4:
            ::chmod(folder.constData(), in.byte() % 2 ? 0777 : 0700);
            break;
        default:
            ::truncate(name.constData(), off_t(in.byte()) << 24);
        }
    }
    const QByteArray before = treeDigest(outside);

    const std::vector<rv::JournalInfo> listed = rv::listRecoverable(root);
    const std::vector<rv::JournalInfo> started = rv::cleanAndListRecoverable(root);
    require(started.size() <= listed.size(), "cleanup adds nothing");
    for (const rv::JournalInfo& info : started) {
        require(rv::journalIdFromPrintable(rv::printableJournalId(info.id)) == info.id, "ids survive printing");
        if (std::optional<rv::ClaimedJournal> claimed = rv::claimJournal(root, info.id)) {
            require(claimed->work.doc.PixelBuffer != nullptr, "a claimed journal has a picture");
        }
        rv::removeJournal(root, info.id);
    }
    require(treeDigest(outside) == before, "nothing outside the recovery folder changes");
    return 0;
}
