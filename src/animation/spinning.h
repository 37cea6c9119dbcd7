// Palette spinning: the animation's phase, its frame cache and the frame on screen, over a document
// it only reads. The main window owns the animation and adds the controls (button, timer, progress
// bar, enabled states) around these steps; the editing session keeps edits locked while it runs.
//
// Frame p shows every pixel of colour layer i in the colour of spin slot (i + p) mod N, so from one
// phase to the next each spin colour moves one layer down, as a viewer rotating the last N palette
// entries of the saved file shows it. Frame 0 is the colouring preview and always exists; frames
// 1..N-1 are built one a tick during the first cycle and exist only while the animation runs.
// Frame 0 is the document's colouring preview (PreviewFrame).
#pragma once

#include "document/document.h"
#include "document/feedback.h"

namespace rv {

// The progress shown after layer `layer` of frame `phase` has been added, in percent.
constexpr int SpinBuildProgress(int count, int phase, int layer)
{
    return ((count * phase + layer) * 100) / (count * count);
}

// The animation of one document: whether it runs, the phase on view and frames 1..SpinFrameCount-1.
struct SpinAnimation {
    bool Spinning = false;
    int SpinPhase = 0;
    int SpinFrameCount = 1; // frame 0, the document's preview, always counts
    std::array<std::unique_ptr<LayerBitmap>, kMaxSpinColors> SpinFrames; // [0] stays empty
};

// Spinning set, phase 0. The frame cache is left as it is (frame 0 only).
void BeginSpinning(SpinAnimation& animation);

// Releases frames 1..SpinFrameCount-1 (frame 0 stays), SpinFrameCount 1, Spinning cleared, phase 0.
void EndSpinning(SpinAnimation& animation);

struct SpinStep {
    int phase = 0;               // the frame now on view
    bool built = false;          // this step built that frame
    bool framesComplete = false; // every frame of the cycle exists: the first cycle's building is over
};

// One animation step: advances SpinPhase, builds frame SpinPhase of doc if it is not cached yet
// (reporting the progress of each layer to feedback as it changes), and puts the frame on view over
// the picture. Nothing without a running animation.
SpinStep AdvanceSpin(SpinAnimation& animation, const Document& doc, LayerBitmap& view, Feedback& feedback);

// On a white view (as a new LayerBitmap is): the picture as the animation shows it at phase (0..N-1),
// frame phase built afresh, without the frame cache, and put over the picture. For a loaded document only.
void ComposeSpinView(const Document& doc, int phase, LayerBitmap& view);

} // namespace rv
