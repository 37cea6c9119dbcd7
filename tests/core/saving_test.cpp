/*
 * Checks saving a loaded picture as a 320x400, 8-bit indexed BMP whose 200 picture rows are each
 * written twice, bottom row first. Helper functions work out the bytes the saving rules should
 * give: the nearest-colour rule, the spin-pixel layer choice and the header fields kept from the
 * loaded template. Each case loads a BMP built by the fixtures, may edit the document's layers,
 * calls SavePicture, and compares the written bytes with that prediction or reads them back. The
 * last case also hands the file to Qt, Pillow and ImageMagick when they are installed.
 */
#include "document/errors.h"
#include "document/loading.h"
#include "document/saving.h"
#include "support/fixtures.h"
#include "support/temp_files.h"
#include "support/unwritable.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <sys/resource.h>

using namespace rv;
using namespace rv::test;

namespace {

// Reads the byte as unsigned, so that values of 128 and above do not sign-extend when shifted.
std::uint8_t at(const QByteArray& b, int i) { return std::uint8_t(b[i]); }
// Little-endian 32-bit read, as BMP header fields are stored.
std::uint32_t le32(const QByteArray& b, int i)
{
    // Only the top byte is widened to 32 bits before its shift; the lower three fit in int after
    // promotion.
    return at(b, i) | at(b, i + 1) << 8 | at(b, i + 2) << 16 | std::uint32_t(at(b, i + 3)) << 24;
}
// Little-endian 32-bit write, the inverse of le32.
void put32(QByteArray& b, int i, std::uint32_t v)
{
    for (int k = 0; k < 4; ++k) b[i + k] = char(v >> (8 * k));
}

// The index a written file holds for picture pixel (x, y), y from the top, in the first or second
// of the two file rows that show picture row y.
std::uint8_t writtenIndex(const QByteArray& file, int x, int y, int copy = 0)
{
    // The pixel data starts at 1078 (54 header bytes plus 256 four-byte palette entries), and rows
    // run bottom-up, so picture row y lands on file rows 2(199-y) and the one after. For example,
    // y = 7 gives file rows 384 and 385.
    return at(file, 1078 + (2 * (199 - y) + copy) * 320 + x);
}

// The nearest remaining colour, straight from the rule: lowest index among the smallest
// (|dr| + |dg| + |db|) div 3 over entries 0..count-1.
int nearestByRule(const Document& doc, int count, ColorValue c)
{
    // The strict < below keeps the first, lowest index when two entries tie.
    int best = 9999, result = 0;
    for (int k = 0; k < count; ++k) {
        const ColorValue e = doc.paletteEntry(k);
        int sum = 0;
        // Sums the absolute differences of the three 8-bit channels at bits 0, 8 and 16.
        for (int s : {0, 8, 16}) sum += std::abs(int((c >> s) & 255) - int((e >> s) & 255));
        if (sum / 3 < best) best = sum / 3, result = k;
    }
    return result;
}

// The file the saving rules give for doc as it stands, its header fields from templ, byte by byte
// as the format's table sets them for a standard template.
QByteArray expectedFile(const Document& doc, const QByteArray& templ)
{
    // Spin colours take the top n palette slots. For example, n = 16 makes first 240.
    const int n = doc.SpinColorCount, first = 256 - n;
    QByteArray out = templ.left(1078);
    // File size: 1078 header and palette bytes plus 320 x 400 one-byte pixels, that is 1078 +
    // 128000.
    put32(out, 2, 129078);
    put32(out, 10, 1078);
    // Height 400 (0x0190), little-endian, in the height field.
    out[22] = char(0x90), out[23] = char(0x01);
    // Image size 128000 (0x0001F400): only its two middle bytes are non-zero.
    out[35] = char(0xF4), out[36] = char(0x01);
    // Only the low byte of each resolution field is set; bytes 39..41 and 43..45 stay as in the
    // template.
    out[38] = char(206), out[42] = char(196);
    // The colours-used field is zeroed whenever its low byte is non-zero. A template value of 236
    // becomes 0, while 256 has a low byte of 0 and is kept.
    if (at(templ, 46) != 0) put32(out, 46, 0);
    // Colours-important is written as the number of ordinary entries, 256 - n.
    put32(out, 50, std::uint32_t(first));
    for (int i = 0; i < 256; ++i) {
        // The top n entries carry the spin colours and the rest keep the document palette.
        // ColorValue's bits 16..23 go to the first (blue) byte of each BGR0 entry.
        const ColorValue c = i >= first ? doc.spinColor(i - first) : doc.paletteEntry(i);
        out[54 + 4 * i] = char(c >> 16), out[55 + 4 * i] = char(c >> 8), out[56 + 4 * i] = char(c), out[57 + 4 * i] = 0;
    }
    for (int j = 0; j < 200; ++j) {
        QByteArray row(320, '\0');
        for (int x = 0; x < 320; ++x) {
            // Buffer row j holds picture row 199 - j, so the buffer is walked in the file's
            // bottom-up order.
            const int y = 199 - j;
            const int v = (*doc.PixelBuffer)[j * 320 + x];
            // A pixel inside the spin area is written as a spin index, whatever the buffer holds
            // there.
            if (doc.SpinAreaLayer->isWhite(x, y)) {
                int k = 0;  // colour 0 unless a higher layer claims the pixel
                // The downward loop leaves k at the lowest layer from 1 up that holds the pixel.
                // Layers 3 and 7 give 3; layers 0 and 5 give 5.
                for (int i = n - 1; i >= 1; --i)
                    if (doc.SpinColorLayers[i]->isWhite(x, y)) k = i;
                row[x] = char(first + k);
            } else {
                // An ordinary pixel whose index falls in the spin range moves to its nearest
                // colour among the remaining entries. Lower indexes are written unchanged.
                row[x] = char(v >= first ? nearestByRule(doc, first, doc.paletteEntry(v)) : v);
            }
        }
        // Each picture row is written twice, giving 400 file rows.
        out += row + row;
    }
    return out;
}

// Pixels with a band of spin indexes cycling through the spin range, ordinary ones elsewhere.
std::uint8_t spinPattern(int n, int x, int y)
{
    // One diagonal in five carries spin indexes. For example, with n = 16 pixel (7, 3) gets 240 +
    // 7.
    if ((x + y) % 5 == 0) return std::uint8_t(256 - n + (x % n));
    // The other pixels stay below 256 - n, so they are never in the spin range.
    return std::uint8_t((x * 3 + y) % (256 - n));
}

// Feedback that records every caption, the last progress value and whether progress is visible.
class RecordingFeedback : public Feedback {
public:
    QStringList captions;
    int lastProgress = -1;
    bool progressShown = false;
    void setCaption(const QString& text) override { captions << text; }
    void showProgress(bool visible) override { progressShown = visible; }
    void setProgress(int percent) override { lastProgress = percent; }
};

// Fixture giving each test a silent Feedback and an empty Document; files go into the
// TempFilesTest directory.
class Saving : public TempFilesTest {
protected:
    Feedback quiet;
    Document doc;

    QString save(Document& d, const QString& name)
    {
        // Returns the full path, which the tests also compare with the document's FileName.
        const QString target = dir.filePath(name);
        SavePicture(d, target, quiet);
        return target;
    }
    // An ordinary picture with the test palette (indexes (x + file row) & 255, so the top entries are
    // in use) where palette[i] is changed as given, loaded.
    void loadPlain(Document& d, const std::function<void(std::array<ColorValue, 256>&)>& change = {},
                   const std::function<std::uint8_t(int, int)>& pixel = {})
    {
        // With no change and no pixel function, makeBmp's default indexes and the test palette are
        // used.
        BmpLayout layout;
        layout.palette = testPalette();
        if (change) change(layout.palette);
        // makeBmp counts rows from the bottom of the file, so its row is turned into a picture y
        // counted from the top.
        if (pixel) layout.pixel = [pixel](int x, int row) { return pixel(x, 199 - row); };
        LoadPicture(d, put(QStringLiteral("plain.bmp"), makeBmp(layout)), quiet);
    }
};

}  // namespace

TEST_F(Saving, LoadThenSaveWritesWhatTheRulesGiveAndReadsBack)
{
    struct Case {
        int height;
        int n;  // 0: an ordinary picture
        std::uint32_t clrUsed;
    };
    // Each case sets the template height (200 or 400 rows), the spin colour count and the
    // colours-used field, so as to reach both header branches.
    for (const Case c : {Case{200, 0, 0}, Case{200, 0, 236}, Case{400, 0, 256}, Case{200, 1, 0}, Case{400, 16, 0},
                         Case{200, 24, 0}, Case{200, 32, 256}, Case{400, 32, 0}}) {
        SCOPED_TRACE(testing::Message() << "height " << c.height << " N " << c.n << " clrUsed " << c.clrUsed);
        BmpLayout layout;
        layout.height = c.height;
        layout.clrUsed = c.clrUsed;
        // A non-zero colours-important marks the source as a spin picture with n colours; 0 leaves
        // the loader to its default.
        layout.clrImportant = c.n ? std::uint32_t(256 - c.n) : 0;
        layout.palette = testPalette();
        // The lambda captures c by reference, which is safe because makeBmp runs within this
        // iteration.
        if (c.n) layout.pixel = [&c](int x, int row) { return spinPattern(c.n, x, c.height - 1 - row); };
        const QByteArray source = makeBmp(layout);
        Document d;
        LoadPicture(d, put(QStringLiteral("source.bmp"), source), quiet);
        // The prediction is made before saving, since saving changes the document's buffer and
        // layers.
        const QByteArray expected = expectedFile(d, source);

        const QByteArray first = readFile(save(d, QStringLiteral("first.bmp")));
        ASSERT_EQ(first.size(), 129078);
        EXPECT_TRUE(first == expected);
        EXPECT_EQ(d.FileName, dir.filePath(QStringLiteral("first.bmp")));
        // A successful save clears the changed flag.
        EXPECT_FALSE(d.PictureChanged);
        // Saved again, now with the written file as template: the same bytes.
        EXPECT_TRUE(readFile(save(d, QStringLiteral("second.bmp"))) == first);

        Document back;
        LoadPicture(back, dir.filePath(QStringLiteral("second.bmp")), quiet);
        // A source loaded as an ordinary picture still comes back with 16 spin colours.
        const int n = c.n ? c.n : 16;
        EXPECT_EQ(back.SpinColorCount, n);
        for (int k = 0; k < n; ++k) EXPECT_EQ(back.spinColor(k), d.spinColor(k)) << k;
        EXPECT_TRUE(*back.SpinAreaLayer == *d.SpinAreaLayer);
        for (int k = 0; k < n; ++k) EXPECT_TRUE(*back.SpinColorLayers[k] == *d.SpinColorLayers[k]) << k;
        // Reading the file back must rebuild exactly the layers, buffer and palette the save left
        // behind.
        EXPECT_EQ(*back.PixelBuffer, *d.PixelBuffer);
        for (int i = 0; i < 256; ++i) EXPECT_EQ(back.paletteEntry(i), d.paletteEntry(i)) << i;
    }
}

TEST_F(Saving, OrdinaryPixelsMoveToTheNearestRemainingColour)
{
    // A grey entry 245 in a black palette, with two candidates at the given component differences:
    // d = sum div 3 is compared, and among equal d the lower index wins.
    struct Case {
        int sumAt5, sumAt9;
        int expected;
    };
    // Each case gives the channel-sum differences of entries 5 and 9 from entry 245. For example,
    // sums 6 and 5 give d = 2 and 1, so 9 wins; sums 2 and 0 both give d = 0, so the lower index 5
    // wins.
    for (const Case c : {Case{4, 3, 5}, Case{3, 4, 5}, Case{6, 5, 9}, Case{2, 0, 5}}) {
        SCOPED_TRACE(testing::Message() << "sums " << c.sumAt5 << ", " << c.sumAt9);
        Document d;
        loadPlain(
            d,
            [&c](std::array<ColorValue, 256>& p) {
                // The rest of the palette is black, at d = 100 from grey, so only entries 5 and 9
                // can win.
                p.fill(0);
                p[245] = 0x646464;
                // Adding the sum to the whole value changes only the lowest channel, because 0x64
                // plus at most 6 stays below 256.
                p[5] = 0x646464 + ColorValue(c.sumAt5);
                p[9] = 0x646464 + ColorValue(c.sumAt9);
            },
            [](int x, int y) { return std::uint8_t(x == 5 && y == 7 ? 245 : x == 6 && y == 7 ? 100 : 0); });
        const QByteArray file = readFile(save(d, QStringLiteral("out.bmp")));
        EXPECT_EQ(writtenIndex(file, 5, 7, 0), c.expected);
        EXPECT_EQ(writtenIndex(file, 5, 7, 1), c.expected);
        EXPECT_EQ(writtenIndex(file, 6, 7), 100);  // below the spin entries: kept
        // The save also writes the moved index back into the document's buffer.
        EXPECT_EQ((*d.PixelBuffer)[bufferOffset(5, 7)], c.expected);
    }

    // Index 250 with exactly the colour of entry 17, no lower entry as close: it becomes 17, and
    // entry 250 of the written palette is spin colour 10.
    Document d;
    loadPlain(d, [](std::array<ColorValue, 256>& p) { p[250] = p[17]; },
              [](int x, int y) { return std::uint8_t(x == 3 && y == 4 ? 250 : 1); });
    const QByteArray file = readFile(save(d, QStringLiteral("out.bmp")));
    // Index 250 is in the spin range for 16 colours, so the pixel moves to 17, where the distance
    // is 0.
    EXPECT_EQ(writtenIndex(file, 3, 4), 17);
    EXPECT_EQ(colorFromFile(reinterpret_cast<const std::uint8_t*>(file.constData()) + 54 + 4 * 250),
              defaultSpinColor(10));
    EXPECT_EQ(d.paletteEntry(250), defaultSpinColor(10));
}

TEST_F(Saving, TellsHowManyOrdinaryPixelsOfHowManyColoursMoved)
{
    // Indexes 250 and 251 on three rows, 100 in between; the spin area covers some 250s, which keep
    // their index and do not count.
    Document d;
    loadPlain(d, {}, [](int x, int y) { return std::uint8_t(y < 3 ? (x < 200 ? 250 : 251) : 100); });
    // The area covers 50 x 2 = 100 pixels of index 250, which are written as spin pixels and not
    // counted as moved.
    d.SpinAreaLayer->fillRect(QRect(0, 0, 50, 2), true);
    const Recoloring moved = SavePicture(d, dir.filePath(QStringLiteral("out.bmp")), quiet);
    // Three rows of 320 pixels move, less the 100 in the area, giving 860; 250 and 251 count as 2
    // colours.
    EXPECT_EQ(moved.pixels, 3 * 320 - 100);
    EXPECT_EQ(moved.colors, 2);
    // The first save wrote the moved indexes into the buffer, so the second finds none to move.
    EXPECT_EQ(SavePicture(d, dir.filePath(QStringLiteral("again.bmp")), quiet).pixels, 0) << "nothing left to move";

    struct Case {
        Recoloring moved;
        const char* report;
    };
    // The report is empty for nothing moved; it switches between singular and plural wording and
    // groups thousands with commas.
    for (const Case& c : {Case{{0, 0}, ""}, Case{{1, 1}, "Saved. 1 pixel in 1 colour moved to its nearest colour."},
                          Case{{7, 1}, "Saved. 7 pixels in 1 colour moved to their nearest colour."},
                          Case{{1234, 5}, "Saved. 1,234 pixels in 5 colours moved to their nearest colours."},
                          Case{{64000, 32}, "Saved. 64,000 pixels in 32 colours moved to their nearest colours."}})
        EXPECT_EQ(RecoloringReport(c.moved), QString::fromLatin1(c.report));
}

TEST_F(Saving, SpinPixelsTakeTheLowestColourLayerHoldingThem)
{
    loadPlain(doc);
    // loadPlain gives an ordinary picture, which loads with 16 spin colours.
    const int first = 256 - 16;
    for (int x : {10, 11, 12}) doc.SpinAreaLayer->setPixel(x, 20, true);
    doc.SpinColorLayers[3]->setPixel(10, 20, true);  // layers 3 and 7
    doc.SpinColorLayers[7]->setPixel(10, 20, true);
    doc.SpinColorLayers[0]->setPixel(12, 20, true);  // layers 0 and 5: layer 0 gives way
    doc.SpinColorLayers[5]->setPixel(12, 20, true);
    doc.SpinColorLayers[2]->setPixel(13, 20, true);  // outside the spin area: an ordinary pixel
    const QByteArray file = readFile(save(doc, QStringLiteral("out.bmp")));
    EXPECT_EQ(writtenIndex(file, 10, 20), first + 3);
    EXPECT_EQ(writtenIndex(file, 11, 20), first);  // in no layer: spin colour 0
    EXPECT_EQ(writtenIndex(file, 12, 20), first + 5);
    EXPECT_LT(writtenIndex(file, 13, 20), first);
    // The document holds what was written: layer 0 took the unclaimed pixel.
    EXPECT_TRUE(doc.SpinColorLayers[0]->isWhite(11, 20));
    EXPECT_FALSE(doc.SpinColorLayers[0]->isWhite(12, 20));
    // The buffer takes the written spin index for the pixel, not its earlier ordinary index.
    EXPECT_EQ((*doc.PixelBuffer)[bufferOffset(11, 20)], first);
}

TEST_F(Saving, ShowsCaptionsAndProgressWhileItWorks)
{
    loadPlain(doc);
    RecordingFeedback feedback;
    SavePicture(doc, dir.filePath(QStringLiteral("Out.bmp")), feedback);
    // Two working captions come first, then the title caption with the target's file name as
    // given.
    EXPECT_EQ(feedback.captions, QStringList({QStringLiteral("Rearranging palette..."),
                                              QStringLiteral("Writing data..."), QStringLiteral("Rotavue (Out.bmp)")}));
    // Progress stops at 99, and the progress display ends up hidden.
    EXPECT_EQ(feedback.lastProgress, 99);
    EXPECT_FALSE(feedback.progressShown);
}

TEST_F(Saving, HeaderDescribesTheWrittenFileWhateverTheTemplate)
{
    BmpLayout base;
    base.palette = testPalette();
    base.clrImportant = 240;
    base.pixel = [](int x, int row) { return std::uint8_t((x + row) % 256); };
    struct Case {
        const char* what;
        QByteArray bytes;
        std::uint32_t clrUsedWritten;
    };
    // Each variant changes one way the template's layout differs from what is written: row order,
    // header size, a gap before the pixels, RLE8 compression or 256 colours used.
    BmpLayout topDown = base, bigHeader = base, gap = base, used256 = base;
    topDown.height = -200;
    bigHeader.headerSize = 124;
    gap.extraGap = 100;
    used256.clrUsed = 256;
    const Case cases[] = {{"top-down", makeBmp(topDown), 0},
                          {"124-byte header", makeBmp(bigHeader), 0},
                          {"pixels apart from the palette", makeBmp(gap), 0},
                          {"RLE8", makeRle8Bmp(base), 0},
                          {"256 colours used", makeBmp(used256), 256}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray templ = c.bytes;
        // Marks the reserved bytes and the upper resolution bytes so that the written file can be
        // shown to carry them over.
        for (int i : {6, 7, 8, 9, 39, 40, 41, 43, 44, 45}) templ[i] = char(i);  // kept from the template
        Document d;
        LoadPicture(d, put(QStringLiteral("template.bmp"), templ), quiet);
        const QByteArray file = readFile(save(d, QStringLiteral("out.bmp")));
        ASSERT_EQ(file.size(), 129078);
        EXPECT_EQ(file.left(2), QByteArray("BM"));
        EXPECT_EQ(le32(file, 2), 129078u);
        EXPECT_EQ(le32(file, 10), 1078u);
        // Whatever the template had, the written file has a 40-byte info header, 320 x 400, one
        // plane of 8 bits, no compression and 128000 image bytes.
        EXPECT_EQ(le32(file, 14), 40u);
        EXPECT_EQ(le32(file, 18), 320u);
        EXPECT_EQ(le32(file, 22), 400u);
        EXPECT_EQ(le32(file, 26), 0x00080001u);
        EXPECT_EQ(le32(file, 30), 0u);
        EXPECT_EQ(le32(file, 34), 128000u);
        // The template's colours-used field of 0 or 256 survives as written; per expectedFile, a
        // non-zero low byte would zero it.
        EXPECT_EQ(le32(file, 46), c.clrUsedWritten);
        EXPECT_EQ(le32(file, 50), 240u);
        EXPECT_EQ(at(file, 38), 206);
        EXPECT_EQ(at(file, 42), 196);
        for (int i : {6, 7, 8, 9, 39, 40, 41, 43, 44, 45}) EXPECT_EQ(at(file, i), i) << "byte " << i;
        // Decoded as a plain 320x400 picture: picture row y shows as rows 2y and 2y + 1.
        const QImage image = QImage::fromData(file, "BMP");
        ASSERT_EQ(image.size(), QSize(320, 400));
        for (int y : {0, 57, 199})
            for (int x : {0, 100, 319}) {
                // A decoder that knows nothing of the doubling sees picture row y on image rows 2y
                // and 2y + 1.
                EXPECT_EQ(image.pixelIndex(x, 2 * y), (*d.PixelBuffer)[bufferOffset(x, y)]);
                EXPECT_EQ(image.pixelIndex(x, 2 * y + 1), (*d.PixelBuffer)[bufferOffset(x, y)]);
            }
    }
}

TEST_F(Saving, WritesTheSameBytesWhateverBecameOfTheLoadedFile)
{
    // The header fields a save keeps come from the file as it was loaded, not as it is on disk now.
    BmpLayout layout;
    layout.palette = testPalette();
    layout.clrUsed = 256;
    QByteArray original = makeBmp(layout);
    // Distinct marks in the kept bytes make any header read from the disk file instead of the
    // loaded copy show up.
    for (int i : {6, 7, 8, 9, 39, 40, 41, 43, 44, 45})
        original[i] = char(0xA0 + i);
    struct Case {
        const char* what;
        std::function<void(const QString&)> change;
        bool saveInPlace; // Save over the loaded file's name, else Save As to a new one
    };
    // Between loading and saving, the source is left, deleted, moved, shortened or turned into a
    // folder, and each result must still match the same prediction.
    const Case cases[] = {
        {"still there", [](const QString&) {}, false},
        {"deleted", [](const QString& p) { QFile::remove(p); }, false},
        {"deleted, saved under its name", [](const QString& p) { QFile::remove(p); }, true},
        {"moved", [&](const QString& p) { QFile::rename(p, dir.filePath(QStringLiteral("elsewhere.bmp"))); }, false},
        {"replaced by a short file", [](const QString& p) { writeFile(p, QByteArray(20, 'x')); }, true},
        {"replaced by a folder", [](const QString& p) { QFile::remove(p), QDir().mkpath(p + QStringLiteral("/x")); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the folder left by the previous iteration, so that the next put can write a file
        // at that path.
        QDir(dir.filePath(QStringLiteral("loaded.bmp"))).removeRecursively();
        const QString loaded = put(QStringLiteral("loaded.bmp"), original);
        Document d;
        LoadPicture(d, loaded, quiet);
        d.SpinAreaLayer->fillRect(QRect(10, 10, 50, 50), true);
        d.SpinColorLayers[3]->fillRect(QRect(20, 20, 10, 10), true);
        // The prediction is made from the bytes as loaded, so any later change on disk must not
        // matter.
        const QByteArray expected = expectedFile(d, original);
        c.change(loaded);
        const QString target = c.saveInPlace ? loaded : dir.filePath(QStringLiteral("new.bmp"));
        // None of the changes to the loaded file may make the save throw.
        ASSERT_NO_THROW(SavePicture(d, target, quiet));
        EXPECT_EQ(d.FileName, target);
        const QByteArray written = readFile(target);
        ASSERT_EQ(written.size(), 129078);
        EXPECT_TRUE(written == expected);
        for (int i : {6, 7, 8, 9, 39, 40, 41, 43, 44, 45})
            EXPECT_EQ(at(written, i), 0xA0 + i) << "byte " << i;
        // 256 has a low byte of 0, so the colours-used field is kept.
        EXPECT_EQ(le32(written, 46), 256u);
    }
}

namespace {

// Runs a program to its end; its standard output, or nothing when it failed or is not installed.
std::optional<QByteArray> runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A timeout after 30 s, a crash or a non-zero exit all give no output.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

// The first Python here that has Pillow.
QString pythonWithPillow()
{
    // Tries the PATH lookup first, then a fixed path; an empty result means neither can import
    // PIL.
    for (const QString& program : {QStringLiteral("python3"), QStringLiteral("/usr/bin/python3")})
        if (runTool(program, {QStringLiteral("-c"), QStringLiteral("import PIL")})) return program;
    return {};
}

}  // namespace

TEST_F(Saving, WrittenFileReadsInIndependentDecoders)
{
    // A 400-row spin picture with 24 colours exercises the spin palette in the decoders.
    LoadPicture(
        doc, put(QStringLiteral("spin.bmp"), makeSpinBmp(24, 400, [](int x, int y) { return spinPattern(24, x, y); })),
        quiet);
    const QString path = save(doc, QStringLiteral("out.bmp"));
    const QByteArray file = readFile(path);
    // The indexes top row first, and the colours they stand for.
    QByteArray indexes, rgb;
    // File rows run bottom-up, so file row 399 - r becomes the r-th row here, top first.
    for (int r = 0; r < 400; ++r) indexes += file.mid(1078 + (399 - r) * 320, 320);
    for (char v : indexes) {
        const auto* entry = reinterpret_cast<const std::uint8_t*>(file.constData()) + 54 + 4 * std::uint8_t(v);
        // Palette entries are stored B, G, R, so they are reversed into the R, G, B order
        // ImageMagick's rgb output uses.
        rgb += char(entry[2]), rgb += char(entry[1]), rgb += char(entry[0]);
    }
    // Every even row must equal the next one, because picture rows are doubled.
    for (int r = 0; r < 400; r += 2) ASSERT_EQ(indexes.mid(r * 320, 320), indexes.mid((r + 1) * 320, 320)) << r;

    const QImage image(path);
    ASSERT_EQ(image.format(), QImage::Format_Indexed8);
    ASSERT_EQ(image.size(), QSize(320, 400));
    for (int r = 0; r < 400; ++r)
        ASSERT_EQ(QByteArray(reinterpret_cast<const char*>(image.constScanLine(r)), 320), indexes.mid(r * 320, 320))
            << r;

    int others = 0;
    if (const QString python = pythonWithPillow(); !python.isEmpty()) {
        ++others;
        const QString dump = dir.filePath(QStringLiteral("pillow.raw"));
        // The script dumps Pillow's raw pixel bytes to a file and prints width, height and mode;
        // mode P means palette indexes.
        const auto said = runTool(python, {QStringLiteral("-c"),
                                           QStringLiteral("import sys\n"
                                                          "from PIL import Image\n"
                                                          "im = Image.open(sys.argv[1])\n"
                                                          "open(sys.argv[2], 'wb').write(im.tobytes())\n"
                                                          "print(im.size[0], im.size[1], im.mode)\n"),
                                           path, dump});
        ASSERT_TRUE(said);
        EXPECT_EQ(said->trimmed(), QByteArray("320 400 P"));
        // Pillow's raw bytes for a P image are the indexes top row first, as built above.
        EXPECT_TRUE(readFile(dump) == indexes);
    }
    if (const auto said =
            runTool(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%w %h %z %r"), path})) {
        ++others;
        // %w %h %z %r give width, height, depth and image class; PseudoClass means a palette
        // image.
        EXPECT_TRUE(said->startsWith("320 400 8 PseudoClass")) << said->toStdString();
        const auto pixels = runTool(QStringLiteral("convert"),
                                    {path, QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("rgb:-")});
        ASSERT_TRUE(pixels);
        EXPECT_TRUE(*pixels == rgb);
    }
    // Qt's check has already run; the skip only marks that no outside decoder was tried.
    if (others == 0) GTEST_SKIP() << "neither Pillow nor ImageMagick is installed: only Qt's decoder was tried";
}
