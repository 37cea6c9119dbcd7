// Making any picture a document: decoded within bounds, scaled to 320x200 and reduced to a palette
// that leaves the top entries to the spin colours.
#pragma once

#include "document/document.h"
#include "document/feedback.h"
#include "document/spin_bitmap.h"
#include "importing/ilbm.h"
#include "importing/picture_checks.h"

#include <QIODevice>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace rv {

// Enough picture colours for all 32 spin colours to take the entries above them.
constexpr int kDefaultImportColors = 256 - kMaxSpinColors; // 224
constexpr int kMinImportColors = 2;

// How the picture takes the 320x200 frame: whole inside it on a border colour, filling it with the
// middle cropped, or stretched to it.
enum class ImportFit { Inside, Fill, Stretch };

constexpr int kDefaultCycleRange = -1;
constexpr int kNoCycleRange = -2;

struct ImportOptions {
    ImportFit fit = ImportFit::Inside;
    int colors = kDefaultImportColors; // kMinImportColors..256
    bool dither = true;
    ColorValue border = kBlack;
    // Of a picture with cycling ranges: the range that becomes the spin colours, by its position in
    // the file; kDefaultCycleRange for the longest, any other that names no spinnable range for none.
    int cycleRange = kDefaultCycleRange;
};

// A picture as read for importing: its pixels reduced by a power of two to no less than twice what
// any fit needs (a photograph's millions of pixels are not kept for every preview).
struct ImportSource {
    QString path;
    QSize size;   // the picture's own size
    QImage image; // Format_ARGB32_Premultiplied; null for an ILBM or PBM
    // An ILBM or PBM: its palette indexes and cycling ranges, in place of image.
    std::shared_ptr<const IffPicture> cycling;
};

// Reads the picture at path, in one of the formats imported (PNG, JPEG, GIF, BMP, WebP, TIFF).
// Refuses, before decoding, a picture whose header names more than kMaxImportPixels pixels and data
// that the checks of CheckPictureData refuse. Throws RejectedFile (not a picture, damaged, too
// large) or PlatformError ("File not found", "File access denied", ...).
ImportSource ReadImportSource(const QString& path);
// The same from an open device, read from its start.
ImportSource DecodeImportSource(QIODevice& device, const QString& path);

// Where a fit takes its pixels from and puts them: the rectangle source of the picture (in its
// pixels, fractions allowed, so that a picture decoded at a reduced size keeps the same part) scaled
// to size, its top left corner at `at` in the 320x200 frame.
struct FitGeometry {
    QRectF source;
    QSize size;
    QPoint at;
};
// Inside scales the whole picture by the largest factor that fits (every side at least a pixel);
// Fill keeps the middle of the picture that has the frame's shape (at least a pixel) and scales
// only that; Stretch scales the whole picture to the frame.
FitGeometry fitGeometry(QSize picture, ImportFit fit);

// The picture fitted to 320x200, scaled with a Lanczos filter (resample.h), transparency laid over the border colour.
// Format_RGB32.
QImage FitPicture(const QImage& picture, ImportFit fit, ColorValue border);

// A 320x200 picture of palette indexes, rows from the top.
struct QuantizedPicture {
    std::vector<std::uint8_t> indexes; // 64000
    std::vector<ColorValue> palette;   // at most the colours asked for
    // Of a cycling picture: its top spinCount entries are the spin colours (all 256 entries given).
    int spinCount = 0;
    // What the import left behind (cycling ranges dropped), for the user; empty when nothing.
    QString note;
};

// The palette for fitted and its pixels remapped to it, dithered or not. The border colour of an
// Inside fit is kept exactly.
QuantizedPicture QuantizePicture(const QImage& fitted, const ImportOptions& options);

// Fit and quantise: the result the options give.
QuantizedPicture ImportResult(const ImportSource& source, const ImportOptions& options);

// The quantised picture in its colours, 320x200, Format_RGB32: what the import dialog previews.
QImage QuantizedImage(const QuantizedPicture& picture);

// The quantised picture as a bitmap: rows bottom-up, its colours in entries 0..k-1 and the rest
// black; a spin bitmap when it has spin colours.
BitmapFile ImportedBitmap(const QuantizedPicture& picture);

// The spin colours of the picture being replaced kept by the imported one: a picture without cycling
// of its own, quantised to options.colors that leave room for all of spinColors, gets them as its top
// entries (a spin bitmap of that many spin colours). Any other picture is left as it is.
void KeepSpinColors(QuantizedPicture& picture, const ImportOptions& options, std::span<const ColorValue> spinColors);

// Makes the imported picture the document, as a bitmap is loaded (an ordinary picture gets the
// default ramp of 16 spin colours and no spin area), but without a file: FileName is empty,
// ImportedFrom names the source and the caption says it is not saved.
void AdoptImportedPicture(Document& doc, const QuantizedPicture& picture, const QString& sourcePath,
                          Feedback& feedback);

} // namespace rv
