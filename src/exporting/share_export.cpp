/*
 * Loads the WebP or video encoders' library at most once and hands it the spin cycle through a C
 * interface. EncodeShared fills an RvShareJob with the size, frame start times and cycle count.
 * The library then pulls each frame's RGB pixels, reports progress and hands back the file through
 * callbacks, which reach the document through a Job passed as context. The result code separates
 * success, a stop by the progress callback (an empty result) and a failure (PlatformError with the
 * library's text).
 */
#include "exporting/share_export.h"

#include "document/errors.h"
#include "document/file_access.h"
#include "exporting/smooth_frames.h"
#include "share/share_module.h"

#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace rv {

namespace {

// The folder of the shared object (or program) that holds this code, symbolic links followed.
std::string ownFolder()
{
    // The address of VideoCycles lies in this code, so dladdr names the object that holds it. A
    // failed lookup or a relative name falls back to programFolder.
    Dl_info info{};
    // For the program itself the dynamic loader gives the name it was started by, maybe relative.
    if (!::dladdr(reinterpret_cast<void*>(&VideoCycles), &info) || !info.dli_fname || info.dli_fname[0] != '/')
        return programFolder();
    std::string path = info.dli_fname;
    std::vector<char> resolved(PATH_MAX + 1);
    // Resolving links gives the real folder; if realpath fails, the name is kept as given.
    if (::realpath(path.c_str(), resolved.data())) path = resolved.data();
    return path.substr(0, path.rfind('/'));
}

// Holds everything the callbacks need, reached through the job's context pointer; bytes receives
// the encoded file.
struct Job {
    const Document* doc;
    int smooth;
    int scale;
    const ExportProgress* progress;
    QByteArray bytes;
};

} // namespace

void* LoadShareModule(SharedFormat format, QString& error)
{
    struct Module {
        std::once_flag once;
        void* handle = nullptr;
        QString failure;
    };
    // There is one module for WebP and one shared by MP4 and WebM, since both of those come from
    // the video library.
    static Module webp, video;
    Module& module = format == SharedFormat::Webp ? webp : video;
    // call_once loads each library at most once, even across threads. A failure is kept too, so
    // later calls get the same error without trying again.
    std::call_once(module.once, [&module, format] {
        const std::string folder = ownFolder();
        const std::string path =
            folder + "/" + (format == SharedFormat::Webp ? ROTAVUE_WEBP_LIBRARY : ROTAVUE_VIDEO_LIBRARY);
        if (folder.empty() || ::access(path.c_str(), F_OK) != 0) {
            module.failure = QStringLiteral("The encoders' library %1 is missing").arg(QString::fromStdString(path));
            return;
        }
        // RTLD_NOW resolves every symbol at load, so a library with unresolved symbols fails here
        // rather than in the middle of an export.
        void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            module.failure = QString::fromLocal8Bit(::dlerror());
            return;
        }
        const auto* version = static_cast<const char*>(::dlsym(handle, RV_SHARE_VERSION));
        // The library's version string must equal this program's, and the library must export the
        // encode entry.
        if (!version || std::strcmp(version, ROTAVUE_VERSION) != 0 || !::dlsym(handle, RV_SHARE_ENCODE)) {
            module.failure = QStringLiteral("%1 is not an encoders' library of rotavue %2")
                                 .arg(QString::fromStdString(path), QStringLiteral(ROTAVUE_VERSION));
            return;
        }
        module.handle = handle;
    });
    error = module.failure;
    return module.handle;
}

int VideoCycles(const Document& doc, int lengthMs)
{
    const int cycleMs = doc.spinCount() * kStepMs;
    // This rounds up. Example: 16 spin colours at 120 ms make a 1920 ms cycle, and 6000 ms needs
    // (6000 + 1919) / 1920 = 4 cycles, which is 7680 ms.
    return std::max(1, (lengthMs + cycleMs - 1) / cycleMs);
}

QByteArray EncodeShared(const Document& doc, SharedFormat format, int scale, int smooth, int lengthMs,
                        const ExportProgress& progress)
{
    QString error;
    void* module = LoadShareModule(format, error);
    if (!module) throw PlatformError(error);
    const auto encode = reinterpret_cast<RvShareEncode>(::dlsym(module, RV_SHARE_ENCODE));

    const int frames = SmoothFrameCount(doc, smooth);
    // One more start than there are frames, so the end of the last frame is known as well.
    std::vector<int> startMs(std::size_t(frames) + 1);
    for (int i = 0; i <= frames; ++i)
        startMs[std::size_t(i)] = SubframeStart(i, smooth, kStepMs);
    Job job{&doc, smooth, scale, &progress, {}};
    RvShareJob shared{};
    shared.format = format == SharedFormat::Webp  ? RV_SHARE_WEBP
                    : format == SharedFormat::Mp4 ? RV_SHARE_MP4
                                                  : RV_SHARE_WEBM;
    shared.width = kPictureWidth * scale;
    shared.height = kPictureHeight * scale;
    shared.frameCount = frames;
    shared.startMs = startMs.data();
    // kStepMs / smooth milliseconds: 3 / (25 * smooth) seconds.
    shared.frameTime[0] = kStepMs / 40;
    shared.frameTime[1] = 1000 / 40 * smooth;
    // WebP holds the single cycle and loops it, while a video repeats the cycle until it reaches
    // lengthMs.
    shared.cycles = format == SharedFormat::Webp ? 1 : VideoCycles(doc, lengthMs);
    shared.context = &job;
    // The callbacks capture nothing, so they convert to plain function pointers; they reach the
    // document only through context.
    shared.frame = [](void* context, int index, unsigned char* rgb) {
        const Job& j = *static_cast<Job*>(context);
        SmoothFrameRgb(*j.doc, index, j.smooth, j.scale, rgb);
    };
    shared.progress = [](void* context, int done, int total) {
        const Job& j = *static_cast<Job*>(context);
        // With no progress function set, the encoder always continues.
        return !*j.progress || (*j.progress)(done, total) ? 1 : 0;
    };
    shared.write = [](void* context, const unsigned char* data, std::size_t size) {
        // Each call replaces what an earlier one gave, so only the last write is kept.
        static_cast<Job*>(context)->bytes = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
    };
    // Zeroed, so an encoder that writes no message leaves an empty error text.
    char text[512] = {};
    const int result = encode(&shared, text, sizeof text);
    if (result < 0) throw PlatformError(QString::fromUtf8(text));
    if (result > 0) return {};
    return job.bytes;
}

} // namespace rv
