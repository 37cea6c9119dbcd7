// The text tool: a line of text rendered in pure black and white, placed on the picture while it
// is pending, then merged into the spin area (text started with the left button) or cut out of it
// (right button).
#pragma once

#include "document/document.h"

#include <QFont>
#include <QPoint>
#include <QString>

namespace rv {

// The picture's hint while a text is pending, and the Text tool's own hint; the tool table's
// picture hints give these for the Text tool too.
inline const QString kTextPlacementHint = QStringLiteral("|Click on image to set text position.");
inline const QString kTextToolHint = QStringLiteral("|Left click to write text with spin color or right click for clear color.");

// The font a text starts in: 11-pixel "MS Sans Serif", or the sans-serif face at 11 pixels where
// that is not installed.
QFont defaultTextFont();

// White glyphs on black with the text's top-left corner at (0, 0), without anti-aliasing; what
// falls beyond the raster is cut off. The extent is the text's advance width (0 for no text) and
// the font's height, at most 320 by 200.
void RenderText(TextRaster& raster, const QString& text, const QFont& font);

// A text becomes pending at the picture's top-left corner, without glyphs yet (RenderText of no
// text in defaultTextFont); it joins the spin area when inSpinColor (the left button started it),
// else it is cut out of it.
void StartText(Document& doc, bool inSpinColor);

// The pending text dropped at a pixel of the picture: its top-left corner, and the pointer, go there.
void PlaceText(Document& doc, QPoint at);

// Ends the pending text: its glyph pixels at (TextX, TextY) join the spin area, or leave it for a
// text started with the right button; every other pixel keeps its state.
void CommitText(Document& doc);

// Ends the pending text without a trace; the raster keeps its content, the extent becomes 0 by 0.
void CancelText(Document& doc);

}  // namespace rv
