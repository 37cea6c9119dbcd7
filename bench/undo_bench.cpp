// Undo and redo through the main window, with 32 spin colours: what one undo and redo cost,
// drawing included, and what recording a step adds to the stroke it ends.
#include "document/history.h"
#include "windows/rotavue_main.h"
#include "support/document_fixture.h"
#include "support/fixtures.h"

#include <QPainter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>

using namespace rv;

namespace {

// A main window with a spin bitmap of 32 colours loaded, on the colouring page.
std::unique_ptr<TForm1> windowWithSpinBitmap()
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("spin32.bmp"));
    test::writeFile(path, test::makeSpinBmp(32, 200, [](int x, int y) {
                        return std::uint8_t((x / 40 + y / 25) % 2 ? 224 + (x + y) % 32 : (x * 3 + y) % 224);
                    }));
    auto form = std::make_unique<TForm1>();
    form->FormCreate(path);
    form->PageControl1->setCurrentIndex(1);
    return form;
}

void undoRedo(benchmark::State& state, TForm1& form)
{
    for (auto _ : state) {
        form.Undo1Click();
        form.Redo1Click();
    }
}

// A brush stroke of size 3 across the picture, undone and redone.
void BM_UndoRedoStroke(benchmark::State& state)
{
    auto form = windowWithSpinBitmap();
    form->CB[4]->click();
    form->ShowImageMouseDown(Qt::LeftButton, false, 20, 30);
    for (int x = 20; x < 300; x += 5)
        form->ShowImageMouseMove(false, x, 30 + x / 4);
    form->ShowImageMouseUp(Qt::LeftButton, false, 300, 105);
    undoRedo(state, *form);
}
BENCHMARK(BM_UndoRedoStroke)->Unit(benchmark::kMicrosecond);

// A Palette Edit OK that leaves 8 of the 32 colours, undone and redone.
void BM_UndoRedoPaletteEdit(benchmark::State& state)
{
    auto form = windowWithSpinBitmap();
    std::uint8_t count = 0;
    std::array<ColorValue, 32> colors{};
    form->GetSpinColors(count, colors);
    form->SetSpinColors(8, colors);
    undoRedo(state, *form);
}
BENCHMARK(BM_UndoRedoPaletteEdit)->Unit(benchmark::kMicrosecond);

// Recording a Free hand stroke of size 3: the comparison with the last state and the patches kept.
void BM_RecordStroke(benchmark::State& state)
{
    Document doc = test::makeDocument(32);
    History history;
    history.reset(doc, true);
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            QPainter p(&doc.SpinAreaLayer->image());
            p.setPen(QPen(i % 2 ? Qt::black : Qt::white, 3));
            const QPoint from((i / 2 * 37) % 300, (i / 2 * 11) % 180);
            p.drawLine(from, from + QPoint(20, 15));
        }
        ++i;
        state.ResumeTiming();
        history.record(doc, QStringLiteral("Free hand"));
    }
    state.counters["bytes_per_step"] = double(history.bytes()) / double(std::max<std::size_t>(1, history.undoCount()));
}
BENCHMARK(BM_RecordStroke)->Unit(benchmark::kMicrosecond);

} // namespace
