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
// A JPEG of several scans keeps every coefficient (2 bytes a sample) until its last scan.
constexpr qint64 kMaxJpegCoefficientBytes = 400'000'000;
// Qt's reader of an animated WebP holds two pictures of the canvas's size.
constexpr qint64 kMaxAnimatedWebpPixels = kMaxImportPixels / 2;

// Throws RejectedFile when the data of the picture on device, in format (as Qt's reader names it),
// are damaged or incomplete where the structure shows it, or would take more than the bounds above
// (a GIF's screen may be larger than the size its reader gives).
// Reads the device from its start and leaves it where it was.
void CheckPictureData(const QByteArray& format, QIODevice& device);

} // namespace rv
