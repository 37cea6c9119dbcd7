/*
 * Google Test cases on the shared main-window fixture. They check start-up with and without a
 * picture argument, the messages for refused files, and that closing releases every raster and
 * disconnects the handlers. They also check that button glyphs grey out when disabled. `StartUp`
 * is only an alias of `MainWindowTest`, so each test gets `form1`, the recorded `dialogs` and the
 * temporary `dir`. The last test compares `DeferredIconStyle`'s toolbar overflow arrows, pixel for
 * pixel, with the application style's own.
 */
#include "support/ui_fixture.h"
#include "ui/deferred_icons.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTest>

using namespace rv;
using namespace rv::test;

using StartUp = MainWindowTest;

TEST_F(StartUp, WithoutAPictureNothingIsLoadedAndSavingIsOff)
{
    // Both an empty argument and a path that does not exist must start silently: no dialog, as
    // opposed to `openPicture` on a missing file later, which reports "File not found.".
    for (const QString& arg : {QString(), dir.filePath(QStringLiteral("missing.bmp"))}) {
        start(arg);
        EXPECT_TRUE(dialogs->shown.empty());
        EXPECT_FALSE(doc().loaded());
        EXPECT_EQ(form1->windowTitle(), QStringLiteral("Rotavue"));
        EXPECT_FALSE(controls().SaveB->isEnabled());
        EXPECT_FALSE(controls().Save1->isEnabled());
        EXPECT_FALSE(controls().SaveAs1->isEnabled());
        EXPECT_FALSE(controls().ShowImage->isVisible());
        EXPECT_EQ(controls().PageControl1->currentIndex(), 0);
        EXPECT_TRUE(controls().SB[4]->isChecked());
        EXPECT_TRUE(controls().CB[0]->isChecked());
    }
}

TEST_F(StartUp, APictureOnTheCommandLineOpensShown)
{
    const QString path = plainPicture(QStringLiteral("Picture.bmp"));
    start(path);
    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_EQ(doc().FileName, path);
    EXPECT_EQ(form1->windowTitle(), QStringLiteral("Rotavue (Picture.bmp)"));
    EXPECT_EQ(controls().ZoomPanel->text(), QStringLiteral("100 %"));
    EXPECT_TRUE(controls().SaveB->isEnabled());
    EXPECT_TRUE(controls().ZinB->isEnabled());
    EXPECT_TRUE(controls().ShowImage->isVisible());
    // At 100 % the view has the picture's own size, 320 by 200.
    EXPECT_EQ(controls().ShowImage->size(), QSize(320, 200));
    // The view shows the picture: pixel (x, y) from the top has index (x + 199 - y) & 255.
    EXPECT_EQ(form1->viewRaster().pixel(10, 20), testPalette()[(10 + 199 - 20) & 255]);
}

TEST_F(StartUp, RefusedFilesShowTheirMessageAndKeepTheDocument)
{
    // A good picture is opened and edited first, so each refusal can be seen to leave both the
    // file name and the unsaved edit in place.
    const QString first = plainPicture();
    form1->openPicture(first);
    editPicture(QPoint(1, 1));
    const LayerBitmap viewBefore = form1->viewRaster();

    // A 24-bit image breaks the "256 index colors" rule while keeping a valid BMP layout.
    BmpLayout deep;
    deep.bitCount = 24;
    struct Case {
        QString path;
        QString title;
        QString text;
    };
    // Each case pairs a file with the dialog title and text it must raise. "x.bmpx" holds a valid
    // default BMP, so only its extension is refused. The format rules are titled "Error"; an
    // unreadable or absent file is titled "Rotavue".
    const Case cases[] = {
        {put(QStringLiteral("x.bmpx"), makeBmp(BmpLayout{})), QStringLiteral("Error"), QStringLiteral("Input file extension must be .BMP")},
        {put(QStringLiteral("deep.bmp"), makeBmp(deep)), QStringLiteral("Error"),
         QStringLiteral("Input must be 320x200 or 320x400 pixels 256 index colors BMP")},
        {put(QStringLiteral("empty.bmp"), QByteArray()), QStringLiteral("Rotavue"), QStringLiteral("Bitmap image is not valid.")},
        {dir.filePath(QStringLiteral("gone.bmp")), QStringLiteral("Rotavue"), QStringLiteral("File not found.")},
    };
    for (const Case& c : cases) {
        dialogs->shown.clear();
        form1->openPicture(c.path);
        // ASSERT rather than EXPECT, so `shown[0]` is never read when no dialog appeared; the path
        // names the failing case.
        ASSERT_EQ(dialogs->shown.size(), 1u) << c.path.toStdString();
        EXPECT_EQ(dialogs->shown[0].title, c.title);
        EXPECT_EQ(dialogs->shown[0].text, c.text);
        EXPECT_EQ(doc().FileName, first);
        EXPECT_EQ(form1->windowTitle(), QStringLiteral("Rotavue (plain.bmp)"));
        // The pixel edited at (1, 1) must still be white in the spin area.
        EXPECT_TRUE(doc().SpinAreaLayer->isWhite(1, 1));
        EXPECT_TRUE(form1->viewRaster() == viewBefore);
    }
}

TEST_F(StartUp, ClosingReleasesTheDocument)
{
    // The counts are taken before opening, so rasters that other code keeps alive do not affect
    // the comparison after closing.
    const int layers = RasterCounts::liveLayers(), masks = RasterCounts::liveMasks();
    form1->openPicture(plainPicture());
    // Opening must create at least one mask; otherwise the equality after closing would prove
    // nothing.
    EXPECT_GT(RasterCounts::liveMasks(), masks);
    form1->close();
    EXPECT_EQ(RasterCounts::liveMasks(), masks);
    EXPECT_EQ(RasterCounts::liveLayers(), layers);
}

TEST_F(StartUp, AfterClosingNoHandlerTouchesTheReleasedDocument)
{
    // The spin bitmap has 16 spin colours, indices 240 to 255, repeating along x.
    const QString path = put(QStringLiteral("spin.bmp"), makeSpinBmp(16, 200, [](int x, int) { return std::uint8_t(240 + x % 16); }));
    form1->openPicture(path);
    // The colouring page, the brush and a running spin animation are set up so that a redraw, a
    // timer tick and a brush press all have work to do after closing.
    controls().PageControl1->setCurrentIndex(1);
    controls().CB[4]->click(); // the brush, which paints the view and a colour layer at a press
    QTest::mouseClick(controls().PlayB, Qt::LeftButton);
    ASSERT_TRUE(form1->spinAnimation().Spinning);
    form1->close();
    EXPECT_TRUE(doc().FileName.isEmpty());
    EXPECT_FALSE(doc().loaded());
    EXPECT_FALSE(form1->spinAnimation().Spinning);

    // The snapshot is taken after closing. Each handler called below must leave it, and
    // `PictureChanged`, as they are.
    const LayerBitmap view = form1->viewRaster();
    form1->RedrawView(0, 0, 320, 200);
    MainWindowDriver::tick(controls().Timer1);
    // Events are built by hand so the move can report the left button held. The `mapToGlobal` call
    // gives the matching screen position.
    for (auto [type, button] : {std::pair{QEvent::MouseButtonPress, Qt::LeftButton}, {QEvent::MouseMove, Qt::NoButton},
                                {QEvent::MouseButtonRelease, Qt::LeftButton}}) {
        QMouseEvent e(type, QPointF(50, 50), controls().ShowImage->mapToGlobal(QPointF(50, 50)), button,
                      type == QEvent::MouseMove ? Qt::LeftButton : button, Qt::NoModifier);
        QApplication::sendEvent(controls().ShowImage, &e);
    }
    // Switching the page back runs the page-change handler against the released document too.
    controls().PageControl1->setCurrentIndex(0);
    EXPECT_FALSE(doc().PictureChanged);
    EXPECT_TRUE(form1->viewRaster() == view);
}

TEST_F(StartUp, ButtonGlyphsShowTheirStateGreyedWhenDisabled)
{
    // Colourless: every pixel's red, green and blue within a few steps of each other.
    const auto greyOnly = [](const QImage& image) {
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < argb.height(); ++y)
            for (int x = 0; x < argb.width(); ++x) {
                const QRgb p = argb.pixel(x, y);
                // A pixel counts as coloured when its largest and smallest channels differ by more
                // than 4. For example, (120, 118, 123) passes as grey, and (200, 120, 40) does
                // not.
                if (std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)}) > 4)
                    return false;
            }
        return true;
    };
    struct Case {
        const char* name;
        const QIcon icon;
        QIcon::State state;
    };
    // The play button's icon is tried in both states: Off draws play, On draws stop.
    const Case cases[] = {
        {"zoom out", controls().ZoutB->icon(), QIcon::Off},
        {"play", controls().PlayB->icon(), QIcon::Off},
        {"stop", controls().PlayB->icon(), QIcon::On},
        {"line gradate", controls().CB[0]->icon(), QIcon::Off},
    };
    for (const Case& c : cases) {
        const QImage normal = c.icon.pixmap(QSize(18, 18), 1.0, QIcon::Normal, c.state).toImage();
        const QImage disabled = c.icon.pixmap(QSize(18, 18), 1.0, QIcon::Disabled, c.state).toImage();
        EXPECT_FALSE(greyOnly(normal)) << c.name;
        EXPECT_TRUE(greyOnly(disabled)) << c.name;
        // The disabled pixmap must differ from the normal one, so an already grey glyph cannot
        // pass simply by being returned unchanged.
        EXPECT_NE(disabled, normal) << c.name;
    }
    // Checked, the play button shows a different glyph (the stop square).
    EXPECT_NE(controls().PlayB->icon().pixmap(QSize(18, 18), 1.0, QIcon::Normal, QIcon::On).toImage(),
              controls().PlayB->icon().pixmap(QSize(18, 18), 1.0, QIcon::Normal, QIcon::Off).toImage());
}

TEST(DeferredIconStyle, OverflowArrowsLookAsTheDesktopStyleDrawsThem)
{
    // The deferred style wraps the application style; the two extension arrows must come out
    // identical to it.
    const rv::ui::DeferredIconStyle style(QApplication::style());
    for (const QStyle::StandardPixmap arrow :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        const QIcon deferred = style.standardIcon(arrow);
        const QIcon own = QApplication::style()->standardIcon(arrow);
        // A null icon here would make every comparison below pass trivially.
        ASSERT_FALSE(own.isNull());
        EXPECT_EQ(deferred.availableSizes(), own.availableSizes()) << arrow;
        // Several sizes and two device pixel ratios are compared, because a style may pick or
        // scale its pixmaps differently per size and ratio.
        for (const QSize size : {QSize(8, 8), QSize(16, 16), QSize(40, 40)}) {
            EXPECT_EQ(deferred.actualSize(size), own.actualSize(size)) << arrow;
            for (const qreal ratio : {1.0, 2.0}) {
                const QPixmap a = deferred.pixmap(size, ratio), b = own.pixmap(size, ratio);
                EXPECT_EQ(a.devicePixelRatio(), b.devicePixelRatio()) << arrow;
                EXPECT_EQ(a.toImage(), b.toImage()) << arrow << " " << size.width() << " at " << ratio;
            }
        }
    }
}
