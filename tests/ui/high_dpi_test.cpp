// Screens with two device pixels to a unit. ctest runs the HighDpiWindow tests a second time with
// QT_SCALE_FACTOR=2 (the ui-hidpi test); at any other ratio they are skipped.
#include "support/ui_fixture.h"
#include "ui/controls.h"

#include <QApplication>
#include <QTabWidget>

using namespace rv;
using namespace rv::test;

namespace {

using HighDpiWindow = MainWindowTest;

// The largest and the mean difference of any channel between a and b, of the same size.
struct Difference {
    int largest = 0;
    double mean = 0;
};
Difference difference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    Difference d;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            for (const int shift : {0, 8, 16, 24}) {
                const int one = std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF));
                d.largest = std::max(d.largest, one);
                d.mean += one;
            }
        }
    d.mean /= 4.0 * x.width() * x.height();
    return d;
}

// Every device pixel of control, grabbed at the screen's ratio, shows the pixel of its raster that
// its unit shows: each raster pixel a sharp block, nothing blended with its neighbours.
void expectSharpBlocks(rv::ui::ImageControl* control)
{
    const QImage shown = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage raster = control->image()->convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), control->size() * 2);
    int wrong = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QPoint unit(x / 2, y / 2);
            const QPoint source(unit.x() * raster.width() / control->width(),
                                unit.y() * raster.height() / control->height());
            wrong += shown.pixel(x, y) != raster.pixel(source);
        }
    EXPECT_EQ(wrong, 0) << control->width() << "x" << control->height();
}

} // namespace

TEST_F(HighDpiWindow, PictureAndPaletteStripShowEveryPixelAsASharpBlock)
{
    if (qApp->devicePixelRatio() != 2) GTEST_SKIP() << "runs under QT_SCALE_FACTOR=2";
    form1->LoadPicture(plainPicture());
    form1->PageControl1->setCurrentIndex(1);
    expectSharpBlocks(form1->ShowImage);
    expectSharpBlocks(form1->PaletteImage);
    form1->ZinBClick();
    expectSharpBlocks(form1->ShowImage);
}

TEST_F(HighDpiWindow, GlyphsAreDrawnAfreshForTwoDevicePixelsToAUnit)
{
    std::vector<const rv::ui::SpeedButton*> buttons = {form1->OpenB,     form1->SaveB,   form1->ZinB,
                                                       form1->ZoutB,     form1->PlayB,   form1->RefreshB,
                                                       form1->ViewSpinB, form1->ViewBMPB};
    buttons.insert(buttons.end(), form1->SB.begin(), form1->SB.end());
    buttons.insert(buttons.end(), form1->CB.begin(), form1->CB.end());
    for (const rv::ui::SpeedButton* button : buttons) {
        const QImage single = button->icon().pixmap(QSize(18, 18), 1.0).toImage();
        const QImage twice = button->icon().pixmap(QSize(18, 18), 2.0).toImage();
        ASSERT_EQ(twice.size(), QSize(36, 36)) << button->toolTip().toStdString();
        // The same drawing: halved again it is the glyph at one device pixel to a unit ...
        EXPECT_LE(difference(twice.scaled(18, 18, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), single).mean, 12)
            << button->toolTip().toStdString();
        // ... but not that glyph enlarged, blurred or blocky.
        for (const Qt::TransformationMode mode : {Qt::FastTransformation, Qt::SmoothTransformation})
            EXPECT_GE(difference(twice, single.scaled(36, 36, Qt::IgnoreAspectRatio, mode)).largest, 48)
                << button->toolTip().toStdString() << " " << mode;
    }
}
