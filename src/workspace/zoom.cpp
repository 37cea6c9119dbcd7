/*
 * Moves the zoom one entry along kZoomSteps from the entry whose percent matches exactly.
 */
#include "workspace/zoom.h"

namespace rv {

namespace {
std::optional<ZoomStep> stepAfter(int percent, int delta)
{
    for (std::size_t i = 0; i < kZoomSteps.size(); ++i) {
        // Only exact table values match, so 250 finds nothing. Going in from 800 or out from 100
        // runs off the table and also gives none.
        if (kZoomSteps[i].percent != percent) continue;
        const std::ptrdiff_t next = std::ptrdiff_t(i) + delta;
        if (next < 0 || next >= std::ptrdiff_t(kZoomSteps.size())) return std::nullopt;
        return kZoomSteps[std::size_t(next)];
    }
    return std::nullopt;
}
}  // namespace

std::optional<ZoomStep> zoomedIn(int percent) { return stepAfter(percent, 1); }
std::optional<ZoomStep> zoomedOut(int percent) { return stepAfter(percent, -1); }

QString zoomText(int percent) { return QStringLiteral("%1 %").arg(percent); }

}  // namespace rv
