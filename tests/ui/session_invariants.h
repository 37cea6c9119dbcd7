// What must hold of the main window and its document after every action of a session.
#pragma once

#include <string>

namespace rv::test {

struct SessionWindows;

// The rasters alive without a document (the window's own, and whatever else the process holds).
struct RasterBaseline {
    int layers;
    int masks;
};
RasterBaseline rastersNow();

// The first broken invariant of the document, described; empty when all hold:
//  - with a document: N colour layers, 1 <= N <= 32, exactly slots 0..N-1 holding one;
//    BeginIndex and EndIndex within 0..N-1; every mask and frame of the picture's size; one
//    frame while nothing spins, at most N while it does; exactly one document's rasters alive;
//  - without one: no layers, no frames, no pixel buffer, no rasters beyond the baseline;
//  - a stroke is in progress only while a button is held on the picture;
//  - between strokes and while nothing spins, the picture on screen is the composition of the
//    document (no change went unshown).
std::string brokenDocumentInvariant(const SessionWindows& windows, bool buttonHeld, RasterBaseline baseline);

// The first broken invariant of the window around the document: the caption, the mode fields
// against the page, the tool button and the size list, the zoom against the picture's size, the
// enabled commands, the palette strip, the cursor and the progress bar, the timers, and the
// dialogs (a pending text has its Text input window open and only a pending text has; no modal
// dialog is left open).
std::string brokenWindowInvariant(const SessionWindows& windows);

}  // namespace rv::test
