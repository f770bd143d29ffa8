// Painting the board on the offscreen platform: a full repaint with a picture in every cell, and
// the paint cycle after one cell's text changes, which repaints that cell alone.
#include "app/application.h"
#include "app/gamestate.h"
#include "app/mainform.h"
#include "platform/programfolder.h"
#include "platform/stringgrid.h"

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace kalvo;

TForm1* form = nullptr;

// Adds up the pixels of every area the grid paints.
class PaintMeter : public QObject {
  public:
    long long pixels = 0;
    long long paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            ++paints;
            for (const QRect& r : static_cast<QPaintEvent*>(e)->region())
                pixels += (long long)r.width() * r.height();
        }
        return false;
    }
};

// Every cell committed, half of them with a hidden text as well, both styles' squares made once.
void fillBoard() {
    GameActive = true;
    for (int col = 0; col < 9; ++col)
        for (int row = 0; row < 9; ++row) {
            const QString digit = QString::number((col * 3 + col / 3 + row) % 9 + 1);
            CommittedCells[std::size_t(CellIndex(col, row))] = digit;
            form->StringGrid1->SetCells(col, row, (col + row) % 2 ? digit : QString());
        }
    form->StringGrid1->Refresh();
}

void report(benchmark::State& state, const PaintMeter& meter) {
    state.counters["paints_per_iter"] = benchmark::Counter(double(meter.paints) / double(state.iterations()));
    state.counters["pixels_per_paint"] =
        benchmark::Counter(meter.paints ? double(meter.pixels) / double(meter.paints) : 0.0);
}

// Refresh: the whole grid painted into the window's backing store at once, as the game asks for it.
void BM_FullRepaint(benchmark::State& state) {
    PaintMeter meter;
    form->StringGrid1->installEventFilter(&meter);
    for (auto _ : state)
        form->StringGrid1->Refresh();
    form->StringGrid1->removeEventFilter(&meter);
    report(state, meter);
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

// The same painting into an image, without the backing store; at density 1 and 2.
void BM_FullRender(benchmark::State& state) {
    const int dpr = int(state.range(0));
    QImage image(form->StringGrid1->size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    for (auto _ : state) {
        form->StringGrid1->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_FullRender)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// One cell's text set, then the next paint cycle: only that cell's rectangle is painted.
void BM_OneCellText(benchmark::State& state) {
    PaintMeter meter;
    form->StringGrid1->installEventFilter(&meter);
    int i = 0;
    for (auto _ : state) {
        form->StringGrid1->SetCells(4, 4, QString::number(i++ % 9 + 1));
        QApplication::processEvents();
    }
    form->StringGrid1->removeEventFilter(&meter);
    report(state, meter);
}
BENCHMARK(BM_OneCellText)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetUpApplication(app);
    QTemporaryDir folder;
    SetProgramFolderForTesting(folder.path());
    TForm1 window;
    form = &window;
    window.show();
    QApplication::processEvents();
    fillBoard();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
