/*
 * Checks the document side of a session's state after an action, in one of two branches chosen by
 * whether a document is loaded. With a document, checkLoaded compares the colour-layer slots, the
 * indexes, the mask and frame sizes, the animation's frame count and phase, the live raster counts
 * against a rastersNow baseline, the stroke state, colour coverage and the picture on screen.
 * Without one, nothing may be left allocated. Each failed check appends a phrase ending in "; " to
 * one stream, so the result names every failure found and is empty when all hold.
 */
#include "ui/session_invariants.h"

#include "ui/session_driver.h"

#include "document/view.h"
#include "support/main_window_driver.h"

#include <QTabWidget>
#include <bit>
#include <sstream>

namespace rv::test {

// Reads the two global live counters in the struct's field order: colour rasters first, masks
// second.
RasterBaseline rastersNow() { return {RasterCounts::liveLayers(), RasterCounts::liveMasks()}; }

namespace {

bool pictureSized(const QImage& image) { return image.size() == QSize(kPictureWidth, kPictureHeight); }

// On the colouring page the colour layers lie inside the spin area and cover it: entering the page
// gives every uncoloured spin pixel colour 0, and the tools there clip what they paint.
void checkColoring(const Document& d, std::ostringstream& why)
{
    // The spin area and each colour layer are read as packed 64-bit words of one bit a pixel, so
    // both counts run a word at a time.
    const std::uint64_t* area = d.SpinAreaLayer->words();
    int outside = 0, uncovered = 0;
    for (int w = 0; w < MaskBitmap::kWordCount; ++w) {
        std::uint64_t any = 0;
        for (int k = 0; k < d.SpinColorCount; ++k) {
            const std::uint64_t layer = d.SpinColorLayers[k]->words()[w];
            // Counted per layer, so one pixel outside the area that lies in two layers counts
            // twice.
            outside += std::popcount(layer & ~area[w]);
            any |= layer;
        }
        // Area bits set in no layer: an area word 1111 with layers 0011 and 0100 gives any 0111,
        // which leaves one uncovered pixel.
        uncovered += std::popcount(area[w] & ~any);
    }
    if (outside) why << outside << " colour layer pixels outside the spin area on the colouring page; ";
    if (uncovered) why << uncovered << " spin pixels of no colour on the colouring page; ";
}

void checkLoaded(const TForm1& form1, std::ostringstream& why, bool buttonHeld, RasterBaseline baseline)
{
    const MainControls& c = MainWindowDriver::controls(form1);
    const Document& d = form1.editSession().document();
    const int n = d.SpinColorCount;
    if (n < 1 || n > kMaxSpinColors) why << "N is " << n << "; ";
    // Slot k holds a layer exactly when k < N; with N 3, slots 0 to 2 are filled and every later
    // slot is empty.
    for (int k = 0; k < kMaxSpinColors; ++k)
        if (bool(d.SpinColorLayers[k]) != (k < n)) why << "colour layer " << k << (k < n ? " missing" : " present") << " with N " << n << "; ";
    if (d.BeginIndex < 0 || d.BeginIndex >= n) why << "BeginIndex " << d.BeginIndex << " with N " << n << "; ";
    if (d.EndIndex < 0 || d.EndIndex >= n) why << "EndIndex " << d.EndIndex << " with N " << n << "; ";
    // Every later check dereferences these, so if any is absent the check stops here.
    if (!d.SpinAreaLayer || !d.PixelBuffer || d.PixelBuffer->size() != std::size_t(kPixelCount) || !d.InputImage) {
        why << "the spin area, the pixel buffer or the picture is missing; ";
        return;
    }
    // Masks hold one bit a pixel, pure black or white by construction: their size is what can go wrong.
    bool masksSized = pictureSized(d.SpinAreaLayer->image()) && pictureSized(d.TextImage.image.image());
    // The bound min(n, kMaxSpinColors) keeps the loop inside the slot array even when N itself was
    // reported out of range.
    for (int k = 0; k < std::min(n, kMaxSpinColors); ++k)
        masksSized = masksSized && d.SpinColorLayers[k] && pictureSized(d.SpinColorLayers[k]->image());
    if (!masksSized) why << "a mask is not 320x200; ";

    const SpinAnimation& a = form1.spinAnimation();
    const bool spinning = a.Spinning;
    if (spinning != form1.editSession().editsLocked()) why << "edits are locked while nothing spins, or open while it does; ";
    if (!spinning && a.SpinFrameCount != 1) why << "SpinFrameCount " << a.SpinFrameCount << " while nothing spins; ";
    if (spinning && (a.SpinFrameCount < 1 || a.SpinFrameCount > n)) why << "SpinFrameCount " << a.SpinFrameCount << " while spinning; ";
    if (a.SpinPhase < 0 || a.SpinPhase >= n || (!spinning && a.SpinPhase != 0)) why << "SpinPhase " << a.SpinPhase << "; ";
    // Frame 0 is the document's PreviewFrame. The animation's own slots are checked from 1 and
    // must be present exactly below SpinFrameCount, so a count of 4 needs frames 1 to 3 and empty
    // slots from 4 on.
    if (!d.PreviewFrame || !pictureSized(d.PreviewFrame->image())) why << "frame 0 is missing or not 320x200; ";
    for (int f = 1; f < kMaxSpinColors; ++f) {
        const bool valid = f < a.SpinFrameCount;
        if (bool(a.SpinFrames[f]) != valid) why << "frame " << f << (valid ? " missing" : " left over") << "; ";
        else if (valid && !pictureSized(a.SpinFrames[f]->image())) why << "frame " << f << " is not 320x200; ";
    }
    if (!pictureSized(d.InputImage->image())) why << "the picture is not 320x200; ";

    const RasterBaseline now = rastersNow();
    // Beyond the baseline, a document holds 1 + N masks and 1 + SpinFrameCount colour rasters;
    // with N 16 and nothing spinning, that is 17 masks and 2 colour rasters.
    if (now.masks != baseline.masks + 1 + n || now.layers != baseline.layers + 1 + a.SpinFrameCount)
        why << "rasters alive: " << now.masks - baseline.masks << " masks and " << now.layers - baseline.layers
            << " colour rasters beyond the window's, a document of N " << n << " with " << a.SpinFrameCount << " frames has "
            << 1 + n << " and " << 1 + a.SpinFrameCount << "; ";

    const bool stroke = form1.editSession().stroking();
    if (stroke && !buttonHeld) why << "a stroke goes on with no button held; ";
    // Coverage is checked only between strokes on the colouring page, and only once the masks are
    // sized and N is in range, since checkColoring reads a word of every layer up to N.
    if (!stroke && c.PageControl1->currentIndex() == 1 && masksSized && n >= 1 && n <= kMaxSpinColors)
        checkColoring(d, why);
    // A stroke or the animation may show something other than the document, so the screen is
    // compared only when neither runs. The whole picture is recomposed with the current view
    // toggles, with the last flag set only on page 0.
    if (!stroke && !spinning) {
        LayerBitmap composed;
        RedrawView(d, composed,
                   ViewOptions{c.ViewBMPB->isChecked(), c.ViewSpinB->isChecked(), c.PageControl1->currentIndex() == 0},
                   0, 0, kPictureWidth, kPictureHeight);
        if (!(composed == form1.viewRaster())) why << "the picture on screen is not the document's; ";
    }
}

}  // namespace

std::string brokenDocumentInvariant(const SessionWindows& windows, bool buttonHeld, RasterBaseline baseline)
{
    const Document& d = windows.form1.editSession().document();
    std::ostringstream why;
    if (d.loaded()) {
        checkLoaded(windows.form1, why, buttonHeld, baseline);
    } else {
        // Without a document, no layer, frame or buffer may remain, and both counters must equal
        // the baseline exactly.
        const SpinAnimation& a = windows.form1.spinAnimation();
        bool any = d.SpinAreaLayer || d.PixelBuffer || d.InputImage || d.PreviewFrame;
        for (int k = 0; k < kMaxSpinColors; ++k) any = any || d.SpinColorLayers[k] || a.SpinFrames[k];
        if (any) why << "layers without a document; ";
        const RasterBaseline now = rastersNow();
        if (now.masks != baseline.masks || now.layers != baseline.layers) why << "rasters alive without a document; ";
    }
    return why.str();
}

}  // namespace rv::test
