// The encoders of the formats people share animations in, in libraries of their own that the
// program loads when an export first needs one, so that the window and the other commands do not
// load their codecs: animated WebP with libwebp (librotavue-webp.so), MP4 and WebM with FFmpeg's
// libraries (librotavue-video.so), so that a WebP does not pay for loading FFmpeg either. Both have
// this one entry point. Plain C data only crosses: the frames come from the caller, the bytes
// written go back to it.
#pragma once

#include <cstddef>

extern "C" {

enum RvShareFormat { RV_SHARE_WEBP = 0, RV_SHARE_MP4 = 1, RV_SHARE_WEBM = 2 };

struct RvShareJob {
    int format; // RvShareFormat
    int width;  // of a frame as written, even for a video
    int height;
    int frameCount; // of one cycle
    // WebP: when frame i starts, in milliseconds, for i = 0..frameCount (the last one: the cycle's end).
    const int* startMs;
    // Video: every frame lasts frameTime[0] / frameTime[1] seconds exactly, and the cycle is written
    // `cycles` times.
    int frameTime[2];
    int cycles;
    void* context;
    // Fills rgb (width * height * 3 bytes, rows from the top, R G B) with frame `index` of the cycle.
    void (*frame)(void* context, int index, unsigned char* rgb);
    // Told after each frame given to the encoder (done of total); returns 0 to stop the export.
    int (*progress)(void* context, int done, int total);
    // The whole file, once.
    void (*write)(void* context, const unsigned char* data, std::size_t size);
};

// 0 when written; 1 when progress stopped it; -1 on a failure, whose text is then in error.
typedef int (*RvShareEncode)(const RvShareJob* job, char* error, std::size_t errorSize);
#define RV_SHARE_ENCODE "rotavue_share_encode"
#define RV_SHARE_VERSION "rotavue_share_version"
}
