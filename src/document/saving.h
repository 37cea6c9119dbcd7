// Writing the document as a spin bitmap: 320x400, 8 bits a pixel, the last N palette entries the
// spin colours, the spin pixels indexing them and every other pixel one of entries 0..255-N.
#pragma once

#include "document/document.h"
#include "document/feedback.h"

#include <QByteArray>
#include <QString>

namespace rv {

// Writes the document to targetPath, its header fields taken from the file templatePath (the
// document's own file; empty for a picture that has none, whose header then holds 0 wherever the
// layout does not fix a value). The picture is prepared first: every spin pixel no other colour layer holds
// gets spin colour 0, ordinary pixels move off the top N palette entries, the spin colours take
// those entries and the spin pixels index them. The file is written beside the target and renamed
// over it only when whole.
// All or nothing: on any failure it throws PlatformError (the platform's text), the existing target
// is untouched and so is the document. On success the document holds what was written, FileName is
// targetPath, ImportedFrom is empty and PictureChanged is false.
void SavePicture(Document& doc, const QString& templatePath, const QString& targetPath, Feedback& feedback);

// Every ordinary pixel (black in the spin area) whose index is 256 - N or more moves to the palette
// entry below 256 - N with the smallest (|dr| + |dg| + |db|) div 3, the lowest index on a tie; then
// entries 256 - N .. 255 become spin colours 0 .. N-1. Changes PixelBuffer and the picture's palette.
void RearrangePalette(Document& doc, Feedback& feedback);

// Gives every spin pixel of pixels (64000 indexes, PixelBuffer order) the index 256 - N + k, k the
// lowest colour layer white there (0 when none is).
void EncodeSpinPixels(const Document& doc, std::uint8_t* pixels, Feedback& feedback);

constexpr int kTemplateFieldsSize = 54; // file header and info header up to the palette

// The fields of a bitmap header that a save takes from its template: the first 54 bytes of the file.
// Throws PlatformError ("File not found", "Read beyond end of file", ...).
QByteArray ReadTemplateHeader(const QString& path);

// The 1078 bytes of header and palette of a written file: fields from the template where they do not
// describe the layout, the layout always that of a plain 320x400 8-bit file with 256 entries.
// palette: the picture's 256 entries.
QByteArray SpinBitmapHeader(const QByteArray& templateHeader, const ColorValue* palette, int spinCount);

// The whole file: header, then each of the 200 rows of pixels (PixelBuffer order) twice.
QByteArray SpinBitmapBytes(const QByteArray& header, const std::uint8_t* pixels);

// Writes bytes to a new file beside path and renames it over path once it is complete and on disk.
// On failure throws PlatformError with the platform's text; path is then as it was.
void WriteFileSafely(const QString& path, const QByteArray& bytes);

}  // namespace rv
