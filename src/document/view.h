// Composing the visible 320x200 picture from the document.
#pragma once

#include "document/document.h"

namespace rv {

struct ViewOptions {
    bool showPicture = true;  // ViewBMPB down: the picture, else black
    bool showSpin = true;     // ViewSpinB down: the overlay
    bool setupPage = true;    // the spin area in SpinAreaColor; else the colouring preview (frame 0)
};

// Recomposes the rectangle (x, y, width, height) of view, clipped to the picture; a rectangle with
// nothing inside the picture changes nothing. Per pixel: the picture (or black); if the overlay
// shows and the pixel is a spin pixel, SpinAreaColor on the setup page (with pending text applied to
// the spin area first) or frame 0's colour on the colouring page. On the setup page pending text is
// framed with a hatched one-pixel border in SpinAreaColor, drawn whole. Nothing without a document.
void RedrawView(const Document& doc, LayerBitmap& view, const ViewOptions& options, int x, int y, int width, int height);

}  // namespace rv
