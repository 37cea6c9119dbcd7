#include "document/blank_document.h"
#include "document/loading.h"
#include "document/saving.h"
#include "support/temp_files.h"

#include <gtest/gtest.h>

using namespace rv;
using namespace rv::test;

namespace {

class BlankDocument : public TempFilesTest {
protected:
    Feedback quiet;
};

// Both rasters missing, or both there with the same pixels.
template <class Raster> bool sameRaster(const std::unique_ptr<Raster>& a, const std::unique_ptr<Raster>& b)
{
    return a && b ? *a == *b : !a && !b;
}

} // namespace

// Loading a picture without spin colours whose pixels and palette are all black makes exactly the
// document the factory makes, raster for raster.
TEST_F(BlankDocument, IsWhatLoadingABlackPictureLeaves)
{
    BmpLayout black;
    black.pixel = [](int, int) { return std::uint8_t(0); };
    Document loaded;
    LoadPicture(loaded, put(QStringLiteral("black.bmp"), makeBmp(black)), quiet);
    const Document blank = blankDocument(16);

    EXPECT_EQ(*blank.PixelBuffer, *loaded.PixelBuffer);
    EXPECT_EQ(blank.PaletteTable, loaded.PaletteTable);
    EXPECT_EQ(blank.SpinColorCount, loaded.SpinColorCount);
    EXPECT_EQ(blank.HasSpinInfo, loaded.HasSpinInfo);
    EXPECT_TRUE(sameRaster(blank.SpinAreaLayer, loaded.SpinAreaLayer));
    for (int k = 0; k < kMaxSpinColors; ++k)
        EXPECT_TRUE(sameRaster(blank.SpinColorLayers[k], loaded.SpinColorLayers[k])) << k;
    EXPECT_TRUE(sameRaster(blank.PreviewFrame, loaded.PreviewFrame));
    EXPECT_TRUE(sameRaster(blank.InputImage, loaded.InputImage));
    EXPECT_EQ(blank.BeginIndex, loaded.BeginIndex);
    EXPECT_EQ(blank.EndIndex, loaded.EndIndex);
    EXPECT_FALSE(blank.loaded());
}

// Any count from 1 to 32: exactly n black colour layers, the whole ramp chosen, and a document
// complete enough to paint, save and load back as the spin bitmap it describes.
TEST_F(BlankDocument, AnyCountSavesAndLoadsBack)
{
    for (int n : {1, 16, 17, 32}) {
        Document doc = blankDocument(n);
        ASSERT_EQ(doc.SpinColorCount, n);
        EXPECT_EQ(doc.EndIndex, n - 1);
        EXPECT_EQ(doc.SpinAreaLayer->countWhite(), 0) << n;
        for (int k = 0; k < kMaxSpinColors; ++k) {
            ASSERT_EQ(doc.SpinColorLayers[k] != nullptr, k < n) << n << " " << k;
            if (k < n) {
                EXPECT_EQ(doc.SpinColorLayers[k]->countWhite(), 0) << n << " " << k;
            }
            EXPECT_EQ(doc.spinColor(k), k < std::min(n, 16) ? defaultSpinColor(k) : kBlack) << n << " " << k;
        }

        const QRect area(10, 20, 30, 40);
        doc.SpinAreaLayer->fillRect(area, true);
        doc.SpinColorLayers[n - 1]->fillRect(area, true);
        const QString path = dir.filePath(QStringLiteral("blank%1.bmp").arg(n));
        SavePicture(doc, path, quiet);
        Document back;
        LoadPicture(back, path, quiet);
        ASSERT_EQ(back.SpinColorCount, n);
        EXPECT_EQ(*back.SpinAreaLayer, *doc.SpinAreaLayer) << n;
        EXPECT_EQ(back.SpinColorLayers[n - 1]->countWhite(), area.width() * area.height()) << n;
    }
}
