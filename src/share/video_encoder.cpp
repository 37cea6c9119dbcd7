// MP4 (H.264) and WebM (VP9) with FFmpeg's libraries: librotavue-video.so.
#include "share/encoding.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <cstring>
#include <vector>

namespace rv::share {

namespace {

std::string avError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

void check(int code, const char* what)
{
    if (code < 0) throw Failure(std::string(what) + ": " + avError(code));
}

// The file in memory, seekable as the MP4 muxer needs to go back to its header.
struct MemoryFile {
    std::vector<unsigned char> bytes;
    std::size_t at = 0;

    static int write(void* opaque, uint8_t* data, int size)
    {
        auto* file = static_cast<MemoryFile*>(opaque);
        if (file->bytes.size() < file->at + std::size_t(size)) file->bytes.resize(file->at + std::size_t(size));
        std::memcpy(file->bytes.data() + file->at, data, std::size_t(size));
        file->at += std::size_t(size);
        return size;
    }
    static int64_t seek(void* opaque, int64_t offset, int whence)
    {
        auto* file = static_cast<MemoryFile*>(opaque);
        const auto size = int64_t(file->bytes.size());
        int64_t to = 0;
        switch (whence & ~AVSEEK_FORCE) {
        case AVSEEK_SIZE:
            return size;
        case SEEK_SET:
            to = offset;
            break;
        case SEEK_CUR:
            to = int64_t(file->at) + offset;
            break;
        case SEEK_END:
            to = size + offset;
            break;
        default:
            return AVERROR(EINVAL);
        }
        if (to < 0) return AVERROR(EINVAL);
        file->at = std::size_t(to);
        return to;
    }
};

struct Video {
    AVFormatContext* format = nullptr;
    AVIOContext* io = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    ~Video()
    {
        av_packet_free(&packet);
        av_frame_free(&frame);
        sws_freeContext(scaler);
        avcodec_free_context(&codec);
        if (io) av_freep(&io->buffer);
        avio_context_free(&io);
        avformat_free_context(format);
    }
};

// Sends frame (null: the end) and writes the packets the encoder has ready.
void encodeFrame(Video& video, AVStream* stream, const AVFrame* frame)
{
    check(avcodec_send_frame(video.codec, frame), "encoding");
    for (;;) {
        const int received = avcodec_receive_packet(video.codec, video.packet);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return;
        check(received, "encoding");
        video.packet->duration = 1;
        av_packet_rescale_ts(video.packet, video.codec->time_base, stream->time_base);
        video.packet->stream_index = stream->index;
        check(av_interleaved_write_frame(video.format, video.packet), "writing");
    }
}

// H.264 at CRF 18 in MP4, VP9 at CRF 20 in WebM, yuv420p, the colours in BT.601's limited range; the
// encoders' other settings are FFmpeg's defaults, as the ffmpeg program has them.
void encodeVideo(const RvShareJob& job)
{
    const bool mp4 = job.format == RV_SHARE_MP4;
    Video video;
    MemoryFile file;
    check(avformat_alloc_output_context2(&video.format, nullptr, mp4 ? "mp4" : "webm", nullptr), "the container");
    const AVCodec* codec = avcodec_find_encoder_by_name(mp4 ? "libx264" : "libvpx-vp9");
    if (!codec) throw Failure(mp4 ? "FFmpeg has no H.264 encoder (libx264)" : "FFmpeg has no VP9 encoder (libvpx)");
    AVStream* stream = avformat_new_stream(video.format, nullptr);
    video.codec = avcodec_alloc_context3(codec);
    if (!stream || !video.codec) throw Failure("out of memory");
    AVCodecContext& c = *video.codec;
    c.width = job.width;
    c.height = job.height;
    c.pix_fmt = AV_PIX_FMT_YUV420P;
    c.time_base = AVRational{job.frameTime[0], job.frameTime[1]};
    c.framerate = AVRational{job.frameTime[1], job.frameTime[0]};
    c.sample_aspect_ratio = AVRational{1, 1};
    c.color_range = AVCOL_RANGE_MPEG;
    c.colorspace = AVCOL_SPC_SMPTE170M;
    c.color_primaries = AVCOL_PRI_SMPTE170M;
    c.color_trc = AVCOL_TRC_SMPTE170M;
    c.thread_count = 0;
    c.bit_rate = 0;
    if (video.format->oformat->flags & AVFMT_GLOBALHEADER) c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "crf", mp4 ? "18" : "20", 0);
    // VP9 on the threads of rows too, not only of tile columns, of which a 1280-wide frame has few.
    if (!mp4) av_dict_set(&options, "row-mt", "1", 0);
    const int opened = avcodec_open2(&c, codec, &options);
    av_dict_free(&options);
    check(opened, "the encoder");
    check(avcodec_parameters_from_context(stream->codecpar, &c), "the stream");
    stream->time_base = c.time_base;
    stream->avg_frame_rate = c.framerate;

    constexpr int kBufferSize = 1 << 16;
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
    if (!buffer) throw Failure("out of memory");
    video.io = avio_alloc_context(buffer, kBufferSize, 1, &file, nullptr, MemoryFile::write, MemoryFile::seek);
    if (!video.io) {
        av_free(buffer);
        throw Failure("out of memory");
    }
    video.format->pb = video.io;
    video.format->flags |= AVFMT_FLAG_CUSTOM_IO;
    check(avformat_write_header(video.format, nullptr), "the header");

    // Each colour sample the average of its 2x2 pixels, which at an even scale lie in one pixel of the
    // picture: its colour exactly, where a wider filter would blend in the neighbours' (4 to 7 dB lost).
    video.scaler = sws_getContext(job.width, job.height, AV_PIX_FMT_RGB24, job.width, job.height, AV_PIX_FMT_YUV420P,
                                  SWS_AREA | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    video.frame = av_frame_alloc();
    video.packet = av_packet_alloc();
    if (!video.scaler || !video.frame || !video.packet) throw Failure("out of memory");
    video.frame->format = c.pix_fmt;
    video.frame->width = c.width;
    video.frame->height = c.height;
    video.frame->color_range = c.color_range;
    video.frame->colorspace = c.colorspace;
    check(av_frame_get_buffer(video.frame, 0), "a frame");

    std::vector<unsigned char> rgb(std::size_t(job.width) * job.height * 3);
    const int total = job.frameCount * job.cycles;
    for (int i = 0; i < total; ++i) {
        job.frame(job.context, i % job.frameCount, rgb.data());
        check(av_frame_make_writable(video.frame), "a frame");
        const uint8_t* source[1] = {rgb.data()};
        const int sourceStride[1] = {job.width * 3};
        sws_scale(video.scaler, source, sourceStride, 0, job.height, video.frame->data, video.frame->linesize);
        video.frame->pts = i;
        encodeFrame(video, stream, video.frame);
        reportProgress(job, i + 1, total);
    }
    encodeFrame(video, stream, nullptr);
    check(av_write_trailer(video.format), "the end of the file");
    avio_flush(video.io);
    job.write(job.context, file.bytes.data(), file.bytes.size());
}

} // namespace

} // namespace rv::share

RV_SHARE_EXPORT const char rotavue_share_version[] = ROTAVUE_VERSION;

RV_SHARE_EXPORT int rotavue_share_encode(const RvShareJob* job, char* error, std::size_t errorSize)
{
    // Failures come back as the error's text; the libraries' own messages would go to standard error.
    av_log_set_level(AV_LOG_QUIET);
    return rv::share::runEncoder(rv::share::encodeVideo, *job, error, errorSize);
}
