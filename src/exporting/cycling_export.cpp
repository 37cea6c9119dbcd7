/*
 * Turns the document into the two forms of a colour-cycling picture and routes every animation
 * export. PixelsAsSaved runs the save's palette and pixel preparation on a copy, so the document
 * is left untouched. SpinIlbm and SpinPlayerJson both start from that result and describe the spin
 * colours as the palette range from 256 - spinCount to 255. ExportAnimation picks the writer by
 * format: the GIF writer, the encoders' library for WebP and video, or these two, each written
 * through WriteFileSafely. The remaining helpers answer the export dialog's questions about
 * extensions, scales, the starting file name and the closing message.
 */
#include "exporting/cycling_export.h"

#include "document/color_layers.h"
#include "document/file_access.h"
#include "document/saving.h"
#include "exporting/animation_gif.h"
#include "exporting/smooth_frames.h"
#include "importing/ilbm.h"

#include <QFileInfo>
#include <algorithm>
#include <cstring>

namespace rv {

namespace {

// 40 bytes when the picture is 320 pixels wide; every plane row of the BODY has this length.
constexpr int kRowBytes = kPictureWidth / 8; // of one bit plane

// IFF chunk and form ids are exactly four characters, copied without any terminating zero.
void putId(QByteArray& out, const char* id)
{
    out.append(id, 4);
}
// Big-endian, as IFF requires: the high byte first, and only the low 16 bits of v are kept.
void put16(QByteArray& out, int v)
{
    out.append(char(v >> 8)).append(char(v));
}
void put32(QByteArray& out, std::uint32_t v)
{
    put16(out, int(v >> 16));
    put16(out, int(v & 0xFFFF));
}

// ByteRun1 of one row: runs of three or more equal bytes repeated, the rest copied, 128 at most each.
void packRow(const std::uint8_t* row, int size, QByteArray& out)
{
    // Example: the row 5 5 5 5 1 2 packs to -3 5 (four fives repeated, header 1 - 4), then 1 1 2
    // (two bytes copied, header count - 1).
    int i = 0;
    while (i < size) {
        int run = 1;
        while (i + run < size && run < 128 && row[i + run] == row[i])
            ++run;
        if (run >= 3) {
            out.append(char(1 - run)).append(char(row[i]));
            i += run;
            continue;
        }
        // Copied bytes up to the next run of three.
        int end = i;
        // This loop always advances at least once, because a run of three starting at i was
        // already taken above. Two equal bytes stay in the copied part, and stopping at 128 bytes
        // keeps the header at 127 or less.
        while (end < size && end - i < 128 && !(end + 2 < size && row[end] == row[end + 1] && row[end] == row[end + 2]))
            ++end;
        out.append(char(end - i - 1)).append(reinterpret_cast<const char*>(row + i), end - i);
        i = end;
    }
}

} // namespace

SavedPixels PixelsAsSaved(const Document& doc)
{
    // A save prepares the picture in the document itself; here a copy of what it touches.
    Document copy;
    // A picture with no source path gets "-", so the copy's ImportedFrom is never empty for the
    // save steps.
    copy.ImportedFrom = doc.sourcePath().isEmpty() ? QStringLiteral("-") : doc.sourcePath();
    // The buffer and layers are deep copies, because the save steps rewrite them and the document
    // must stay as it is.
    copy.PixelBuffer = std::make_unique<std::vector<std::uint8_t>>(*doc.PixelBuffer);
    copy.PaletteTable = doc.PaletteTable;
    copy.SpinColorCount = doc.SpinColorCount;
    copy.SpinAreaLayer = std::make_unique<MaskBitmap>(*doc.SpinAreaLayer);
    for (int k = 0; k < doc.spinCount(); ++k)
        copy.SpinColorLayers[std::size_t(k)] = std::make_unique<MaskBitmap>(*doc.SpinColorLayers[std::size_t(k)]);
    // The steps' feedback goes to this local and is dropped, so the preparation reports nothing.
    Feedback quiet;
    // These three steps run in this order on the copy, and EncodeSpinPixels writes the final
    // indexes into the copy's pixel buffer.
    RefillFirstColorLayer(copy);
    RearrangePalette(copy, quiet);
    EncodeSpinPixels(copy, copy.PixelBuffer->data(), quiet);

    SavedPixels saved;
    saved.indexes.resize(kPixelCount);
    // Rows are read through bufferOffset, so they come out packed at kPictureWidth bytes each,
    // from the top, whatever spacing the buffer gives them.
    for (int y = 0; y < kPictureHeight; ++y)
        std::memcpy(saved.indexes.data() + y * kPictureWidth, copy.PixelBuffer->data() + bufferOffset(0, y),
                    kPictureWidth);
    for (int i = 0; i < 256; ++i)
        saved.palette[std::size_t(i)] = copy.paletteEntry(i);
    saved.spinCount = doc.spinCount();
    return saved;
}

QByteArray SpinIlbm(const Document& doc)
{
    const SavedPixels saved = PixelsAsSaved(doc);
    QByteArray out;
    // This leaves room for the uncompressed body (8 planes of 40 bytes by 200 rows, 64000 bytes)
    // plus the chunks ahead of it.
    out.reserve(80'000);
    putId(out, "FORM");
    put32(out, 0); // set at the end
    putId(out, "ILBM");

    putId(out, "BMHD");
    // The 20 bytes are width and height, x and y, planes, masking, compression, pad, transparent
    // colour, the two aspect bytes and the page size.
    put32(out, 20);
    put16(out, kPictureWidth);
    put16(out, kPictureHeight);
    put32(out, 0);                       // x, y
    out.append(char(8)).append(char(0)); // planes, no mask
    out.append(char(1)).append(char(0)); // ByteRun1, pad
    put16(out, 0);                       // transparent colour
    out.append(char(5)).append(char(6)); // pixel aspect of 320x200 on a 4:3 screen
    put16(out, kPictureWidth);
    put16(out, kPictureHeight);

    putId(out, "CMAP");
    // 256 entries of three bytes each, the low byte of each ColorValue first, in the same order as
    // the JSON's colors.
    put32(out, 768);
    for (const ColorValue c : saved.palette)
        out.append(char(c)).append(char(c >> 8)).append(char(c >> 16));

    // The spinning gives the pixels of slot i the colour of slot i + 1 at the next step: a reverse cycle.
    putId(out, "CRNG");
    // The CRNG body holds pad, rate, flags, then the low and the high palette index of the range.
    put32(out, 8);
    put16(out, 0);
    put16(out, kCrngRate120ms);
    put16(out, 3); // active, reverse
    // Example: 16 spin colours give the range 240 to 255, the top entries where the spin colours
    // sit.
    out.append(char(256 - saved.spinCount)).append(char(255));

    putId(out, "BODY");
    // This is the offset of BODY's length field, patched once the packed size is known.
    const qsizetype bodySize = out.size();
    put32(out, 0);
    const qsizetype bodyStart = out.size();
    std::uint8_t planes[8][kRowBytes];
    // ILBM interleaves the planes: each row is written as plane 0 through plane 7, each packed on
    // its own.
    for (int y = 0; y < kPictureHeight; ++y) {
        const std::uint8_t* row = saved.indexes.data() + y * kPictureWidth;
        for (int column = 0; column < kRowBytes; ++column) {
            std::uint64_t eight;
            // Eight pixels make one byte of each of the eight planes.
            std::memcpy(&eight, row + 8 * column, 8);
            // Pixel j in byte 7 - j, then byte p holds bit p of every pixel, the first in the top bit.
            const std::uint64_t bits = transpose8x8(__builtin_bswap64(eight));
            for (int p = 0; p < 8; ++p)
                planes[p][column] = std::uint8_t(bits >> (8 * p));
        }
        for (const auto& plane : planes)
            packRow(plane, kRowBytes, out);
    }
    const qsizetype length = out.size() - bodyStart;
    // IFF pads an odd chunk to an even length with a zero byte; the length patched below leaves
    // the pad out.
    if (length & 1) out.append('\0');
    // Writes v big-endian over the four placeholder bytes starting at offset at.
    const auto patch = [&out](qsizetype at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out[at + i] = char(v >> (24 - 8 * i));
    };
    patch(bodySize, std::uint32_t(length));
    // The FORM length counts everything after its own id and length field, so those 8 bytes are
    // left out.
    patch(4, std::uint32_t(out.size() - 8));
    return out;
}

QByteArray SpinPlayerJson(const Document& doc, const QString& filename)
{
    const SavedPixels saved = PixelsAsSaved(doc);
    QByteArray out;
    // 64000 indexes of up to three digits, each with a comma, come to at most 256000 bytes; the
    // palette and keys are added to that.
    out.reserve(300'000);
    QString name = filename;
    // Backslashes are doubled before quotes are escaped; otherwise the backslash added in front of
    // each quote would be doubled as well.
    name.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    // JSON strings may not hold raw control characters, so each one becomes a space.
    for (QChar& c : name)
        if (c.unicode() < 0x20) c = QLatin1Char(' ');
    out += "{\"filename\":\"" + name.toUtf8() + "\",\"width\":" + QByteArray::number(kPictureWidth) +
           ",\"height\":" + QByteArray::number(kPictureHeight) + ",\"colors\":[";
    for (int i = 0; i < 256; ++i) {
        const ColorValue c = saved.palette[std::size_t(i)];
        // Each colour becomes an array of its three low bytes, the low byte first.
        out += (i ? ",[" : "[") + QByteArray::number(c & 0xFF) + ',' + QByteArray::number((c >> 8) & 0xFF) + ',' +
               QByteArray::number((c >> 16) & 0xFF) + ']';
    }
    // The range matches the ILBM's CRNG: from 256 - spinCount up to 255.
    out += "],\"cycles\":[{\"rate\":" + QByteArray::number(kPlayerRate120ms) +
           ",\"reverse\":2,\"low\":" + QByteArray::number(256 - saved.spinCount) + ",\"high\":255}],\"pixels\":[";
    for (int i = 0; i < kPixelCount; ++i) {
        if (i) out += ',';
        out += QByteArray::number(saved.indexes[std::size_t(i)]);
    }
    out += "]}\n";
    return out;
}

std::optional<AnimationFormat> animationFormatOf(const QString& path)
{
    // suffix() takes the part after the last dot, so "a.tar.gif" is a GIF, and lower-casing makes
    // ".GIF" match too.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("gif")) return AnimationFormat::Gif;
    if (suffix == QLatin1String("webp")) return AnimationFormat::Webp;
    if (suffix == QLatin1String("mp4")) return AnimationFormat::Mp4;
    if (suffix == QLatin1String("webm")) return AnimationFormat::Webm;
    if (suffix == QLatin1String("lbm") || suffix == QLatin1String("iff")) return AnimationFormat::Ilbm;
    if (suffix == QLatin1String("json")) return AnimationFormat::PlayerJson;
    return std::nullopt;
}

QString animationFormatList()
{
    return QStringLiteral("GIF (.gif), WebP (.webp), MP4 (.mp4), WebM (.webm), ILBM (.lbm, .iff), player JSON (.json)");
}

bool hasFrames(AnimationFormat format)
{
    return format != AnimationFormat::Ilbm && format != AnimationFormat::PlayerJson;
}

bool isVideo(AnimationFormat format)
{
    return format == AnimationFormat::Mp4 || format == AnimationFormat::Webm;
}

bool allowsScale(AnimationFormat format, int scale)
{
    // Example: a WebM at scale 3 is refused, while a GIF at 3 is allowed.
    return isVideo(format) ? scale == 2 || scale == 4 : scale >= 1 && scale <= 4;
}

bool ExportAnimation(const Document& doc, const QString& path, AnimationFormat format, const ExportSettings& settings)
{
    // Empty bytes mean the progress callback stopped the encoder: nothing is written and false
    // goes back to the caller.
    const auto shared = [&](SharedFormat to) {
        const QByteArray bytes =
            EncodeShared(doc, to, settings.scale, settings.smooth, settings.lengthMs, settings.progress);
        if (bytes.isEmpty()) return false;
        WriteFileSafely(path, bytes);
        return true;
    };
    switch (format) {
    case AnimationFormat::Gif:
        return ExportSpinAnimation(doc, path, settings.scale, settings.smooth, settings.progress);
    case AnimationFormat::Webp:
        return shared(SharedFormat::Webp);
    case AnimationFormat::Mp4:
        return shared(SharedFormat::Mp4);
    case AnimationFormat::Webm:
        return shared(SharedFormat::Webm);
    // ILBM and JSON are built in one pass with no progress callback, so they cannot be stopped and
    // always return true.
    case AnimationFormat::Ilbm:
        WriteFileSafely(path, SpinIlbm(doc));
        return true;
    case AnimationFormat::PlayerJson:
        // The JSON's filename comes from the picture's source, not from path.
        WriteFileSafely(path, SpinPlayerJson(doc, fileNamePart(doc.sourcePath())));
        return true;
    }
    return true;
}

bool isPictureInput(const Document& doc, const QString& path)
{
    // Both the saved file and the import source count, and an empty one matches nothing.
    const QStringList inputs = {doc.FileName, doc.ImportedFrom};
    return std::any_of(inputs.begin(), inputs.end(), [&](const QString& input) {
        return !input.isEmpty() && (QFileInfo(path) == QFileInfo(input) || isSameFile(path, input));
    });
}

QString exportDialogStart(const Document& doc, const QString& lastExported)
{
    // Example: with source /pics/sky.lbm and no earlier export, the dialog starts at
    // /pics/sky.gif. A picture opened from /pics/sky.gif starts at /pics/sky-spin.gif instead, and
    // the same swap applies when lastExported is one of the picture's files.
    const QFileInfo picture(doc.sourcePath());
    const QString beside = picture.absolutePath() + QLatin1Char('/') + picture.completeBaseName();
    const QString start = !lastExported.isEmpty() ? lastExported : beside + QStringLiteral(".gif");
    return isPictureInput(doc, start) ? beside + QStringLiteral("-spin.gif") : start;
}

int exportedFrameCount(const Document& doc, AnimationFormat format, const ExportSettings& settings)
{
    // ILBM and JSON hold one picture and a cycle range, so they count no frames.
    if (!hasFrames(format)) return 0;
    // A video repeats the cycle VideoCycles times, while GIF and WebP hold a single cycle.
    return SmoothFrameCount(doc, settings.smooth) * (isVideo(format) ? VideoCycles(doc, settings.lengthMs) : 1);
}

QString exportDoneMessage(const Document& doc, const QString& path, AnimationFormat format,
                          const ExportSettings& settings)
{
    QString done = hasFrames(format)
                       ? QStringLiteral("Exported %1 frames to %2")
                             .arg(exportedFrameCount(doc, format, settings))
                             .arg(fileNamePart(path))
                       : QStringLiteral("Exported the picture with its color cycling to %1").arg(fileNamePart(path));
    // The export still succeeds when nothing moves; this note only tells why every frame looks
    // alike.
    if (SpinAnimationIsStill(doc)) done += QStringLiteral("; ") + kNothingMovesMessage;
    return done;
}

} // namespace rv
