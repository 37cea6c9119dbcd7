// Animated WebP, MP4 and WebM of the spin cycle, written by the encoders' own libraries
// (librotavue-webp.so and librotavue-video.so, src/share/), each loaded the first time it is needed.
#pragma once

#include "document/document.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace rv {

enum class SharedFormat { Webp, Mp4, Webm };

// An export that takes longer shows its progress.
constexpr int kProgressAfterMs = 500;

// Told after each frame encoded (done of total); returns false to stop.
using ExportProgress = std::function<bool(int done, int total)>;

// How many whole cycles a video of at least lengthMs milliseconds holds: one at least.
int VideoCycles(const Document& doc, int lengthMs);

// The file of the cycle in format: WebP lossless and looping forever, kStepMs a step split into
// smooth sub-frames; a video VideoCycles cycles long at scale 2 or 4. Every pixel repeated scale times.
// Returns an empty array when progress stopped it. Throws PlatformError when the encoders' library
// cannot be loaded or fails.
QByteArray EncodeShared(const Document& doc, SharedFormat format, int scale, int smooth, int lengthMs,
                        const ExportProgress& progress = {});

// The encoders' library of format beside the library that holds this code (the application library,
// or a test program), loaded once; null with the loader's text in error when that fails.
void* LoadShareModule(SharedFormat format, QString& error);

} // namespace rv
