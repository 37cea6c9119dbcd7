// Making a bitmap file the document.
#pragma once

#include "document/document.h"
#include "document/feedback.h"
#include "document/spin_bitmap.h"

namespace rv {

// Reads and validates path, then replaces the document with it: picture, palette, pixel buffer,
// spin colours (from the file or the default ramp) and fresh layers, the spin area and colour
// layers decoded from the spin pixels of a spin bitmap. All or nothing: on any failure it throws
// (RejectedFile, PlatformError) and the document is exactly as it was.
// What the main window shows (view size, buttons, tool state, view) is its own business.
void LoadPicture(Document& doc, const QString& path, Feedback& feedback);
// The same from a file already read.
void AdoptBitmapFile(Document& doc, BitmapFile file, const QString& path, Feedback& feedback);
// What both do to the picture: pixels, palette, spin colours, layers and view state from file.
// The file name and the caption are the caller's; whether there is unsaved work is the editing
// session's.
void AdoptPicture(Document& doc, BitmapFile file, Feedback& feedback);

// Sets the spin area and the colour layers 0..N-1 from the pixels: white exactly where the index is
// 256 - N or more (for the layer: 256 - N + k), black everywhere else.
void DecodeSpinPixels(Document& doc, const std::uint8_t* pixels, Feedback& feedback);

// The document's 320x200 picture in colours, from its pixel buffer and palette.
void RenderInputImage(const Document& doc, LayerBitmap& out);

}  // namespace rv
