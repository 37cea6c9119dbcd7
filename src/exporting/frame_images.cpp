#include "exporting/frame_images.h"

#include "animation/spinning.h"
#include "document/errors.h"
#include "document/file_access.h"
#include "exporting/smooth_frames.h"

#include <QBuffer>
#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace rv {

QString SpinFrameFileName(int frame, int count)
{
    return QStringLiteral("frame-%1.png").arg(frame, count > 100 ? 3 : 2, 10, QLatin1Char('0'));
}

QByteArray SpinFramePng(const Document& doc, int frame, int scale, int smooth)
{
    LayerBitmap view;
    ComposeSmoothFrame(doc, frame, smooth, view);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QImage image = view.image().convertToFormat(QImage::Format_RGB888);
    (scale == 1 ? image : image.scaled(image.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation))
        .save(&buffer, "PNG");
    return bytes;
}

namespace {

// What ReplaceFrameFiles has done so far, undone in reverse unless committed.
class FrameReplacement {
public:
    explicit FrameReplacement(const FileStepFault& fault) : fault_(fault) {}
    FrameReplacement(const FrameReplacement&) = delete;
    FrameReplacement& operator=(const FrameReplacement&) = delete;

    ~FrameReplacement()
    {
        if (committed_) {
            for (const auto& [name, aside] : moved_)
                ::unlink(aside.constData());
        } else {
            for (const QByteArray& name : placed_)
                ::unlink(name.constData());
            for (const QByteArray& temp : written_)
                ::unlink(temp.constData());
            for (const auto& [name, aside] : moved_)
                ::rename(aside.constData(), name.constData());
        }
        if (!asideFolder_.isEmpty()) ::rmdir(asideFolder_.constData());
    }

    // Runs call, one step on the file system (false when it failed, with errno set), unless the fault
    // makes it fail first; throws the error either way.
    void step(const std::function<bool()>& call)
    {
        if (fault_)
            if (const int err = fault_()) throw errorFromErrno(err);
        if (!call()) throw errorFromErrno(errno);
    }

    void write(const OutputFile& frame)
    {
        step([&] {
            written_.push_back(WriteBeside(localFileName(frame.path), frame.bytes));
            return true;
        });
    }

    void makeAsideFolder(const QByteArray& folder)
    {
        QByteArray name = folder + "/.frames-replaced-XXXXXX";
        step([&] { return ::mkdtemp(name.data()) != nullptr; });
        asideFolder_ = name;
    }

    // Moves name into the aside folder when it is a regular file, or (orLink) a symbolic link, which
    // goes itself, wherever it leads.
    void moveAside(const QByteArray& name, bool orLink)
    {
        struct stat st {};
        if (::lstat(name.constData(), &st) != 0 || !(S_ISREG(st.st_mode) || (orLink && S_ISLNK(st.st_mode)))) return;
        const QByteArray aside = asideFolder_ + '/' + name.mid(name.lastIndexOf('/') + 1);
        step([&] { return ::rename(name.constData(), aside.constData()) == 0; });
        moved_.emplace_back(name, aside);
    }

    // Renames the ith frame written into its place.
    void place(std::size_t i, const QByteArray& name)
    {
        step([&] { return ::rename(written_[i].constData(), name.constData()) == 0; });
        placed_.push_back(name);
    }

    void commit()
    {
        committed_ = true;
        written_.clear();
    }

private:
    const FileStepFault& fault_;
    std::vector<QByteArray> written_;                      // new frames beside their names
    QByteArray asideFolder_;                               // where the old frames wait
    std::vector<std::pair<QByteArray, QByteArray>> moved_; // old frames: name, name aside
    std::vector<QByteArray> placed_;                       // new frames renamed into place
    bool committed_ = false;
};

} // namespace

void ReplaceFrameFiles(const QString& folder, const std::vector<OutputFile>& frames, const QStringList& replaced,
                       QString& failedPath, const FileStepFault& fault)
{
    // Nothing is written until every name has been found replaceable.
    for (const OutputFile& frame : frames) {
        failedPath = frame.path;
        CheckReplaceable(frame.path);
    }
    FrameReplacement replacement(fault);
    for (const OutputFile& frame : frames) {
        failedPath = frame.path;
        replacement.write(frame);
    }
    failedPath = folder;
    replacement.makeAsideFolder(localFileName(folder));
    // Whatever a new frame's name holds (a link there was found to lead to a regular file), then the
    // regular files of the earlier sequence.
    for (const OutputFile& frame : frames) {
        failedPath = frame.path;
        replacement.moveAside(localFileName(frame.path), true);
    }
    for (const QString& name : replaced) {
        failedPath = name;
        replacement.moveAside(localFileName(name), false);
    }
    for (std::size_t i = 0; i < frames.size(); ++i) {
        failedPath = frames[i].path;
        replacement.place(i, localFileName(frames[i].path));
    }
    failedPath.clear();
    replacement.commit();
}

} // namespace rv
