// What both encoders' libraries share: their failures, the progress that may stop them, and their
// one entry point around an encoding function.
#pragma once

#include "share/share_module.h"

#include <cstdio>
#include <stdexcept>
#include <string>

namespace rv::share {

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct Stopped {};

inline void reportProgress(const RvShareJob& job, int done, int total)
{
    if (job.progress && !job.progress(job.context, done, total)) throw Stopped{};
}

// The entry point's result (see RvShareEncode) of running encode on job.
template <typename Encode> int runEncoder(Encode encode, const RvShareJob& job, char* error, std::size_t errorSize)
{
    try {
        encode(job);
        return 0;
    } catch (const Stopped&) {
        return 1;
    } catch (const std::exception& e) {
        std::snprintf(error, errorSize, "%s", e.what());
        return -1;
    }
}

} // namespace rv::share

#define RV_SHARE_EXPORT extern "C" __attribute__((visibility("default")))
