// Checks of a picture file's own structure, made before it is decoded: data that end before the
// picture does, and what would make a decoder spend unbounded time or memory.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QtGlobal>

namespace rv {

inline const QString kNotPictureMessage = QStringLiteral("Input is not a picture in a format Rotavue reads");
inline const QString kDamagedPictureMessage = QStringLiteral("Picture data are damaged or incomplete");

// The most pixels a picture may have: 400 MB decoded, 4 bytes a pixel.
constexpr qint64 kMaxImportPixels = 100'000'000;

// "Picture is too large: WxH pixels, more than 100 megapixels", with the limit and the kind of
// picture it holds for when they are given.
QString tooLargeMessage(qint64 width, qint64 height, qint64 limit = kMaxImportPixels, const QString& kind = {});

// A JPEG is decoded once for each of its scans; a progressive one has a handful.
constexpr int kMaxJpegScans = 100;
// Decoding a JPEG goes over the whole picture once a scan, and through each byte of its coded data
// once: its work, counted in scan-megapixels (the scans times the megapixels), is that of its scans
// and that of its coded data, a megabyte of which takes as long as kJpegCodedMegabyteWork
// scan-megapixels. A JPEG of more work than kMaxJpegScanMegapixels is refused. Measured on a 2-core
// machine of 2026 (libjpeg-turbo reducing by 8): 0.19 ms a scan-megapixel, up to 45 ms a megabyte
// of coded data (refinement scans), 1 s for the coefficients of a progressive 100-megapixel JPEG
// and 0.5 s for the rest of an import: the largest accepted takes 4.5 s.
constexpr qint64 kMaxJpegScanMegapixels = 15000;
constexpr qint64 kJpegCodedMegabyteWork = 240;
// A JPEG of several scans keeps every coefficient (2 bytes a sample) until its last scan.
constexpr qint64 kMaxJpegCoefficientBytes = 400'000'000;
// Qt's reader of an animated WebP holds two pictures of the canvas's size.
constexpr qint64 kMaxAnimatedWebpPixels = kMaxImportPixels / 2;

// Throws RejectedFile when the data of the picture on device, in format (as Qt's reader names it),
// are damaged or incomplete where the structure shows it, or would take more than the bounds above
// (a GIF's screen may be larger than the size its reader gives, a JPEG's scans are counted by their
// markers, without decoding them).
// Reads the device from its start and leaves it where it was.
void CheckPictureData(const QByteArray& format, QIODevice& device);

} // namespace rv
