#include "animation/spinning.h"

#include "animation/spin_view.h"
#include "document/color_layers.h"

#include <algorithm>

namespace rv {

void BeginSpinning(SpinAnimation& animation)
{
    animation.SpinPhase = 0;
    animation.Spinning = true;
}

void EndSpinning(SpinAnimation& animation)
{
    for (auto& frame : animation.SpinFrames)
        frame.reset();
    animation.SpinFrameCount = 1;
    animation.Spinning = false;
    animation.SpinPhase = 0;
}

namespace {

void buildFrame(SpinAnimation& animation, const Document& doc, int phase, Feedback& feedback)
{
    auto& frame = animation.SpinFrames[phase];
    frame = std::make_unique<LayerBitmap>();
    animation.SpinFrameCount = std::max(animation.SpinFrameCount, phase + 1);
    // One pass over the layer masks builds the whole frame; the bar then moves over the layers of
    // this frame as it would layer by layer, a repaint only where the percentage changes.
    BuildSpinFrame(doc, phase, *frame);
    const int n = doc.SpinColorCount;
    ProgressTracker progress(feedback);
    for (int i = 0; i < n; ++i)
        progress.set(SpinBuildProgress(n, phase, i));
}

} // namespace

SpinStep AdvanceSpin(SpinAnimation& animation, const Document& doc, LayerBitmap& view, Feedback& feedback)
{
    SpinStep step;
    if (!doc.loaded() || !animation.Spinning) return step;
    const int n = doc.SpinColorCount;
    animation.SpinPhase = animation.SpinPhase < n - 1 ? animation.SpinPhase + 1 : 0;
    const int p = animation.SpinPhase;
    if (p > animation.SpinFrameCount - 1) {
        buildFrame(animation, doc, p, feedback);
        step.built = true;
    }
    const LayerBitmap& frame = p == 0 ? *doc.PreviewFrame : *animation.SpinFrames[p];
    ComposeSpinFrame(*doc.InputImage, *doc.SpinAreaLayer, frame, view);
    step.phase = p;
    step.framesComplete = animation.SpinFrameCount == n;
    return step;
}

void ComposeSpinView(const Document& doc, int phase, LayerBitmap& view)
{
    // The frame is built in the view itself: composing goes pixel by pixel, each written after it is read.
    BuildSpinFrame(doc, phase, view);
    ComposeSpinFrame(*doc.InputImage, *doc.SpinAreaLayer, view, view);
}

} // namespace rv
