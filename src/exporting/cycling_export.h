// The picture for the colour-cycling world: an ILBM whose CRNG range cycles the spin colours, and the
// JSON form that the web player of cycling pictures reads. Both cycle the palette's top N entries in
// the direction and at the speed of the spinning, over the pixels a save writes.
#pragma once

#include "document/document.h"
#include "exporting/share_export.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace rv {

// The player's rate for the spin timer's 120 ms a step (it takes rate / 280 steps a second): 2333.
constexpr int kPlayerRate120ms = (280 * 1000 + 60) / 120;

// The picture exactly as a save writes it, the document left as it is.
struct SavedPixels {
    std::vector<std::uint8_t> indexes; // 64000, rows from the top
    std::array<ColorValue, 256> palette{};
    int spinCount = 0; // the top spinCount entries are the spin colours
};
SavedPixels PixelsAsSaved(const Document& doc);

// FORM ILBM, 320x200, 8 planes, ByteRun1, a 256-entry CMAP and one active CRNG over the spin colours.
QByteArray SpinIlbm(const Document& doc);

// {"filename", "width", "height", "colors", "cycles", "pixels"}; filename names the picture.
QByteArray SpinPlayerJson(const Document& doc, const QString& filename);

enum class AnimationFormat { Gif, Ilbm, PlayerJson, Webp, Mp4, Webm };

// The format a file name's extension asks for (any letter case): .gif, .webp, .mp4, .webm, .lbm or
// .iff, .json.
std::optional<AnimationFormat> animationFormatOf(const QString& path);
// "GIF (.gif), WebP (.webp), MP4 (.mp4), WebM (.webm), ILBM (.lbm, .iff), player JSON (.json)"
QString animationFormatList();

// What a format takes: frames (scale and smooth sub-frames), a length (video), and the scales it allows.
bool hasFrames(AnimationFormat format);
bool isVideo(AnimationFormat format);
bool allowsScale(AnimationFormat format, int scale);
constexpr int kDefaultVideoScale = 4;
constexpr int kDefaultVideoMs = 6000;
constexpr int kMaxVideoMs = 600'000;
inline const QString kVideoScaleMessage =
    QStringLiteral("A video is written at 2x or 4x: its colors are stored at half the resolution, which blurs the "
                   "pixels' edges at an odd scale.");

struct ExportSettings {
    int scale = 1;                  // every pixel repeated scale times: 1 to 4, a video 2 or 4
    int smooth = 1;                 // sub-frames a step, 1 to kMaxSmooth
    int lengthMs = kDefaultVideoMs; // a video's shortest length
    ExportProgress progress;        // the encoders' progress, which may stop them
};

// Whether path names one of the picture's own files: its file or the source it was imported from.
bool isPictureInput(const Document& doc, const QString& path);
// Where the export file dialog starts: the last file exported, else the picture's name as a GIF
// beside it (beside the source of a picture imported and not saved), and never one of the
// picture's own files (NAME-spin.gif instead).
QString exportDialogStart(const Document& doc, const QString& lastExported);
// What the status bar says after the animation was written to path.
// The frames an export of format writes with settings; 0 for a format without frames.
int exportedFrameCount(const Document& doc, AnimationFormat format, const ExportSettings& settings);
QString exportDoneMessage(const Document& doc, const QString& path, AnimationFormat format,
                          const ExportSettings& settings);

// Writes the animation in format to path, beside it first and renamed over it when complete. Returns
// false when the progress stopped it: nothing is written then. Throws RejectedFile or PlatformError;
// an existing file at path is then as it was.
bool ExportAnimation(const Document& doc, const QString& path, AnimationFormat format, const ExportSettings& settings);

} // namespace rv
