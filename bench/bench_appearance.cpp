// One full paint of the window's background gradient, through the window's own paint handler, on
// the offscreen platform. The child controls are left out: they are not the gradient's cost.
#include "app/application.h"
#include "app/gamestate.h"
#include "app/mainform.h"
#include "platform/programfolder.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

kalvo::TForm1* window = nullptr;

// Argument: the direction. The window has its designed client area of 619 x 494. The offscreen
// platform's frame is 2 pixels on each side, so the outer size is 623 x 498 rather than 627 x 521: the
// four or 27 bands that the designed frame adds fall outside the client area and are clipped away,
// so every pixel that a paint writes is the same as at the designed size.
void BM_GradientPaint(benchmark::State& state) {
    kalvo::GradientDirection = static_cast<int>(state.range(0));
    QImage image(window->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        window->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        benchmark::DoNotOptimize(image.constBits());
    }
    const QRect outer = window->frameGeometry();
    state.counters["bands"] = kalvo::GradientDirection == 0 ? outer.width() : outer.height();
    state.counters["outer_w"] = outer.width();
    state.counters["outer_h"] = outer.height();
}

// The machine is shared, so the fastest repetition is the figure closest to the paint's own cost.
BENCHMARK(BM_GradientPaint)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min",
                        [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kalvo::SetUpApplication(app);
    QTemporaryDir scratch; // the program folder: start-up writes the template library there
    kalvo::SetProgramFolderForTesting(scratch.path());
    kalvo::TForm1 form;
    form.resize(619, 494);
    form.show();
    QApplication::processEvents();
    window = &form;
    kalvo::GradientStartColor = kalvo::clCream;
    kalvo::GradientEndColor = kalvo::clPurple;

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
