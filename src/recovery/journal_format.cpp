/*
 * Turns journal records into bytes and back. Every record is framed as a 32-bit payload length, a
 * type byte, the payload and a CRC-32 of type and payload. Writer appends numbers in the host's
 * byte order and Reader reads them back the same way, failing once anything runs short or is out
 * of range. A head carries the packed view picture and, packed together, the base parts and
 * scalars; change records carry part patches and scalars. Each parser accepts a payload only when
 * it reads cleanly and, except for the head summary, reads it to its very end.
 */
#include "recovery/journal_format.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <zlib.h>

namespace rv::journal {

namespace {

// 64000 pixel bytes plus 256 four-byte colours: 65024 bytes.
constexpr std::size_t kViewPictureBytes = std::size_t(kPixelCount) + 256 * sizeof(ColorValue);
// What a packed base or view picture may unpack to at most.
constexpr std::size_t kMaxUnpacked = std::size_t(1) << 20;

class Writer {
public:
    QByteArray out;
    void u8(std::uint8_t v) { out.append(char(v)); }
    void u16(std::uint16_t v) { raw(&v, 2); }
    void u32(std::uint32_t v) { raw(&v, 4); }
    void i64(std::int64_t v) { raw(&v, 8); }
    void raw(const void* data, std::size_t size) { out.append(static_cast<const char*>(data), qsizetype(size)); }
    void text(const QString& s)
    {
        // Cut to 65535 bytes so that the length fits its 16 bits.
        const QByteArray utf8 = s.toUtf8().left(0xFFFF);
        u16(std::uint16_t(utf8.size()));
        out.append(utf8);
    }
    void blob(const QByteArray& b)
    {
        u32(std::uint32_t(b.size()));
        out.append(b);
    }
    void scalars(const PictureScalars& s)
    {
        u8(s.SpinColorCount);
        raw(s.FileHeader.reserved.data(), s.FileHeader.reserved.size());
        raw(s.FileHeader.resolution.data(), s.FileHeader.resolution.size());
        u32(s.FileHeader.colorsUsed);
        u8(s.HasSpinInfo);
    }
    // Written only when there is one: journals of earlier versions end before it.
    void identity(const std::optional<FileIdentity>& id)
    {
        if (!id) return;
        u8(1);
        i64(id->size);
        i64(id->modified);
        blob(id->hash);
    }
    void patches(const std::vector<PartPatch>& list)
    {
        // The count, the part and the flag each take one byte.
        u8(std::uint8_t(list.size()));
        for (const PartPatch& p : list) {
            u8(std::uint8_t(p.part));
            u8(p.presentAfter);
            // A part absent afterwards is just its number and a zero flag.
            if (!p.presentAfter) continue;
            u16(std::uint16_t(p.rect.top));
            u16(std::uint16_t(p.rect.rows));
            u16(std::uint16_t(p.rect.left));
            u16(std::uint16_t(p.rect.width));
            raw(p.after.data(), p.after.size());
        }
    }
};

// Reads what a Writer wrote; any read past the end, or any value out of place, leaves it failed.
class Reader {
public:
    Reader(const char* data, std::size_t size) : p_(data), end_(data + size) {}
    bool ok() const { return ok_; }
    bool atEnd() const { return p_ == end_; }
    bool fail() { return ok_ = false; }
    const char* take(std::size_t n)
    {
        // Once the reader has failed, every later take gives null, so numbers read after that are
        // zero, strings are empty and ok stays false.
        if (!ok_ || std::size_t(end_ - p_) < n) {
            ok_ = false;
            return nullptr;
        }
        const char* at = p_;
        p_ += n;
        return at;
    }
    template <typename T> T number()
    {
        T v{};
        if (const char* at = take(sizeof(T))) std::memcpy(&v, at, sizeof(T));
        return v;
    }
    std::uint8_t u8() { return number<std::uint8_t>(); }
    std::uint16_t u16() { return number<std::uint16_t>(); }
    std::uint32_t u32() { return number<std::uint32_t>(); }
    std::int64_t i64() { return number<std::int64_t>(); }
    QString text()
    {
        const std::uint16_t n = u16();
        const char* at = take(n);
        return at ? QString::fromUtf8(at, n) : QString();
    }
    QByteArray blob()
    {
        const std::uint32_t n = u32();
        const char* at = take(n);
        return at ? QByteArray(at, n) : QByteArray();
    }
    bool boolean()
    {
        const std::uint8_t v = u8();
        // Only 0 and 1 are booleans.
        if (v > 1) fail();
        return v == 1;
    }
    PictureScalars scalars()
    {
        PictureScalars s;
        s.SpinColorCount = u8();
        // A count outside 1 to kMaxSpinColors fails; reading goes on, but ok stays false.
        if (s.SpinColorCount < 1 || s.SpinColorCount > kMaxSpinColors) fail();
        if (const char* at = take(s.FileHeader.reserved.size()))
            std::memcpy(s.FileHeader.reserved.data(), at, s.FileHeader.reserved.size());
        if (const char* at = take(s.FileHeader.resolution.size()))
            std::memcpy(s.FileHeader.resolution.data(), at, s.FileHeader.resolution.size());
        s.FileHeader.colorsUsed = u32();
        s.HasSpinInfo = boolean();
        return s;
    }
    std::optional<FileIdentity> identity()
    {
        // A record that ends here has no identity, matching Writer, which writes nothing for none.
        if (atEnd()) return std::nullopt;
        if (u8() != 1) fail();
        FileIdentity id;
        id.size = i64();
        id.modified = i64();
        id.hash = blob();
        if (id.size < 0 || id.hash.size() > 64) fail();
        return id;
    }
    std::vector<PartPatch> patches()
    {
        std::vector<PartPatch> list;
        const int count = u8();
        std::array<bool, kPictureParts> seen{};
        for (int i = 0; i < count && ok_; ++i) {
            PartPatch p;
            p.part = u8();
            p.presentAfter = boolean();
            // The comma operator calls fail() and then returns list: an unknown or repeated part
            // ends the list with the reader failed.
            if (p.part >= kPictureParts || seen[p.part]) return fail(), list;
            seen[p.part] = true;
            // The picture and the spin area are always there.
            if (!p.presentAfter) {
                // Only layer parts, numbered from kFirstLayerPart, may be absent.
                if (p.part < kFirstLayerPart) return fail(), list;
                list.push_back(std::move(p));
                continue;
            }
            GridRect& r = p.rect;
            r.top = u16();
            r.rows = u16();
            r.left = u16();
            r.width = u16();
            const GridRect whole = partBounds(p.part);
            // The rectangle must be non-empty and inside the part: for a part 200 rows high, top
            // 150 with 60 rows ends at 210 and fails.
            if (r.rows < 1 || r.width < 1 || r.top + r.rows > whole.rows || r.left + r.width > whole.width)
                return fail(), list;
            const std::size_t n = std::size_t(r.rows) * r.width;
            const char* at = take(n);
            // take has already failed the reader.
            if (!at) return list;
            p.after.assign(at, at + n);
            list.push_back(std::move(p));
        }
        return list;
    }

private:
    const char* p_;
    const char* end_;
    bool ok_ = true;
};

QByteArray frame(RecordType type, const QByteArray& payload)
{
    Writer w;
    w.out.reserve(payload.size() + kFrameBytes);
    w.u32(std::uint32_t(payload.size()));
    w.u8(std::uint8_t(type));
    w.out.append(payload);
    // The CRC skips the four length bytes and covers the type byte plus the payload, hence size +
    // 1.
    w.u32(crc32(w.out.constData() + 4, std::size_t(payload.size()) + 1));
    return w.out;
}

QByteArray pack(const QByteArray& bytes)
{
    // Level 1 is the fastest; qCompress puts the uncompressed length in front as four big-endian
    // bytes, which unpack relies on.
    return qCompress(bytes, 1);
}

// Inflates what pack made, into no more than the size it says it holds, which is at most
// kMaxUnpacked: a stream that would give more, or less, or is no stream, gives nothing, whatever it
// is made of, before more memory is taken than that.
QByteArray unpack(const QByteArray& packed)
{
    if (packed.size() < 5) return {};
    const auto* b = reinterpret_cast<const std::uint8_t*>(packed.constData());
    const std::uint32_t claimed =
        std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3];
    // Zero, or anything over kMaxUnpacked, is refused before the output is allocated.
    if (claimed == 0 || claimed > kMaxUnpacked) return {};
    QByteArray out(qsizetype(claimed), Qt::Uninitialized);
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return {};
    z.next_in = const_cast<Bytef*>(b + 4);
    z.avail_in = uInt(packed.size() - 4);
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(claimed);
    // With Z_FINISH and room for exactly the claimed bytes, only a stream that ends there gives
    // Z_STREAM_END; one holding more reports that it cannot finish.
    int status = inflate(&z, Z_FINISH);
    // A stream that is not over when the claimed size is full holds more than it says.
    const bool whole = status == Z_STREAM_END && z.total_out == claimed;
    inflateEnd(&z);
    return whole ? out : QByteArray();
}

} // namespace

std::uint32_t crc32(const char* data, std::size_t size, std::uint32_t crc)
{
    // zlib's, in pieces of what its length type holds.
    constexpr std::size_t kPiece = std::size_t(1) << 30;
    // Pieces of 2^30 bytes keep each length within uInt: 3 GiB takes three calls, each folding
    // into the CRC so far.
    for (std::size_t at = 0; at < size; at += kPiece)
        crc = std::uint32_t(::crc32(crc, reinterpret_cast<const Bytef*>(data + at), uInt(std::min(kPiece, size - at))));
    return crc;
}

QByteArray packViewPicture(const PictureData& pic)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(kViewPictureBytes));
    // The pixel buffer must exist; the palette is the 256 colours from index kMaxSpinColors on.
    bytes.append(reinterpret_cast<const char*>(pic.PixelBuffer->data()), kPixelCount);
    bytes.append(reinterpret_cast<const char*>(pic.PaletteTable.data() + kMaxSpinColors), 256 * sizeof(ColorValue));
    return pack(bytes);
}

bool unpackViewPicture(const QByteArray& packed, std::vector<std::uint8_t>& pixels, ColorValue* palette256)
{
    const QByteArray bytes = unpack(packed);
    // Anything but exactly 65024 bytes is refused, a failed unpack included.
    if (std::size_t(bytes.size()) != kViewPictureBytes) return false;
    pixels.assign(bytes.constData(), bytes.constData() + kPixelCount);
    std::memcpy(palette256, bytes.constData() + kPixelCount, 256 * sizeof(ColorValue));
    return true;
}

QByteArray headRecord(const Head& head)
{
    Writer base;
    base.patches(head.base);
    base.scalars(head.baseScalars);
    Writer w;
    w.i64(head.time);
    w.u8(head.clean);
    w.text(head.origin.fileName);
    w.text(head.origin.importedFrom);
    w.blob(head.viewPicture);
    // The base patches and scalars are packed as one blob, which parseHead unpacks and reads with
    // a second Reader.
    w.blob(pack(base.out));
    // Written last and only when present, so a head may end right after the blob.
    w.identity(head.seen);
    return frame(RecordType::Head, w.out);
}

QByteArray changeRecord(RecordType type, std::int64_t time, const QString& name, const std::vector<PartPatch>& patches,
                        const PictureScalars& scalars)
{
    Writer w;
    // A reservation only: 64 bytes for the time, name and scalars, plus 12 per patch for its
    // header.
    std::size_t bytes = 64;
    for (const PartPatch& p : patches)
        bytes += p.after.size() + 12;
    w.out.reserve(qsizetype(bytes));
    w.i64(time);
    // Only Step records carry a name; parseEvent reads it only for them before falling through.
    if (type == RecordType::Step) w.text(name);
    w.patches(patches);
    w.scalars(scalars);
    return frame(type, w.out);
}

QByteArray eventRecord(const Event& event)
{
    // Change events go through changeRecord, so both builders give the same bytes.
    if (event.type == RecordType::Step || event.type == RecordType::Absorb || event.type == RecordType::AbsorbOnTop)
        return changeRecord(event.type, event.time, event.name, event.patches, event.scalars);
    Writer w;
    w.i64(event.time);
    if (event.type == RecordType::Saved) {
        w.u8(event.atState);
        w.text(event.fileName);
        w.identity(event.seen);
    }
    return frame(event.type, w.out);
}

namespace {

HeadSummary headStart(Reader& r)
{
    HeadSummary head;
    head.time = r.i64();
    head.clean = r.boolean();
    head.origin.fileName = r.text();
    head.origin.importedFrom = r.text();
    return head;
}

} // namespace

std::optional<Head> parseHead(const char* data, std::size_t size)
{
    Reader r(data, size);
    Head head;
    // Fills the fields of Head's HeadSummary base.
    static_cast<HeadSummary&>(head) = headStart(r);
    head.viewPicture = r.blob();
    const QByteArray base = unpack(r.blob());
    head.seen = r.identity();
    // An empty base means its blob failed to unpack; trailing bytes also reject the head.
    if (!r.ok() || !r.atEnd() || base.isEmpty()) return std::nullopt;
    Reader b(base.constData(), std::size_t(base.size()));
    head.base = b.patches();
    head.baseScalars = b.scalars();
    // The unpacked base must be read exactly to its end as well.
    if (!b.ok() || !b.atEnd()) return std::nullopt;
    return head;
}

std::optional<HeadSummary> parseHeadSummary(const char* data, std::size_t size)
{
    Reader r(data, size);
    const HeadSummary head = headStart(r);
    // Only the leading fields are read; whatever follows is not checked here.
    if (!r.ok()) return std::nullopt;
    return head;
}

std::optional<Event> parseEvent(RecordType type, const char* data, std::size_t size)
{
    Reader r(data, size);
    Event event;
    event.type = type;
    event.time = r.i64();
    switch (type) {
    case RecordType::Step:
        event.name = r.text();
        [[fallthrough]];
    case RecordType::Absorb:
    case RecordType::AbsorbOnTop:
        event.patches = r.patches();
        event.scalars = r.scalars();
        break;
    case RecordType::Saved:
        event.atState = r.boolean();
        event.fileName = r.text();
        event.seen = r.identity();
        break;
    case RecordType::Undo:
    case RecordType::Redo:
        break;
    default:
        // Any other type byte is refused.
        return std::nullopt;
    }
    // Leftover bytes reject the record just as a short one does.
    if (!r.ok() || !r.atEnd()) return std::nullopt;
    return event;
}

} // namespace rv::journal
