// Animated WebP with libwebp's animation encoder: librotavue-webp.so.
#include "share/encoding.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <memory>
#include <vector>

namespace rv::share {

namespace {

// Lossless, looping forever. Method 1: on the sample pictures method 0, libwebp's fastest, writes
// 1.4 to 1.6 times the GIF's size, method 1 under two thirds of it, for about as little time on a
// picture of few changing pixels (up to three times method 0's on one that is all spin area).
void encodeWebp(const RvShareJob& job)
{
    WebPAnimEncoderOptions options;
    WebPConfig config;
    if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&config))
        throw Failure("this libwebp is not the one the program was built with");
    options.anim_params.loop_count = 0;
    config.lossless = 1;
    config.method = 1;
    config.quality = 75;
    const std::unique_ptr<WebPAnimEncoder, decltype(&WebPAnimEncoderDelete)> encoder(
        WebPAnimEncoderNew(job.width, job.height, &options), WebPAnimEncoderDelete);
    if (!encoder) throw Failure("cannot start the WebP encoder");
    std::vector<unsigned char> rgb(std::size_t(job.width) * job.height * 3);
    for (int i = 0; i < job.frameCount; ++i) {
        job.frame(job.context, i, rgb.data());
        WebPPicture picture;
        WebPPictureInit(&picture);
        picture.use_argb = 1;
        picture.width = job.width;
        picture.height = job.height;
        const bool added = WebPPictureImportRGB(&picture, rgb.data(), job.width * 3) &&
                           WebPAnimEncoderAdd(encoder.get(), &picture, job.startMs[i], &config);
        WebPPictureFree(&picture);
        if (!added) throw Failure(std::string("WebP: ") + WebPAnimEncoderGetError(encoder.get()));
        reportProgress(job, i + 1, job.frameCount);
    }
    WebPData data;
    WebPDataInit(&data);
    if (!WebPAnimEncoderAdd(encoder.get(), nullptr, job.startMs[job.frameCount], nullptr) ||
        !WebPAnimEncoderAssemble(encoder.get(), &data))
        throw Failure(std::string("WebP: ") + WebPAnimEncoderGetError(encoder.get()));
    job.write(job.context, data.bytes, data.size);
    WebPDataClear(&data);
}

} // namespace

} // namespace rv::share

RV_SHARE_EXPORT const char rotavue_share_version[] = ROTAVUE_VERSION;

RV_SHARE_EXPORT int rotavue_share_encode(const RvShareJob* job, char* error, std::size_t errorSize)
{
    return rv::share::runEncoder(rv::share::encodeWebp, *job, error, errorSize);
}
