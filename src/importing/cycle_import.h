// Importing a picture whose palette cycles: one of its cycling ranges becomes the spin colours, its
// pixels the spin area, and the picture keeps its own palette indexes (fitted to 320x200 by sampling
// them, never by mixing colours).
#pragma once

#include "importing/ilbm.h"
#include "importing/import_picture.h"

#include <QFile>

namespace rv {

// A range that can become the spin colours: active, moving (a rate above 0) and of 2 to 32 entries.
bool isSpinnableRange(const CycleRange& range);

// The range an import takes unless told otherwise: the longest spinnable one, the first of equals;
// -1 when there is none.
int defaultCycleRange(const std::vector<CycleRange>& cycles);

// Why range cannot become the spin colours: "inactive", "not spinning" (a rate of 0) or "not
// spinnable" (fewer than 2 or more than 32 entries); empty when it can.
QString unspinnableReason(const CycleRange& range);

// "entries 224-255 (32), forward, 8.3 steps a second", and the reason it cannot spin when it cannot.
QString describeCycleRange(const CycleRange& range);

// "1 cycle range", "3 cycle ranges", with "other " before "cycle" when other is set.
QString cycleRangeCount(qsizetype count, bool other = false);

// The picture's indexes fitted to 320x200 as fit says, each pixel the index of the source pixel under
// its centre; border fills what an Inside fit leaves free. Rows from the top.
std::vector<std::uint8_t> FitIndexes(const IffPicture& picture, ImportFit fit, std::uint8_t border);

// The palette entry outside range nearest to color (the smallest sum of component differences, the
// lowest entry of equals); entries the palette lacks count as black.
std::uint8_t nearestOrdinaryEntry(const std::vector<ColorValue>& palette, const CycleRange& range, ColorValue color);

// The picture with range as its spin colours: its N entries take the top N slots, ordered so that the
// spinning shows the range's own motion (forward: slot k is entry high - k; reverse: entry low + k),
// its pixels index those slots, and every other entry keeps its order below them. spinCount is N.
QuantizedPicture CyclingPicture(const IffPicture& picture, const CycleRange& range, const ImportOptions& options);

// True when the file at path begins like an IFF file (looksLikeIff).
bool isIffFile(const QString& path);
// Reads and decodes the ILBM or PBM at path. Throws RejectedFile or PlatformError ("File not found", ...).
IffPicture ReadIffFile(const QString& path);

// An IFF file (FORM, CAT or LIST at its start) read as an import source: the colour picture for an
// ordinary import and, for an ILBM or PBM, the indexed picture with its ranges. Throws RejectedFile.
ImportSource ReadIffImportSource(QIODevice& file, const QString& path);

// The import of a cycling source: the chosen range (options.cycleRange, or the default) as spin
// colours; without a spinnable one, the picture imported as any picture, saying its ranges were dropped.
QuantizedPicture CyclingImportResult(const ImportSource& source, const ImportOptions& options);

} // namespace rv
