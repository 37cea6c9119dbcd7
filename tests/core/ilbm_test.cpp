/*
 * Tests DecodeIff, the reader of IFF picture files. Each test describes a picture as an IffLayout,
 * has the fixture helpers (makeIff, iffForm, iffChunk, iffBmhd and others) build the bytes,
 * decodes them, and compares the result with the layout: size, plane count, palette, every pixel
 * index and the colour-cycle ranges. refusal() turns a decode into one comparable string, so
 * damaged and foreign inputs can be listed in tables next to the text each must be refused with. A
 * death test caps the child process's address space to show that a header claiming a huge picture
 * is refused before its pixels are allocated.
 */
#include "document/errors.h"
#include "importing/ilbm.h"
#include "support/iff_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

using namespace rv;
using namespace rv::test;

namespace {

// The tables below compare these texts exactly against RejectedFile::text(): kNotPicture for input
// of another kind, kDamaged for broken ILBM data.
const QString kNotPicture = QStringLiteral("Input is not a picture in a format Rotavue reads");
const QString kDamaged = QStringLiteral("Picture data are damaged or incomplete");
// Passed as maxPixels wherever a test is not probing the size check; the last refusal case shows
// that one pixel over the bound is enough to refuse.
constexpr std::int64_t kPixelBound = 100'000'000;

// Returns the refusal text, or the word accepted when DecodeIff returns normally; any exception
// other than RejectedFile passes on to gtest.
QString refusal(const QByteArray& bytes, std::int64_t maxPixels = kPixelBound)
{
    try {
        DecodeIff(bytes, maxPixels);
    } catch (const RejectedFile& e) {
        return e.text();
    }
    return QStringLiteral("accepted");
}

// A 21x3 layout whose indexes run through every value the planes can hold. For example, with 4
// planes, x = 3 and y = 1 give (15 + 3) & 15 = 2.
IffLayout small(int planes, bool compressed)
{
    IffLayout l;
    l.width = 21;
    l.height = 3;
    l.planes = planes;
    l.compressed = compressed;
    // One distinct colour for each reachable index, so a wrong palette entry or a swapped index
    // shows up in the comparisons.
    l.palette = distinctPalette(1 << planes);
    l.pixel = [planes](int x, int y) { return std::uint8_t((x * 5 + y * 3) & ((1 << planes) - 1)); };
    return l;
}

struct DecodeCase {
    const char* name;
    IffLayout layout;
};

// Each case is a layout that makeIff encodes and whose pixels DecodeIff must give back unchanged.
std::vector<DecodeCase> decodeCases()
{
    std::vector<DecodeCase> cases{{"1 plane", small(1, false)},  {"1 plane ByteRun1", small(1, true)},
                                  {"4 planes", small(4, false)}, {"4 planes ByteRun1", small(4, true)},
                                  {"8 planes", small(8, false)}, {"8 planes ByteRun1", small(8, true)}};
    IffLayout wide = small(8, true); // rows of 138 bytes: two copies a row
    // 1100 pixels round up to 1104 bits, which is the 138 bytes a plane row mentioned above.
    wide.width = 1100;
    wide.height = 2;
    cases.push_back({"8 planes ByteRun1, rows over 128 bytes", wide});
    // Only compression and a 256-entry palette are set; size, planes and pixels stay at
    // IffLayout's defaults.
    IffLayout full;
    full.compressed = true;
    full.palette = distinctPalette(256);
    cases.push_back({"320x200, 8 planes ByteRun1", full});
    IffLayout mask = small(5, true);
    // Masking values are written into BMHD as set here. The decoded indexes must still match the
    // pixel function, so mask data may not leak into them.
    mask.masking = 1;
    cases.push_back({"a mask plane", mask});
    IffLayout transparent = small(3, false);
    transparent.masking = 2;
    cases.push_back({"a transparent colour", transparent});
    IffLayout pbm = small(8, false);
    pbm.pbm = true;
    pbm.width = 13; // rows padded to 14 bytes
    cases.push_back({"PBM", pbm});
    // The vector took a copy of pbm, so the previous case stays uncompressed while this one is the
    // same layout with ByteRun1.
    pbm.compressed = true;
    cases.push_back({"PBM ByteRun1", pbm});
    IffLayout odd = small(2, false);
    // Chunks of three bytes and of one byte each need a pad byte, which the decoder must step over
    // to find the next chunk.
    odd.extraChunks = iffChunk("ANNO", "abc") + iffChunk("DPPS", "x");
    cases.push_back({"chunks of odd length, padded", odd});
    // distinctPalette(4) plus one entry makes five. The palette check in the decoding test expects
    // all five back, so extra entries are kept rather than cut to what the planes reach.
    IffLayout shortCmap = small(2, false);
    shortCmap.palette.push_back(0x123456); // more entries than the planes reach
    cases.push_back({"a CMAP of more entries", shortCmap});
    return cases;
}

// For each layout, size, plane count and palette must match exactly and every index must equal
// pixel(x, y). chunky is expected true exactly when the layout is PBM.
TEST(IffDecoding, ReadsEveryLayoutPixelForPixel)
{
    for (const DecodeCase& c : decodeCases()) {
        SCOPED_TRACE(c.name);
        const IffPicture p = DecodeIff(makeIff(c.layout), kPixelBound);
        ASSERT_EQ(p.width, c.layout.width);
        ASSERT_EQ(p.height, c.layout.height);
        EXPECT_EQ(p.planes, c.layout.planes);
        EXPECT_EQ(p.chunky, c.layout.pbm);
        EXPECT_EQ(p.palette, c.layout.palette);
        // Mismatches are counted rather than asserted one by one, so a broken layout produces one
        // message instead of thousands.
        int wrong = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                wrong += p.indexes[std::size_t(y * p.width + x)] != c.layout.pixel(x, y);
        EXPECT_EQ(wrong, 0);
    }
}

// Sixteen pixels in one plane make rows of 2 bytes. After the skipped -128, the repeat of 0xf0
// fills row 0 and the copy of 0x0f 0xa5 fills row 1, matching the rows below most significant bit
// first.
TEST(IffDecoding, ByteRun1RepeatsAndSkips)
{
    // 16 pixels, one plane, two rows: -128 does nothing, -1 repeats the next byte twice; then a copy of two.
    IffLayout l = small(1, true);
    l.width = 16;
    l.height = 2;
    const QByteArray body("\x80\xff\xf0\x01\x0f\xa5", 6);
    // A maxPixels of 100 covers the 32 pixels. The layout supplies only the BMHD and the palette;
    // the body is written by hand.
    const IffPicture p = DecodeIff(iffForm("ILBM", iffBmhd(l) + iffCmap(l.palette) + iffChunk("BODY", body)), 100);
    const std::string rows[2] = {"1111000011110000", "0000111110100101"};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(p.indexes[std::size_t(y * 16 + x)], rows[y][std::size_t(x)] - '0') << x << "," << y;
}

// The expectations show crngChunk taking rate, flags, low and high: flags 1 gives an active
// forward range, 3 an active reversed one, 0 an inactive one. CCRT ranges follow in file order
// with direction 1, -1 or 0.
TEST(IffDecoding, CycleRangesInFileOrder)
{
    IffLayout l = small(8, false);
    l.extraChunks = crngChunk(2276, 1, 224, 255) + crngChunk(16384, 3, 10, 20) + crngChunk(0, 0, 0, 0) +
                    ccrtChunk(1, 32, 47, 0, 120000) + ccrtChunk(-1, 5, 9, 1, 0) + ccrtChunk(0, 5, 9, 0, 500000);
    // The rate is 16384 / (60 × seconds a step), rounded: 500000 µs gives 546, and 120000 µs gives
    // 2275.6, so 2276.
    const std::vector<CycleRange> expected{{224, 255, 2276, false, true},
                                           {10, 20, 16384, true, true},
                                           {0, 0, 0, false, false},
                                           // 120 ms a step is 2276; one second a step 16384 / 60.
                                           {32, 47, 2276, false, true},
                                           {5, 9, 273, true, true},
                                           {5, 9, 546, false, false}};
    EXPECT_EQ(DecodeIff(makeIff(l), kPixelBound).cycles, expected);
}

TEST(IffDecoding, AtMost256CycleRangesAndImpossibleOnesAreInactive)
{
    // A range whose high is below its low cannot cycle, whatever its flags say.
    IffLayout l = small(8, false);
    l.extraChunks = crngChunk(2276, 1, 12, 3) + ccrtChunk(1, 40, 30, 0, 120000);
    const std::vector<CycleRange> impossible{{12, 3, 2276, false, false}, {40, 30, 2276, false, false}};
    EXPECT_EQ(DecodeIff(makeIff(l), kPixelBound).cycles, impossible);
    // An inverted range has length zero rather than a negative length.
    EXPECT_EQ(impossible[0].length(), 0);

    const QString tooMany = QStringLiteral("Picture data are damaged: more than 256 cycle ranges");
    // Concatenates count copies of one chunk. Reserving first keeps the million-copy case from
    // reallocating over and over.
    const auto ranges = [](int count, const QByteArray& chunk) {
        QByteArray chunks;
        chunks.reserve(qsizetype(count) * chunk.size());
        for (int i = 0; i < count; ++i)
            chunks += chunk;
        return chunks;
    };
    // 256 ranges is the most accepted. The count covers CRNG and CCRT together, and a million
    // empty ranges get the same refusal.
    const struct {
        const char* name;
        QByteArray chunks;
        QString refusal;
    } cases[] = {
        {"256 ranges", ranges(256, crngChunk(2276, 1, 0, 15)), QStringLiteral("accepted")},
        {"257 ranges", ranges(257, crngChunk(2276, 1, 0, 15)), tooMany},
        {"257 ranges of both kinds", ranges(200, crngChunk(2276, 1, 0, 15)) + ranges(57, ccrtChunk(1, 0, 15, 0, 1)),
         tooMany},
        {"a million ranges", ranges(1'000'000, crngChunk(0, 0, 0, 0)), tooMany},
    };
    for (const auto& c : cases) {
        l.extraChunks = c.chunks;
        EXPECT_EQ(refusal(makeIff(l)), c.refusal) << c.name;
    }
}

// Builds a FORM from any layout's header and palette with a body chosen by the caller, so a header
// can claim what the body does not hold.
QByteArray withBmhd(IffLayout l, const QByteArray& body)
{
    return iffForm("ILBM", iffBmhd(l) + iffCmap(l.palette) + iffChunk("BODY", body));
}

TEST(IffDecoding, RefusesEveryDamagedOrForeignLayout)
{
    // A compressed 4-plane 21x3 picture. valid must be accepted; each case then damages or
    // replaces one part of it.
    const IffLayout good = small(4, true);
    const QByteArray valid = makeIff(good);
    const QByteArray body = iffBody(good);
    const QByteArray head = iffBmhd(good) + iffCmap(good.palette);
    // Keeps the 4-plane body under a header that claims n planes.
    auto planes = [&](int n) {
        IffLayout l = good;
        l.planes = n;
        return withBmhd(l, body);
    };
    // Claims w x h pixels over a 64-byte zero body, so the size checks have to act before the body
    // is read.
    auto sized = [&](int w, int h) {
        IffLayout l = good;
        l.width = w;
        l.height = h;
        return withBmhd(l, QByteArray(64, '\0'));
    };
    // A CAMG chunk carrying mode as 4 big-endian bytes, placed between CMAP and BODY.
    auto camg = [&](std::uint32_t mode) {
        QByteArray d;
        appendBe(d, mode, 4);
        return iffForm("ILBM", head + iffChunk("CAMG", d) + iffChunk("BODY", body));
    };
    IffLayout one = small(1, true); // 16 pixels: rows of 2 bytes
    one.width = 16;
    one.height = 1;
    IffLayout fewColors = good;
    fewColors.palette.resize(8); // pixels reach entry 15
    IffLayout plain = good;
    plain.compressed = false;
    IffLayout stored = good;
    stored.compressed = false;
    const QByteArray storedBody = iffBody(stored);
    // Byte 7 is the low byte of the big-endian FORM length; adding 10 claims more bytes than the
    // file holds.
    QByteArray formTooLong = valid;
    formTooLong[7] = char(formTooLong[7] + 10);
    // An ANNO chunk of length 3 with no pad byte, so BODY's header starts one byte early.
    QByteArray unpadded = head + QByteArray("ANNO\0\0\0\x03xyz", 11) + iffChunk("BODY", body);
    // A BODY header whose length exceeds the body bytes that follow it.
    QByteArray chunkPastEnd = head + QByteArray("BODY\0\0\x10\0", 8) + body;
    IffLayout compression2 = good;
    // The offset 8 + 4 + 8 + 10 skips the FORM header, the ILBM type and the BMHD chunk header,
    // landing on the tenth byte of BMHD's data.
    QByteArray other = withBmhd(compression2, body);
    other[8 + 4 + 8 + 10] = 2; // BMHD compression byte

    const struct {
        const char* name;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"fewer than 12 bytes", valid.left(10), kDamaged},
        {"FORM longer than the file", formTooLong, kDamaged},
        {"a chunk past the end", iffForm("ILBM", chunkPastEnd), kDamaged},
        {"an odd chunk without its pad byte", iffForm("ILBM", unpadded), kDamaged},
        {"BODY cut short", withBmhd(good, body.left(body.size() - 1)), kDamaged},
        {"plain BODY cut short", withBmhd(plain, storedBody.left(storedBody.size() - 1)), kDamaged},
        {"a copy past the row", withBmhd(one, QByteArray("\x02\x00\x00\x00", 4)), kDamaged},
        {"a repeat past the row", withBmhd(one, QByteArray("\xfd\x00", 2)), kDamaged},
        {"no planes", planes(0), kDamaged},
        {"9 planes", planes(9), kNotPicture},
        {"24 planes", planes(24), kNotPicture},
        {"a CMAP of fewer entries", makeIff(fewColors), kDamaged},
        {"no CMAP", iffForm("ILBM", iffBmhd(good) + iffChunk("BODY", body)), kDamaged},
        {"no BMHD", iffForm("ILBM", iffCmap(good.palette) + iffChunk("BODY", body)), kDamaged},
        {"no BODY", iffForm("ILBM", head), kDamaged},
        {"a short BMHD", iffForm("ILBM", iffChunk("BMHD", QByteArray(10, '\1')) + iffCmap(good.palette)), kDamaged},
        {"width over 16384", sized(16385, 1), kDamaged},
        {"height over 16384", sized(1, 16385), kDamaged},
        {"width 0", sized(0, 1), kDamaged},
        {"compression 2", other, kNotPicture},
        {"hold and modify", camg(0x800), kNotPicture},
        {"extra half-brite", camg(0x80), kNotPicture},
        {"a CAT container", QByteArray("CAT \0\0\0\x04ILBM", 12) + valid, kNotPicture},
        {"a LIST container", QByteArray("LIST\0\0\0\x04ILBM", 12) + valid, kNotPicture},
        {"a FORM of sound", iffForm("8SVX", iffChunk("VHDR", QByteArray(20, '\0'))), kNotPicture},
    };
    for (const auto& c : cases)
        EXPECT_EQ(refusal(c.bytes), c.message) << c.name;
    EXPECT_EQ(refusal(valid), QStringLiteral("accepted"));
    // 1000 x 1000 is 1,000,000 pixels, one over the bound of 999,999.
    EXPECT_EQ(refusal(sized(1000, 1000), 999'999), QStringLiteral("Picture is too large: 1000x1000 pixels"));
}

#if !defined(__SANITIZE_ADDRESS__)
// Virtual memory of this process, in bytes.
rlim_t addressSpaceInUse()
{
    // The first field of /proc/self/statm is the process's total size in pages; a file that is
    // missing or cannot be parsed leaves 0.
    long pages = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    // Pages times the page size give bytes.
    return rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE));
}

// Exits 0 when bytes are refused as damaged in a process that cannot have 64 MB more.
void decodeWithin64MBMore(const QByteArray& bytes)
{
    // 64 << 20 is 67,108,864 bytes above what the process already maps.
    const rlim_t limit = addressSpaceInUse() + (rlim_t(64) << 20);
    const rlimit both{limit, limit};
    // Both the soft and the hard limit are set, so allocations beyond the cap fail in this child.
    setrlimit(RLIMIT_AS, &both);
    // _exit skips destructors and atexit handlers in the child. Any result other than kDamaged,
    // including accepted, gives status 1.
    _exit(refusal(bytes) == kDamaged ? 0 : 1);
}

// EXPECT_EXIT runs the decode in a child process, so the address-space limit never reaches the
// other tests.
TEST(IffDecodingDeathTest, RefusesAHugeHeaderBeforeMakingItsPicture)
{
    // 10000 x 10000 pixels claimed over a body of 64 bytes: refused before 100 MB are asked for.
    IffLayout l = small(8, true);
    // 10000 x 10000 is 100,000,000 pixels. The expected kDamaged shows the pixel bound does not
    // refuse it, so only the short body can stop the decode.
    l.width = 10000;
    l.height = 10000;
    const QByteArray bytes = withBmhd(l, QByteArray(64, '\0'));
    EXPECT_EXIT(decodeWithin64MBMore(bytes), ::testing::ExitedWithCode(0), "");
}
#endif

} // namespace
