// The main window makes its dialogs the first time they are needed, and the first-paint probe that
// start-up measurements use.
#include "support/ui_fixture.h"
#include "ui/first_paint.h"

#include <QDialog>
#include <QTest>
#include <QTimer>

using namespace rv;
using namespace rv::test;

using DeferredDialogs = MainWindowTest;

TEST_F(DeferredDialogs, AreMadeOnFirstUseAndThenKept)
{
    // A window started as the program starts it: no dialogs handed over.
    TForm1 window;
    window.setDialogProvider(std::make_unique<ScriptedDialogs>());
    window.FormCreate(plainPicture());
    window.show();
    const MainControls& c = MainWindowDriver::controls(window);
    EXPECT_TRUE(window.findChildren<QDialog*>().isEmpty());

    // Each modal dialog is closed from inside its own loop; the one that ran is recorded.
    auto runModal = [&window](auto open) -> QDialog* {
        QDialog* shown = nullptr;
        QTimer::singleShot(0, &window, [&shown] {
            shown = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (shown) shown->reject();
        });
        open();
        return shown;
    };
    TForm2* paletteEdit = nullptr;
    c.PageControl1->setCurrentIndex(1); // the palette strip is on the colouring page
    for (int time = 0; time < 2; ++time) {
        QDialog* shown = runModal([&] { MainWindowDriver::doubleClick(c.PaletteImage, QPoint(2, 10)); });
        ASSERT_NE(qobject_cast<TForm2*>(shown), nullptr);
        if (time == 0) paletteEdit = static_cast<TForm2*>(shown);
        EXPECT_EQ(shown, paletteEdit);
        EXPECT_EQ(window.findChildren<TForm2*>().size(), 1);
    }
    EXPECT_NE(qobject_cast<TAboutBox*>(runModal([&] { c.About1->trigger(); })), nullptr);

    // Text input, by a click of the Text tool on the picture.
    EXPECT_TRUE(window.findChildren<TForm3*>().isEmpty());
    c.PageControl1->setCurrentIndex(0);
    c.SB[0]->click();
    QTest::mouseClick(c.ShowImage, Qt::LeftButton, {}, QPoint(30, 30));
    ASSERT_EQ(window.findChildren<TForm3*>().size(), 1);
    EXPECT_TRUE(window.findChild<TForm3*>()->isVisible());
    EXPECT_TRUE(window.editSession().document().TextPending);
    window.close();
}

TEST(FirstPaint, IsReportedOnceAfterTheWidgetWasPainted)
{
    QWidget widget;
    widget.resize(40, 30);
    int paints = 0, reports = 0, paintsAtReport = -1;
    struct PaintCounter : QObject {
        int& count;
        explicit PaintCounter(int& c) : count(c) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint) ++count;
            return false;
        }
    } counter(paints);
    widget.installEventFilter(&counter);
    ui::afterFirstPaint(&widget, [&] {
        ++reports;
        paintsAtReport = paints;
    });
    QCoreApplication::processEvents();
    EXPECT_EQ(reports, 0); // not shown, not painted
    widget.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports > 0; }, 2000));
    EXPECT_EQ(paintsAtReport, 1);
    widget.repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(reports, 1);
}
