// Screens with two device pixels to a unit. ctest runs the HighDpi tests a second time with
// QT_SCALE_FACTOR=2 on a 1280x1024 screen (the ui-hidpi test); those about sharp pixels are skipped at
// any other ratio, those about room on the screen run at both.
#include "importing/import_picture.h"
#include "support/ui_fixture.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "windows/rotavue_import.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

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
    form1->openPicture(plainPicture());
    controls().PageControl1->setCurrentIndex(1);
    expectSharpBlocks(controls().ShowImage);
    expectSharpBlocks(controls().PaletteImage);
    MainWindowDriver::click(controls().ZinB);
    expectSharpBlocks(controls().ShowImage);
}

TEST_F(HighDpiWindow, GlyphsAreDrawnAfreshForTwoDevicePixelsToAUnit)
{
    std::vector<const rv::ui::SpeedButton*> buttons = {controls().OpenB,     controls().SaveB,   controls().ZinB,
                                                       controls().ZoutB,     controls().PlayB,   controls().RefreshB,
                                                       controls().ViewSpinB, controls().ViewBMPB};
    buttons.insert(buttons.end(), controls().SB.begin(), controls().SB.end());
    buttons.insert(buttons.end(), controls().CB.begin(), controls().CB.end());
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

TEST_F(HighDpiWindow, ThePositionPanelShowsTheLastPixelWholeInAnyFont)
{
    form1->openPicture(plainPicture());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form1.get()));
    for (const int pixelSize : {0, 24}) { // the window's own font, then a larger one
        SCOPED_TRACE(pixelSize);
        if (pixelSize > 0) {
            QFont larger = form1->font();
            larger.setPixelSize(pixelSize);
            form1->setFont(larger);
        }
        QTest::mouseMove(controls().ShowImage,
                         QPoint(controls().ShowImage->width() - 1, controls().ShowImage->height() - 1));
        ASSERT_EQ(controls().PointerPanel->text(), QStringLiteral("X=319 Y=199"));
        EXPECT_GE(controls().PointerPanel->width(), controls().PointerPanel->sizeHint().width());
        EXPECT_GE(controls().PointerPanel->width(), 80);
    }
}

namespace {

using HighDpiDialogs = MainWindowTest;

// The part of the screen that windows may take, and whether widget w lies whole inside it.
QRect freeScreen(const QWidget* w)
{
    return w->screen()->availableGeometry();
}
bool onScreen(const QWidget* w)
{
    const QRect shown = w->isWindow() ? w->frameGeometry() : QRect(w->mapToGlobal(QPoint()), w->size());
    return freeScreen(w).contains(shown);
}
std::string where(const QWidget* w)
{
    const QRect f = w->frameGeometry(), s = freeScreen(w);
    return QStringLiteral("%1x%2 at %3,%4 on %5x%6")
        .arg(f.width())
        .arg(f.height())
        .arg(f.x())
        .arg(f.y())
        .arg(s.width())
        .arg(s.height())
        .toStdString();
}

} // namespace

TEST_F(HighDpiDialogs, ImportPictureAtZoom2xStaysOnTheScreenAndItsPreviewScrolls)
{
    const QString path = dir.filePath(QStringLiteral("wide.png"));
    QImage picture(1200, 700, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(path));
    const ImportSource source = ReadImportSource(path);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form1.get()));
    TImportForm dialog(form1.get(), source, 16);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    for (const bool zoom : {false, true, false}) {
        SCOPED_TRACE(zoom ? "zoom 2x" : "zoom 1x");
        // A click on the box itself (the check box is as wide as the preview, its label is not).
        if (dialog.ZoomCheck->isChecked() != zoom)
            QTest::mouseClick(dialog.ZoomCheck, Qt::LeftButton, {}, QPoint(6, dialog.ZoomCheck->height() / 2));
        ASSERT_EQ(dialog.ZoomCheck->isChecked(), zoom);
        QCoreApplication::processEvents();
        EXPECT_TRUE(onScreen(&dialog)) << where(&dialog);
        for (const QAbstractButton* button : dialog.Buttons->buttons())
            EXPECT_TRUE(onScreen(button)) << button->text().toStdString();
        // The preview keeps its size; where the area is smaller, the rest of it is a scroll away.
        const int frame = 2 * dialog.Preview->frameWidth();
        EXPECT_EQ(dialog.Preview->size(), QSize(320, 200) * (zoom ? 2 : 1) + QSize(frame, frame));
        const QWidget* seen = dialog.PreviewArea->viewport();
        EXPECT_EQ(dialog.PreviewArea->horizontalScrollBar()->maximum(),
                  std::max(0, dialog.Preview->width() - seen->width()));
        EXPECT_EQ(dialog.PreviewArea->verticalScrollBar()->maximum(),
                  std::max(0, dialog.Preview->height() - seen->height()));
    }
    // At the size it has first, the preview is whole.
    EXPECT_EQ(dialog.PreviewArea->viewport()->size(), dialog.Preview->size());
}

TEST_F(HighDpiDialogs, EveryOtherDialogStaysOnTheScreen)
{
    form1->openPicture(plainPicture());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form1.get()));
    QWidget* parent = form1.get();
    rv::ui::OpenPictureDialog open(parent, dir.path());
    rv::ui::SavePictureDialog saveAs(parent, dir.path());
    rv::ui::ExportOptionsDialog exportOptions(parent);
    rv::ui::ExportAnimationDialog exportFile(parent, dir.path());
    QColorDialog borderColor(parent);
    QFontDialog textFont(parent);
    const std::pair<const char*, QWidget*> dialogs[] = {
        {"Palette Edit", form2.get()}, {"Text input", form3.get()},
        {"About", about.get()},        {"Open", &open},
        {"Save As", &saveAs},          {"Export animation", &exportOptions},
        {"Export file", &exportFile},  {"Border color", &borderColor},
        {"Font", &textFont},
    };
    for (const auto& [name, dialog] : dialogs) {
        SCOPED_TRACE(name);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        EXPECT_TRUE(onScreen(dialog)) << where(dialog);
        dialog->close();
    }
}

TEST_F(HighDpiWindow, TheMainWindowAndTheTextInputWindowOpenWithTheirFramesInsideTheScreen)
{
    form1->openPicture(plainPicture());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form1.get()));
    const QRect available = form1->screen()->availableGeometry();
    EXPECT_TRUE(available.contains(form1->frameGeometry()));
    // The text tool's click on the picture opens the Text input window.
    MainWindowDriver driver(*form1);
    MainWindowDriver::click(controls().SB[0]);
    driver.press(QPoint(30, 30));
    driver.release(QPoint(30, 30));
    ASSERT_TRUE(form3->isVisible());
    EXPECT_TRUE(available.contains(form3->frameGeometry()))
        << form3->frameGeometry().x() << "," << form3->frameGeometry().y();
}
