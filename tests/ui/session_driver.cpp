/*
 * The driver's core turns a seed into a session of weighted random actions and keeps a log of
 * them. The constructor seeds both the driver's generator and the main window's spray randomness
 * from one seed. step reads the document and the windows to weight each action, with weight 0 for
 * one that cannot happen now. While a button is held on the picture it hands over to actWhileHeld,
 * which offers a smaller set. Each action goes through note, which keeps the latest 40 lines and
 * prints them when tracing is on. After the action, noteStart may record the picture that undoing
 * everything must give back.
 */
#include "ui/session_driver.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QTest>
#include <QTimer>
#include <cstdio>

namespace rv::test {

namespace {
// The bound on recent_, which is the report recentActions gives.
constexpr std::size_t kRecentActions = 40;
}

SessionDriver::SessionDriver(SessionWindows windows, SessionFiles& files, std::uint32_t seed)
    : w_(windows), files_(files), rng_(seed), trace_(!qEnvironmentVariableIsEmpty("ROTAVUE_SESSION_TRACE"))
{
    // The spray draws its own random numbers, so it is seeded too; with both seeded, a session
    // repeats exactly from its seed.
    w_.form1.seedSprayRandom(seed);
}

// Both ends are included, so pick(0, 4) yields 0 to 4 and pick(1, 1) always 1.
int SessionDriver::pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

// pick(0, 99) has 100 equally likely values, so chance(30) is true for 0 to 29, 30 times in 100.
bool SessionDriver::chance(int percent) { return pick(0, 99) < percent; }

Qt::KeyboardModifiers SessionDriver::shiftOrNot() { return chance(25) ? Qt::ShiftModifier : Qt::NoModifier; }

void SessionDriver::note(const QString& text)
{
    if (trace_) std::fprintf(stderr, "%s\n", qPrintable(text));
    recent_.push_back(text.toStdString());
    // Past 40 lines the oldest is dropped, so the deque holds at most 40.
    if (recent_.size() > kRecentActions) recent_.pop_front();
}

std::string SessionDriver::recentActions() const
{
    std::string all;
    for (const std::string& line : recent_) all += "  " + line + "\n";
    return all;
}

void SessionDriver::runOne(std::span<const Choice> choices)
{
    int total = 0;
    for (const Choice& c : choices) total += c.first;
    // r is spread over the sum of the weights. With weights 3 and 5, total is 8 and r is 0 to 7; r
    // = 4 is not below 3, becomes 1 after subtracting, and runs the second choice. A choice of
    // weight 0 is passed over every time.
    int r = pick(0, total - 1);
    for (const Choice& c : choices) {
        if (r < c.first) {
            c.second();
            return;
        }
        r -= c.first;
    }
}

void SessionDriver::click(QAbstractButton* button, const char* name)
{
    // A disabled button is clicked all the same; the note marks it so the log shows a click that
    // could do nothing.
    note(QStringLiteral("click %1%2").arg(QLatin1String(name), button->isEnabled() ? QString() : QStringLiteral(" (disabled)")));
    QTest::mouseClick(button, Qt::LeftButton);
}

std::string SessionDriver::step()
{
    // Cleared first, so the text returned tells only of this step's action.
    problem_.clear();
    // Until the button is released, actions come only from the set a held pointer allows.
    if (buttonHeld()) {
        actWhileHeld();
        return problem_;
    }
    const bool loaded = doc().loaded();
    const bool ticking = controls().Timer1->isActive();
    const bool typing = w_.form3.isVisible();
    const bool strip = controls().PaletteImage->isEnabled(); // the colouring page of a document
    // Weights follow the state read above. With no document loaded, open weighs 25 so that an
    // early step most likely loads one. Timer ticks, typing into the Text input and undoing
    // everything weigh 0 when they cannot happen.
    const Choice actions[] = {
        {loaded ? 3 : 25, [this] { open(false); }},
        {3, [this] { save(false); }},
        {3, [this] { saveAs(); }},
        {loaded ? 1 : 0, [this] { removeDocumentsFile(); }},
        {6, [this] { switchPage(false); }},
        {8, [this] { chooseTool(); }},
        {4, [this] { chooseSize(); }},
        {1, [this] { chooseSpinAreaColor(); }},
        {30, [this] { pressPicture(); }},
        {4, [this] { movePicture(pick(1, 3)); }},
        {3, [this] { click(controls().ZinB, "ZinB"); }},
        {3, [this] { click(controls().ZoutB, "ZoutB"); }},
        {2, [this] { click(controls().ViewSpinB, "ViewSpinB"); }},
        {2, [this] { click(controls().ViewBMPB, "ViewBMPB"); }},
        {2, [this] { click(controls().RefreshB, "RefreshB"); }},
        {strip ? 6 : 1, [this] { clickStrip(); }},
        {strip ? 5 : 1, [this] { editPalette(); }},
        {5, [this] { click(controls().PlayB, "PlayB"); }},
        {ticking ? 12 : 0, [this] { deliverTicks(); }},
        {typing ? 8 : 0, [this] { typeText(); }},
        {typing ? 1 : 0, [this] { styleText(); }},
        {typing ? 4 : 0, [this] { endText(false); }},
        {ticking ? 0 : 1, [this] { showAbout(); }}, // its event loop would run Timer1 at real times
        {loaded ? 4 : 1, [this] { undoOrRedo(false, chance(50)); }},
        {loaded ? 3 : 1, [this] { undoOrRedo(true, chance(50)); }},
        {loaded ? 1 : 0, [this] { undoEverything(); }},
    };
    runOne(actions);
    // Once a step can be redone, the picture comes from undoing and is not a new start, so start_
    // is left alone.
    if (!w_.form1.undoHistory().canRedo()) noteStart();
    return problem_;
}

void SessionDriver::actWhileHeld()
{
    // The picture holds the pointer: what reaches the program now are moves, the other buttons, the
    // keyboard and the timers.
    const bool ticking = controls().Timer1->isActive();
    const bool typing = w_.form3.isVisible();
    const Choice actions[] = {
        {14, [this] { movePicture(pick(1, 6)); }},
        {7, [this] { releasePicture(); }},
        {1, [this] { pressPicture(); }},
        {1, [this] { switchPage(true); }},
        {1, [this] { save(true); }},
        {1, [this] { open(true); }},
        {ticking ? 2 : 0, [this] { deliverTicks(); }},
        {typing ? 1 : 0, [this] { typeText(); }},
        {typing ? 1 : 0, [this] { endText(true); }},
        {1, [this] { undoOrRedo(false, true); }}, // ignored in a stroke
    };
    runOne(actions);
    // noteStart itself checks buttonHeld, so a stroke that has not yet become a step does not
    // replace start_.
    noteStart();
}

}  // namespace rv::test
