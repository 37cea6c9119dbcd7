#include "animation/spinning.h"

#include "animation/spin_view.h"
#include "document/color_layers.h"

#include <algorithm>

namespace rv {

void BeginSpinning(Document& doc)
{
    doc.SpinPhase = 0;
    doc.Spinning = true;
}

void EndSpinning(Document& doc)
{
    for (int f = 1; f < kMaxSpinColors; ++f)
        doc.SpinFrames[f].reset();
    doc.SpinFrameCount = 1;
    doc.Spinning = false;
    doc.SpinPhase = 0;
}

namespace {

void buildFrame(Document& doc, int phase, Feedback& feedback)
{
    auto& frame = doc.SpinFrames[phase];
    frame = std::make_unique<LayerBitmap>();
    doc.SpinFrameCount = std::max(doc.SpinFrameCount, phase + 1);
    // One pass over the layer masks builds the whole frame; the bar then moves over the layers of
    // this frame as it would layer by layer, a repaint only where the percentage changes.
    BuildSpinFrame(doc, phase, *frame);
    const int n = doc.SpinColorCount;
    ProgressTracker progress(feedback);
    for (int i = 0; i < n; ++i)
        progress.set(SpinBuildProgress(n, phase, i));
}

} // namespace

SpinStep AdvanceSpin(Document& doc, LayerBitmap& view, Feedback& feedback)
{
    SpinStep step;
    if (!doc.loaded() || !doc.Spinning) return step;
    const int n = doc.SpinColorCount;
    doc.SpinPhase = doc.SpinPhase < n - 1 ? doc.SpinPhase + 1 : 0;
    const int p = doc.SpinPhase;
    if (p > doc.SpinFrameCount - 1) {
        buildFrame(doc, p, feedback);
        step.built = true;
    }
    ComposeSpinFrame(*doc.InputImage, *doc.SpinAreaLayer, *doc.SpinFrames[p], view);
    step.phase = p;
    step.framesComplete = doc.SpinFrameCount == n;
    return step;
}

void ComposeSpinView(const Document& doc, int phase, LayerBitmap& view)
{
    // The frame is built in the view itself: composing goes pixel by pixel, each written after it is read.
    BuildSpinFrame(doc, phase, view);
    ComposeSpinFrame(*doc.InputImage, *doc.SpinAreaLayer, view, view);
}

} // namespace rv
