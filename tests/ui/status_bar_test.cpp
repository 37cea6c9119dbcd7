/*
 * Status bar behaviour. A notice panel appears for a few seconds after Save and Export, while the
 * zoom, pointer and hint panels keep showing. `ui::elidedAtWord` cuts a hint after its last whole
 * word. `HintPanel` shows a long hint elided, with the full text in its tooltip. The `StatusBar`
 * fixture adds helpers that read the three panels and make the notice's timer run out at once.
 */
#include "support/ui_fixture.h"
#include "ui/hint_panel.h"

#include <QAction>
#include <QHelpEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <QToolTip>

using namespace rv;
using namespace rv::test;

namespace {

class StatusBar : public MainWindowTest {
protected:
    QLabel* notice() const { return controls().NoticePanel; }
    // The three panels show, each with the text it had.
    void expectPanelsKept(const QStringList& texts)
    {
        const QLabel* panels[] = {controls().ZoomPanel, controls().PointerPanel, controls().HintPanel};
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(panels[i]->isVisible()) << i;
            EXPECT_EQ(panels[i]->text(), texts[i]) << i;
        }
    }
    QStringList panelTexts() const
    {
        return {controls().ZoomPanel->text(), controls().PointerPanel->text(), controls().HintPanel->text()};
    }
    // The notice's time runs out now.
    void noticeTimesOut()
    {
        // With an interval of 0, the restarted timer fires on the next event-loop pass instead of
        // after seconds. `qWaitFor` then spins events, for up to 5 seconds, until the notice
        // hides.
        controls().NoticeTimer->setInterval(0);
        controls().NoticeTimer->start();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !notice()->isVisible(); }, 5000));
    }
};

} // namespace

TEST_F(StatusBar, SaveAndExportSayWhatTheyWroteBesideThePanelsForAFewSeconds)
{
    // The spin bitmap has 8 colours: rows 0 to 9 use indices 248 to 255, and every other row stays
    // below 248.
    const QString picture =
        put(QStringLiteral("spin.bmp"),
            makeSpinBmp(8, 200, [](int x, int y) { return std::uint8_t(y < 10 ? 248 + x % 8 : (x + y) % 248); }));
    form1->openPicture(picture);
    EXPECT_FALSE(notice()->isVisible());
    MainWindowDriver driver(*form1);
    // Shortcuts reach the window only once it is active.
    MainWindowDriver::activate(*form1);

    driver.key(QKeySequence(QStringLiteral("Ctrl+S")));
    // Save runs deferred on `Timer2`; the checks wait until that timer has stopped.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !controls().Timer2->isActive(); }, 5000));
    const QStringList saved = panelTexts();
    EXPECT_TRUE(notice()->isVisible());
    EXPECT_EQ(notice()->text(), QStringLiteral("Saved spin.bmp"));
    EXPECT_TRUE(controls().NoticeTimer->isActive());
    // The notice must stay up between 3 and 10 seconds.
    EXPECT_GE(controls().NoticeTimer->interval(), 3000);
    EXPECT_LE(controls().NoticeTimer->interval(), 10000);
    expectPanelsKept(saved);
    noticeTimesOut();
    expectPanelsKept(saved);

    const struct {
        const char* name;
        QString said;
    } exports[] = {
        {"moving.gif", QStringLiteral("Exported moving.gif (8 frames)")},
        {"cycling.lbm", QStringLiteral("Exported cycling.lbm")},
    };
    for (const auto& e : exports) {
        // The answers are queued before Ctrl+E: scale 1 for the scale dialog, then the target path
        // for the file dialog.
        dialogs->exportScaleAnswers = {1};
        dialogs->exportAnswers = {dir.filePath(QString::fromLatin1(e.name))};
        driver.key(QKeySequence(QStringLiteral("Ctrl+E")));
        ASSERT_TRUE(QFileInfo::exists(dir.filePath(QString::fromLatin1(e.name)))) << e.name;
        EXPECT_TRUE(notice()->isVisible());
        EXPECT_EQ(notice()->text(), e.said);
        // The panel keeps its own report of the export.
        expectPanelsKept(panelTexts());
        EXPECT_TRUE(controls().HintPanel->text().startsWith(QStringLiteral("Exported ")));
    }
    noticeTimesOut();
    // When it times out, the notice is emptied as well as hidden.
    EXPECT_TRUE(notice()->text().isEmpty());
}

TEST(HintText, AHintThatDoesNotFitEndsAfterItsLastWholeWordWithAnEllipsis)
{
    const QFont font;
    const QFontMetrics metrics(font);
    const QString hint = QStringLiteral("Open input BMP. Must be 320x200 or 320x400 pixels 256 colors Bitmap.");
    const QChar ellipsis(0x2026);
    // At exactly its own width the hint comes back whole, with no ellipsis.
    EXPECT_EQ(ui::elidedAtWord(hint, metrics, metrics.horizontalAdvance(hint)), hint);
    // Widths step down by 7 pixels from one pixel too narrow, so every sampled width forces a cut.
    for (int width = metrics.horizontalAdvance(hint) - 1; width > 0; width -= 7) {
        const QString shown = ui::elidedAtWord(hint, metrics, width);
        SCOPED_TRACE(shown.toStdString());
        // The result must always fit the width. An empty result is accepted, and nothing more is
        // checked for it.
        EXPECT_LE(metrics.horizontalAdvance(shown), width);
        if (shown.isEmpty()) continue;
        ASSERT_TRUE(shown.endsWith(ellipsis));
        const QString kept = shown.chopped(1);
        // Whole words: the hint goes on with a space after what is kept (or kept ends at a word's end
        // that punctuation follows), except for a first word longer than the room.
        const bool wholeWords = hint.startsWith(kept) &&
                                (hint.at(kept.size()) == QLatin1Char(' ') || !hint.at(kept.size()).isLetterOrNumber());
        // Otherwise the cut must fall inside the first word, so `kept` has no space.
        EXPECT_TRUE(wholeWords || !kept.contains(QLatin1Char(' ')));
    }
}

TEST_F(StatusBar, ALongHintIsElidedInPanelTwoAndWholeInItsTooltip)
{
    auto* panel = qobject_cast<ui::HintPanel*>(controls().HintPanel);
    ASSERT_NE(panel, nullptr);
    // At this size the Export animation hint is wider than the panel. The assertion below stops
    // the test if it is not, since nothing would be elided.
    form1->resize(573, 456);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form1.get()));
    // The pointer on File > Export animation.
    controls().ExportAnimationAction->hover();
    const QString hint = panel->text();
    ASSERT_TRUE(hint.startsWith(QStringLiteral("Export one cycle"))) << hint.toStdString();
    ASSERT_LT(panel->width(), panel->fontMetrics().horizontalAdvance(hint)) << "the hint fits: nothing to test";
    // `text()` keeps the full hint; only `shownText()` is elided.
    EXPECT_EQ(panel->text(), hint);
    const QString shown = panel->shownText();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_LE(panel->fontMetrics().horizontalAdvance(shown), panel->contentsRect().width());
    // The window is no wider for it.
    EXPECT_EQ(form1->width(), 573);

    const QPoint at = panel->rect().center();
    // The panel accepts the help event only when it shows a tooltip. A long hint gets the whole
    // text as its tooltip.
    QHelpEvent help(QEvent::ToolTip, at, panel->mapToGlobal(at));
    QApplication::sendEvent(panel, &help);
    EXPECT_TRUE(help.isAccepted());
    EXPECT_EQ(QToolTip::text(), hint);

    // A short one shows whole, with no tooltip.
    controls().Exit1->hover();
    EXPECT_EQ(panel->shownText(), QStringLiteral("Exit this program"));
    QHelpEvent again(QEvent::ToolTip, at, panel->mapToGlobal(at));
    QApplication::sendEvent(panel, &again);
    // A hint that fits raises no tooltip, so the event stays unaccepted.
    EXPECT_FALSE(again.isAccepted());
}
