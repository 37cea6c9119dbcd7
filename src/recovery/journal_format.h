// The journal file: a magic, then records, each its payload's length, its type, the payload and a
// CRC-32 of type and payload. The first record is the head: where the history starts (the whole
// picture data, compressed), the picture's file or import source, whether it is clean, the picture
// the view shows and, after these, optionally what the file was like when loaded. Every later record
// is one event of the history; a Saved record may end with what the file written is like.
#pragma once

#include "document/history.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace rv {

// Where a picture file was when the journal last saw it: size, time and a hash of its bytes.
struct FileIdentity {
    qint64 size = -1;
    qint64 modified = 0; // nanoseconds since the epoch
    QByteArray hash;     // SHA-256 of the bytes
    bool operator==(const FileIdentity&) const = default;
};

} // namespace rv

namespace rv::journal {

inline constexpr char kMagic[8] = {'R', 'V', 'J', 'R', 'N', 'L', '0', '1'};
// A record's type, length and checksum around its payload.
inline constexpr int kFrameBytes = 4 + 1 + 4;
// No record is longer: a step that changes every part whole, with a long name, is far shorter.
inline constexpr std::uint32_t kMaxPayload = 4u << 20;

// AbsorbOnTop: an Absorb after which the step that can be redone puts its own change on top
// (History::RedoAfterAbsorb::OnTop).
enum class RecordType : std::uint8_t { Head = 1, Step, Undo, Redo, Absorb, Saved, AbsorbOnTop };

// What a listing shows of a head, read without unpacking its pictures.
struct HeadSummary {
    std::int64_t time = 0; // milliseconds since the epoch
    bool clean = false;
    HistoryOrigin origin;
};

struct Head : HeadSummary {
    // The picture as the view shows it: the pixels (PixelBuffer order) and the 256 palette entries
    // of the picture as it was loaded, compressed.
    QByteArray viewPicture;
    // The state the history starts from: every part present whole, and the scalars.
    std::vector<PartPatch> base;
    PictureScalars baseScalars;
    std::optional<FileIdentity> seen; // the file loaded
};

// Step, Absorb: the parts as they became (after side only); Saved: where and whether at the state.
struct Event {
    RecordType type = RecordType::Step;
    std::int64_t time = 0;
    QString name;
    std::vector<PartPatch> patches;
    PictureScalars scalars;
    QString fileName;
    bool atState = true;
    std::optional<FileIdentity> seen; // Saved: the file written
};

std::uint32_t crc32(const char* data, std::size_t size, std::uint32_t crc = 0);

// A whole record, framed, ready to append.
QByteArray headRecord(const Head& head);
QByteArray eventRecord(const Event& event);
// A Step (with its name) or an Absorb: the after side of patches.
QByteArray changeRecord(RecordType type, std::int64_t time, const QString& name, const std::vector<PartPatch>& patches,
                        const PictureScalars& scalars);

// The view picture of pic, for a head.
QByteArray packViewPicture(const PictureData& pic);
// Fills a 320x200 picture's pixels and palette from a packed view picture; false if it is not one.
bool unpackViewPicture(const QByteArray& packed, std::vector<std::uint8_t>& pixels, ColorValue* palette256);

// Decoding one record's payload. Nothing is trusted: every length and rectangle is checked against
// what is left and against the part it names; nullopt for anything out of place.
std::optional<Head> parseHead(const char* data, std::size_t size);
std::optional<HeadSummary> parseHeadSummary(const char* data, std::size_t size);
std::optional<Event> parseEvent(RecordType type, const char* data, std::size_t size);

} // namespace rv::journal
