// The session's clicks on the controls around the picture: pages, tools, sizes, the spin-area
// colour, the palette strip, the animation's timer and the About box.
#include "ui/session_driver.h"

#include <QComboBox>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace rv::test {

void SessionDriver::switchPage(bool byKeyboard)
{
    QTabWidget* pages = controls().PageControl1;
    // The page widget has two pages, 0 and 1, so 1 minus the current index is the other page: from
    // 0 it gives 1, from 1 it gives 0.
    const int page = 1 - pages->currentIndex();
    if (byKeyboard) {
        // The page's accelerator (Alt+S, Alt+C) reaches the pages while the picture holds the pointer.
        note(QStringLiteral("choose page %1 by its accelerator").arg(page));
        pages->setCurrentIndex(page);
        return;
    }
    note(QStringLiteral("click the tab of page %1").arg(page));
    QTabBar* tabs = pages->findChild<QTabBar*>();
    // tabRect is in the tab bar's coordinates, so the click goes to the bar and lands on the
    // centre of the chosen tab.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
}

void SessionDriver::chooseTool()
{
    if (controls().PageControl1->currentIndex() == 0) {
        // On page 0 any of SB[0] to SB[4] is clicked.
        const int i = pick(0, 4);
        click(controls().SB[i], ("SB" + std::to_string(i)).c_str());
    } else {
        static constexpr int kShown[] = {0, 2, 4, 5};  // CB1 and CB3 are hidden
        // pick(0, 3) indexes the four shown buttons; for example 2 gives kShown[2] = 4, so CB4 is
        // clicked.
        const int i = kShown[pick(0, 3)];
        click(controls().CB[i], ("CB" + std::to_string(i)).c_str());
    }
}

void SessionDriver::chooseSize()
{
    QListWidget* sizes = controls().SizeList;
    // With the list hidden nothing is clicked and no number is drawn.
    if (!sizes->isVisible()) return;
    const int row = pick(0, 4);
    note(QStringLiteral("click size %1").arg(row));
    // visualItemRect is in the viewport's coordinates, which is why the click goes to the viewport
    // and not to the list itself.
    QTest::mouseClick(sizes->viewport(), Qt::LeftButton, {}, sizes->visualItemRect(sizes->item(row)).center());
}

void SessionDriver::chooseSpinAreaColor()
{
    QComboBox* combo = controls().SpinAreaCombo;
    if (!combo->isVisible()) return;
    const int item = pick(0, 5);
    note(QStringLiteral("choose spin area colour %1").arg(item));
    // A hidden combo is skipped above, so the index is only set while the user could reach it.
    combo->setCurrentIndex(item);
}

void SessionDriver::clickStrip()
{
    // Pressed on the strip, released on it or beside it.
    ui::ImageControl* strip = controls().PaletteImage;
    const int r = pick(0, 99);
    // r is 0 to 99: 0 to 49 gives the left button (50 in 100), 50 to 94 the right (45 in 100), 95
    // to 99 the middle (5 in 100).
    const Qt::MouseButton button = r < 50 ? Qt::LeftButton : r < 95 ? Qt::RightButton : Qt::MiddleButton;
    const QPoint down(pick(0, strip->width() - 1), pick(0, 24));
    // Eight times in ten the release comes where the press was; otherwise it may fall up to 30
    // pixels beyond either end and from 20 above to 45 below.
    const QPoint up = chance(80) ? down : QPoint(pick(-30, strip->width() + 30), pick(-20, 45));
    note(QStringLiteral("strip: %1 button pressed at x %2, released at x %3%4")
             .arg(button == Qt::LeftButton ? "left" : button == Qt::RightButton ? "right" : "middle")
             .arg(down.x())
             .arg(up.x())
             .arg(strip->isEnabled() ? QString() : QStringLiteral(" (disabled)")));
    QTest::mousePress(strip, button, {}, down);
    QTest::mouseRelease(strip, button, {}, up);
}

void SessionDriver::deliverTicks()
{
    // With 8 spin colours this is 1 to 10 ticks.
    const int ticks = pick(1, doc().SpinColorCount + 2);
    note(QStringLiteral("%1 ticks of Timer1").arg(ticks));
    // The loop stops as soon as Timer1 is no longer active, so no tick reaches a stopped
    // animation.
    for (int i = 0; i < ticks && controls().Timer1->isActive(); ++i)
        MainWindowDriver::tick(controls().Timer1);
}

void SessionDriver::showAbout()
{
    note(QStringLiteral("About, closed again"));
    QTimer close;
    close.setSingleShot(true);
    // The single shot timer fires inside the About box's modal loop that trigger starts. Half the
    // time Esc is tried first, and accept closes the box if it is still open.
    QObject::connect(&close, &QTimer::timeout, &w_.about, [this] {
        if (chance(50)) QTest::keyClick(&w_.about, Qt::Key_Escape);
        if (w_.about.isVisible()) w_.about.accept();
    });
    close.start(0);
    controls().About1->trigger();
    // A timer still active after trigger returns never ran, so no modal loop ran it.
    if (close.isActive()) problem_ = "the About box did not open";
}

}  // namespace rv::test
