// A long random session: thousands of random but legal user actions on the real main window, from a
// fixed seed, the document's invariants checked after every one. ROTAVUE_SESSION_ACTIONS sets the
// number of actions (10000), ROTAVUE_SESSION_SEED the seed, and ROTAVUE_SESSION_TRACE=1 prints every
// action as it is taken. A failure names the seed, the action and the actions before it; so does a
// crash.
#include "ui/session_driver.h"
#include "ui/session_invariants.h"

#include <QAction>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

using namespace rv;
using namespace rv::test;

namespace {

long fromEnvironment(const char* name, long fallback)
{
    const char* value = std::getenv(name);
    if (!value || !*value) return fallback;
    char* end = nullptr;
    const long n = std::strtol(value, &end, 10);
    return *end == '\0' ? n : fallback;
}

// Where a crash finds the session, to tell what led to it.
struct Running {
    const SessionDriver* driver = nullptr;
    std::uint32_t seed = 0;
    long action = 0;
};
Running g_running;

void reportRunning()
{
    if (!g_running.driver) return;
    std::fprintf(stderr, "\nThe random session died at action %ld of seed %u. The last actions:\n%s", g_running.action, g_running.seed,
                 g_running.driver->recentActions().c_str());
}

void onFatalSignal(int sig)
{
    reportRunning();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// Warnings expected thousands of times here: mouse events sent to disabled controls (the session
// clicks whatever the user could click, enabled or not), and the offscreen platform's note that it
// cannot raise the Text input window.
QtMessageHandler g_previousHandler = nullptr;
void quietAboutTheExpected(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    const bool expected = (text.startsWith(QLatin1String("Mouse event \"")) && text.endsWith(QLatin1String("not accepted by receiving widget")))
                       || text == QLatin1String("This plugin does not support raise()");
    if (type == QtWarningMsg && expected) return;
    if (g_previousHandler) g_previousHandler(type, context, text);
}

class RandomSession : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form1.get()));
    }
};

}  // namespace

TEST_F(RandomSession, LegalActionsKeepTheDocumentSound)
{
    const auto seed = std::uint32_t(fromEnvironment("ROTAVUE_SESSION_SEED", 20240611));
    const long actions = fromEnvironment("ROTAVUE_SESSION_ACTIONS", 10000);
    // Hundreds of saves each wait for the disk (the file is synced before it replaces the old one):
    // in memory where the system has a place for it, so that the session spends its time on the
    // program.
    QTemporaryDir inMemory(QStringLiteral("/dev/shm/rotavue-session-XXXXXX"));
    SessionFiles files(inMemory.isValid() ? inMemory.path() : dir.path());
    const RasterBaseline baseline = rastersNow();
    const SessionWindows windows{*form1, *form2, *form3, *about, *dialogs};
    SessionDriver driver(windows, files, seed);

    g_running = Running{&driver, seed, 0};
    g_previousHandler = qInstallMessageHandler(quietAboutTheExpected);
    for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) std::signal(sig, onFatalSignal);
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(reportRunning);
#endif

    std::string problem;
    long done = 0;
    for (long i = 1; i <= actions && problem.empty(); ++i) {
        g_running.action = i;
        problem = driver.step();
        // Paint what changed, as the event loop would between two user actions (no timers run here:
        // Timer1's ticks are actions of their own).
        QCoreApplication::sendPostedEvents();
        if (problem.empty()) problem = brokenDocumentInvariant(windows, driver.buttonHeld(), baseline);
        if (problem.empty()) problem = brokenWindowInvariant(windows);
        done = i;
    }
    EXPECT_EQ(problem, std::string()) << "seed " << seed << ", action " << done << ". The last actions:\n" << driver.recentActions();

    // The session ends with Exit, which asks first when there are changes (No: they go) and
    // releases the document.
    driver.releaseButtons();
    const bool changed = form1->editSession().document().PictureChanged;
    dialogs->shown.clear();
    dialogs->confirmAnswers = {QMessageBox::No};
    controls().Exit1->trigger();
    EXPECT_FALSE(form1->isVisible());
    EXPECT_EQ(dialogs->shown.size(), changed ? 1u : 0u);
    const RasterBaseline after = rastersNow();
    EXPECT_EQ(after.masks, baseline.masks);
    EXPECT_EQ(after.layers, baseline.layers);

#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(nullptr);
#endif
    for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) std::signal(sig, SIG_DFL);
    qInstallMessageHandler(g_previousHandler);
    g_running = Running{};
}
