// Palette spinning with 32 colours over a picture that is all spin area, one tick at a time
// through the main window's timer handler (frame building or replay, then the hand-over to the
// picture control).
#include "support/fixtures.h"
#include "support/main_window_driver.h"

#include <QProgressBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace rv;

namespace {

// A window spinning a 320x200 picture whose every pixel is one of 32 spin colours, the first cycle done.
class SpinningWindow {
public:
    SpinningWindow()
    {
        const QString path = dir.filePath(QStringLiteral("spin32.bmp"));
        test::writeFile(path, test::makeSpinBmp(32, 200, [](int x, int y) { return std::uint8_t(224 + (x / 10 + y) % 32); }));
        form.FormCreate(path);
        test::MainWindowDriver::controls(form).PageControl1->setCurrentIndex(1);
        form.show();
        form.StartSpinning();
        for (int i = 0; i < 32; ++i) form.Timer1Timer();
    }
    // Stopped and started again, progress bar showing: the next tick builds frame 1 again.
    void forgetFirstFrame()
    {
        form.StopSpinning();
        form.StartSpinning();
    }
    QTemporaryDir dir;
    TForm1 form;
};

void BM_BuildSpinFrame(benchmark::State& state)
{
    SpinningWindow w;
    for (auto _ : state) {
        state.PauseTiming();
        w.forgetFirstFrame();
        state.ResumeTiming();
        w.form.Timer1Timer();
    }
    if (w.form.spinAnimation().SpinFrameCount != 2) state.SkipWithError("no frame was built");
}
BENCHMARK(BM_BuildSpinFrame)->Unit(benchmark::kMicrosecond);

void BM_SpinReplayTick(benchmark::State& state)
{
    SpinningWindow w;
    for (auto _ : state) w.form.Timer1Timer();
    if (w.form.spinAnimation().SpinFrameCount != 32) state.SkipWithError("frames were built");
}
BENCHMARK(BM_SpinReplayTick)->Unit(benchmark::kMicrosecond);

}  // namespace
