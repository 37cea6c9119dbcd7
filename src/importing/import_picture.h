// Making any picture a document: decoded within bounds, scaled to 320x200 and reduced to a palette
// that leaves the top entries to the spin colours.
#pragma once

#include "document/document.h"
#include "document/feedback.h"
#include "document/spin_bitmap.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <vector>

namespace rv {

// Enough picture colours for all 32 spin colours to take the entries above them.
constexpr int kDefaultImportColors = 256 - kMaxSpinColors; // 224
constexpr int kMinImportColors = 2;
constexpr qint64 kMaxImportPixels = 256'000'000;

// How the picture takes the 320x200 frame: whole inside it on a border colour, filling it with the
// middle cropped, or stretched to it.
enum class ImportFit { Inside, Fill, Stretch };

struct ImportOptions {
    ImportFit fit = ImportFit::Inside;
    int colors = kDefaultImportColors; // kMinImportColors..256
    bool dither = true;
    ColorValue border = kBlack;
};

// A picture as read for importing: its pixels reduced by a power of two to no less than twice what
// any fit needs (a photograph's millions of pixels are not kept for every preview).
struct ImportSource {
    QString path;
    QSize size;   // the picture's own size
    QImage image; // Format_ARGB32_Premultiplied
};

// Reads the picture at path in whatever format Qt reads. Refuses, before decoding, a picture whose
// header names more than kMaxImportPixels pixels. Throws RejectedFile (not a picture, damaged, too
// large) or PlatformError ("File not found", "File access denied", ...).
ImportSource ReadImportSource(const QString& path);

// The picture fitted to 320x200, smoothly scaled, transparency laid over the border colour.
// Format_RGB32.
QImage FitPicture(const QImage& picture, ImportFit fit, ColorValue border);

// A 320x200 picture of palette indexes, rows from the top.
struct QuantizedPicture {
    std::vector<std::uint8_t> indexes; // 64000
    std::vector<ColorValue> palette;   // at most the colours asked for
};

// The palette for fitted and its pixels remapped to it, dithered or not. The border colour of an
// Inside fit is kept exactly.
QuantizedPicture QuantizePicture(const QImage& fitted, const ImportOptions& options);

// Fit and quantise: the result the options give.
QuantizedPicture ImportResult(const ImportSource& source, const ImportOptions& options);

// The quantised picture in its colours, 320x200, Format_RGB32: what the import dialog previews.
QImage QuantizedImage(const QuantizedPicture& picture);

// The quantised picture as an ordinary bitmap: rows bottom-up, its colours in entries 0..k-1 and
// the rest black, no spin colours.
BitmapFile ImportedBitmap(const QuantizedPicture& picture);

// Makes the imported picture the document, as an ordinary picture is loaded (default ramp of 16
// spin colours, no spin area), but without a file: FileName is empty, ImportedFrom names the
// source and the caption says it is not saved.
void AdoptImportedPicture(Document& doc, const QuantizedPicture& picture, const QString& sourcePath,
                          Feedback& feedback);

} // namespace rv
