#include "animation/spin_colors.h"
#include "document/saving.h"
#include "export_fixture.h"
#include "exporting/cycling_export.h"
#include "importing/cycle_import.h"
#include "support/iff_fixture.h"

#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace rv;
using namespace rv::test;

namespace {

bool corner(int x, int y)
{
    return x >= 300 && y >= 185;
}

bool band(int, int y)
{
    return y >= 50 && y < 90;
}

struct PictureCase {
    const char* name;
    int n;
    std::function<bool(int, int)> area;
    // Changes made after loading, as editing would: spin pixels in no colour layer or in two.
    std::function<void(Document&)> edit = [](Document&) {};
    // More spin colours after loading, which puts ordinary pixels in spin colours' entries (a save
    // moves them to their nearest colours).
    int moreColors = 0;
};

void uncolourAndOverlap(Document& doc)
{
    for (int x = 0; x < 40; ++x) {
        for (int k = 0; k < doc.spinCount(); ++k)
            doc.SpinColorLayers[k]->setPixel(x, 60, false);
        doc.SpinColorLayers[1]->setPixel(x, 70, true);
    }
}

const PictureCase kPictures[] = {{"8 colours in a corner", 8, corner},
                                 {"32 colours in a band", 32, band},
                                 {"2 colours in a band", 2, band},
                                 {"16 colours, edited", 16, band, uncolourAndOverlap},
                                 {"8 colours made 12", 8, band, [](Document&) {}, 4}};

// The palette after steps of reverse cycling of low..high: every entry takes the colour of the entry
// above it, high takes low's.
std::vector<ColorValue> reverseCycled(std::vector<ColorValue> palette, int low, int high, int steps)
{
    for (int s = 0; s < steps; ++s)
        std::rotate(palette.begin() + low, palette.begin() + low + 1, palette.begin() + high + 1);
    return palette;
}

// The first pixel where indexes in palette, cycled `phase` steps backwards over the top n entries,
// differ from the spinning's view at phase.
QString firstCycledDifference(const Document& doc, const std::vector<std::uint8_t>& indexes,
                              const std::vector<ColorValue>& palette, int phase)
{
    const std::vector<ColorValue> shown = reverseCycled(palette, 256 - doc.spinCount(), 255, phase);
    LayerBitmap view;
    ComposeSpinView(doc, phase, view);
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            if (view.pixel(x, y) != shown[indexes[std::size_t(y * kPictureWidth + x)]])
                return QStringLiteral("frame %1, pixel (%2, %3)").arg(phase).arg(x).arg(y);
    return {};
}

class CyclingExport : public TempFilesTest {
protected:
    Feedback quiet;

    Document picture(const PictureCase& c)
    {
        Document doc = loadDocument(put(QStringLiteral("spin.bmp"), spinPicture(c.n, c.area)));
        c.edit(doc);
        if (c.moreColors > 0) {
            std::uint8_t count = 0;
            SpinColorSet colors;
            GetSpinColors(doc, count, colors);
            SetSpinColors(doc, std::uint8_t(count + c.moreColors), colors);
        }
        return doc;
    }
    Document imported(const QByteArray& file)
    {
        const QString path = put(QStringLiteral("picture.lbm"), file);
        Document doc;
        AdoptImportedPicture(doc, ImportResult(ReadImportSource(path), {}), path, quiet);
        return doc;
    }
    QByteArray saved(Document& doc)
    {
        const QString path = dir.filePath(QStringLiteral("saved.bmp"));
        SavePicture(doc, path, quiet);
        return readFile(path);
    }
    // The picture as a save writes it, opened again: what a viewer of the saved file shows. (A spin
    // pixel in no colour layer, white while spinning, is saved in spin colour 0, one in two layers in
    // the lower one, and an ordinary pixel in a spin colour's entry in its nearest colour.)
    Document savedAndLoaded(const PictureCase& c)
    {
        Document doc = picture(c);
        saved(doc);
        return loadDocument(dir.filePath(QStringLiteral("saved.bmp")));
    }
};

TEST_F(CyclingExport, IlbmCyclesTheSpinColoursAsTheSpinningDoes)
{
    for (const PictureCase& c : kPictures) {
        SCOPED_TRACE(c.name);
        Document doc = picture(c);
        const IffPicture ilbm = DecodeIff(SpinIlbm(doc), kPixelCount);
        ASSERT_EQ(QSize(ilbm.width, ilbm.height), QSize(320, 200));
        EXPECT_EQ(ilbm.planes, 8);
        ASSERT_EQ(ilbm.cycles, (std::vector<CycleRange>{{256 - doc.spinCount(), 255, kCrngRate120ms, true, true}}));
        EXPECT_NEAR(kCrngRate120ms * 60 / 16384.0, 1 / 0.120, 0.01) << "steps a second";
        const Document asSaved = savedAndLoaded(c);
        for (int p = 0; p < doc.spinCount(); ++p)
            EXPECT_EQ(firstCycledDifference(asSaved, ilbm.indexes, ilbm.palette, p), QString());
        // Its pixels are those a save writes.
        const SavedPixels pixels = PixelsAsSaved(doc);
        EXPECT_EQ(ilbm.indexes, pixels.indexes);
        const QByteArray file = saved(doc);
        for (int y = 0; y < kPictureHeight; ++y)
            ASSERT_EQ(file.mid(kHeaderSize + 2 * (kPictureHeight - 1 - y) * kPictureWidth, kPictureWidth),
                      QByteArray(reinterpret_cast<const char*>(ilbm.indexes.data()) + y * kPictureWidth, kPictureWidth))
                << y;
    }
}

TEST_F(CyclingExport, PlayerJsonCyclesTheSpinColoursAsTheSpinningDoes)
{
    for (const PictureCase& c : kPictures) {
        SCOPED_TRACE(c.name);
        Document doc = picture(c);
        const QJsonObject json = QJsonDocument::fromJson(SpinPlayerJson(doc, QStringLiteral("a \"b\".bmp"))).object();
        EXPECT_EQ(json.keys(), (QStringList{"colors", "cycles", "filename", "height", "pixels", "width"}));
        EXPECT_EQ(json[QStringLiteral("filename")], QStringLiteral("a \"b\".bmp"));
        EXPECT_EQ(json[QStringLiteral("width")], 320);
        EXPECT_EQ(json[QStringLiteral("height")], 200);
        EXPECT_EQ(
            json[QStringLiteral("cycles")],
            (QJsonArray{QJsonObject{{"rate", 2333}, {"reverse", 2}, {"low", 256 - doc.spinCount()}, {"high", 255}}}));
        EXPECT_NEAR(2333 / 280.0, 1 / 0.120, 0.01) << "steps a second";
        std::vector<ColorValue> palette;
        for (const QJsonValue entry : json[QStringLiteral("colors")].toArray()) {
            const QJsonArray rgb = entry.toArray();
            ASSERT_EQ(rgb.size(), 3);
            palette.push_back(ColorValue(rgb[0].toInt()) | ColorValue(rgb[1].toInt()) << 8 |
                              ColorValue(rgb[2].toInt()) << 16);
        }
        ASSERT_EQ(palette.size(), 256u);
        std::vector<std::uint8_t> indexes;
        for (const QJsonValue v : json[QStringLiteral("pixels")].toArray())
            indexes.push_back(std::uint8_t(v.toInt()));
        ASSERT_EQ(indexes.size(), std::size_t(kPixelCount));
        const Document asSaved = savedAndLoaded(c);
        for (int p = 0; p < doc.spinCount(); ++p)
            EXPECT_EQ(firstCycledDifference(asSaved, indexes, palette, p), QString());
    }
}

TEST_F(CyclingExport, ImportingTheIlbmBackSavesTheSameBytes)
{
    for (const PictureCase& c : kPictures) {
        SCOPED_TRACE(c.name);
        Document original = picture(c);
        // The bytes a save keeps from a loaded bitmap's header (resolution, reserved words) are no part
        // of the picture, and an ILBM has none.
        original.FileHeader = {};
        const QByteArray ilbm = SpinIlbm(original);
        Document back = imported(ilbm);
        EXPECT_EQ(saved(back), saved(original));
        EXPECT_EQ(SpinIlbm(back), ilbm);
    }
}

TEST_F(CyclingExport, AnIlbmFromElsewhereComesBackWithTheSameMotion)
{
    // A forward range in the middle of the palette, the picture's own colours around it.
    IffLayout l;
    l.compressed = true;
    l.palette = distinctPalette(256);
    l.pixel = [](int x, int y) { return std::uint8_t((x / 3 + y) % 256); };
    l.extraChunks = crngChunk(4000, 1, 100, 119) + crngChunk(0, 0, 0, 0);
    Document first = imported(makeIff(l));
    ASSERT_EQ(first.spinCount(), 20);
    const QByteArray ilbm = SpinIlbm(first);
    Document second = imported(ilbm);
    EXPECT_EQ(SpinIlbm(second), ilbm);
    EXPECT_EQ(saved(second), saved(first));
}

TEST_F(CyclingExport, NetpbmDecodesTheIlbmToTheView)
{
    const QString ilbmtoppm = QStandardPaths::findExecutable(QStringLiteral("ilbmtoppm"));
    ASSERT_FALSE(ilbmtoppm.isEmpty()) << "needs netpbm's ilbmtoppm (scripts/deps installs it)";
    for (const PictureCase& c : kPictures) {
        SCOPED_TRACE(c.name);
        Document doc = picture(c);
        const QString path = put(QStringLiteral("spin.lbm"), SpinIlbm(doc));
        const ProcessRun run = runProgram(ilbmtoppm, {path}, QProcessEnvironment::systemEnvironment());
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QImage decoded = QImage::fromData(run.out, "PPM");
        ASSERT_FALSE(decoded.isNull());
        EXPECT_EQ(firstDifference(decoded, savedAndLoaded(c), 0, 1), QString());
    }
}

TEST(AnimationFormats, AreChosenByExtension)
{
    const struct {
        const char* path;
        std::optional<AnimationFormat> format;
    } cases[] = {{"a.gif", AnimationFormat::Gif},
                 {"a.GIF", AnimationFormat::Gif},
                 {"a.lbm", AnimationFormat::Ilbm},
                 {"dir.x/a.IFF", AnimationFormat::Ilbm},
                 {"a.json", AnimationFormat::PlayerJson},
                 {"a.png", std::nullopt},
                 {"gif", std::nullopt},
                 {"a.lbm.bak", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(animationFormatOf(QString::fromLatin1(c.path)), c.format) << c.path;
}

} // namespace
