// Writing the document as a spin bitmap: 320x400, 8 bits a pixel, the last N palette entries the
// spin colours, the spin pixels indexing them and every other pixel one of entries 0..255-N.
#pragma once

#include "document/document.h"
#include "document/feedback.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace rv {

// What preparing the picture for a save did to ordinary pixels: how many moved off the top N
// palette entries, and how many distinct entries they had used.
struct Recoloring {
    int pixels = 0;
    int colors = 0;
};

// Writes the document to targetPath, the header fields it does not fix kept from the loaded file
// (FileHeader), so that the save does not depend on that file still being there. The picture is prepared first: every
// spin pixel no other colour layer holds gets spin colour 0, ordinary pixels move off the top N palette entries, the
// spin colours take those entries and the spin pixels index them. The file is written beside the target and renamed
// over it only when whole.
// All or nothing: on any failure it throws PlatformError (the platform's text), the existing target
// is untouched and so is the document. On success the document holds what was written, FileName is
// targetPath and ImportedFrom is empty; the result tells which ordinary pixels were recoloured.
Recoloring SavePicture(Document& doc, const QString& targetPath, Feedback& feedback);

// The sentence the status bar shows after a save that recoloured pixels; empty when none moved.
QString RecoloringReport(const Recoloring& moved);

// Every ordinary pixel (black in the spin area) whose index is 256 - N or more moves to the palette
// entry below 256 - N with the smallest (|dr| + |dg| + |db|) div 3, the lowest index on a tie; then
// entries 256 - N .. 255 become spin colours 0 .. N-1. Changes PixelBuffer and the picture's palette.
Recoloring RearrangePalette(Document& doc, Feedback& feedback);

// Gives every spin pixel of pixels (64000 indexes, PixelBuffer order) the index 256 - N + k, k the
// lowest colour layer white there (0 when none is).
void EncodeSpinPixels(const Document& doc, std::uint8_t* pixels, Feedback& feedback);

// The 1078 bytes of header and palette of a written file: the kept fields where they do not describe
// the layout, the layout always that of a plain 320x400 8-bit file with 256 entries.
// palette: the picture's 256 entries.
QByteArray SpinBitmapHeader(const KeptHeaderFields& kept, const ColorValue* palette, int spinCount);

// The whole file: header, then each of the 200 rows of pixels (PixelBuffer order) twice.
QByteArray SpinBitmapBytes(const QByteArray& header, const std::uint8_t* pixels);

// Writes bytes to a new file beside path and renames it over path once it is complete and on disk.
// On failure throws PlatformError with the platform's text; path is then as it was.
void WriteFileSafely(const QString& path, const QByteArray& bytes);

struct OutputFile {
    QString path;
    QByteArray bytes;
};
// Writes every file beside its name first and renames them over their names only when all of them
// are complete and on disk. On failure throws PlatformError with the platform's text and sets
// failedPath to the name it concerns; every name is then as it was (short of a rename refused after
// the others succeeded, which the checks made before writing leave to the file system's faults).
void WriteFilesSafely(const std::vector<OutputFile>& files, QString& failedPath);

// Throws FileFailure unless a file of that name may be replaced: it is missing or a regular file
// the user may write.
void CheckReplaceable(const QString& path);
// Writes bytes to a new file named beside local (its name and a suffix of this process) and returns
// the new file's name, the bytes on disk. Throws PlatformError, leaving no file.
QByteArray WriteBeside(const QByteArray& local, const QByteArray& bytes);

}  // namespace rv
