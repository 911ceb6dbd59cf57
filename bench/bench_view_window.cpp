// The view window on maps of a million markers (the circular map of five
// rings, and the linear map at 100,000 bp a row with names), offscreen:
//   - opening: building the map and the window's first paint;
//   - 30 scroll steps by the page step with 100 ms of idle event loop
//     between them, as a mouse wheel does, each timed from the scroll to the
//     finished paint (down to the end of the map, then back up);
//   - a resize by 100 pixels, to the finished paint;
//   - the process's peak memory.
// Targets: opening under 1.5 s, steps median under 16 ms and worst under
// 50 ms, resize under 100 ms, peak memory under 1.2 GB for the linear map.

#include "app/App.h"
#include "app/CQtDialogServices.h"
#include "app/DrawView.h"
#include "app/ScrollView.h"
#include "app/ScrollViewScrollBar.h"
#include "bench/BenchMaps.h"
#include "bench/BenchSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

using BenchSupport::Idle;
using BenchSupport::Milliseconds;
using BenchSupport::PeakMegabytes;

constexpr int kScrollSteps = 30;
constexpr int kIdleMilliseconds = 100;

void MeasureWindow(benchmark::State& state, std::unique_ptr<CViewConfig> view)
{
    CQtDialogServices services;
    App::Options options;
    options.preferencesStorage = CPreferences::Storage::MemoryOnly;
    App app(services, options);
    double open = 0;
    double resize = 0;
    std::vector<double> steps;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        view->MakeViewImage();
        auto* window = new DrawView(app, services);
        view->SetView(window);
        window->SetConfig(view.get());
        window->show();
        window->GenomeView()->repaint();
        open = Milliseconds(timer);

        ScrollViewScrollBar* bar = window->ScrollbarV();
        int direction = 1;
        steps.clear();
        for (int i = 0; i < kScrollSteps; ++i) {
            Idle(kIdleMilliseconds);
            if (bar->value() + direction * bar->pageStep() > bar->maximum() || bar->value() + direction * bar->pageStep() < 0)
                direction = -direction;
            timer.restart();
            bar->setValue(std::clamp(bar->value() + direction * bar->pageStep(), 0, bar->maximum()));
            window->GenomeView()->repaint();
            steps.push_back(Milliseconds(timer));
            if (qEnvironmentVariableIsSet("KQ_BENCH_STEPS"))
                qInfo("step %d: %.1f ms at %d", i, steps.back(), bar->value());
        }

        Idle(kIdleMilliseconds);
        const QSize before = window->GenomeView()->size();
        timer.restart();
        window->resize(window->width() + 100, window->height() + 100);
        while (window->GenomeView()->size() == before && timer.elapsed() < 2000)
            QCoreApplication::processEvents();
        window->GenomeView()->repaint();
        resize = Milliseconds(timer);
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::sort(steps.begin(), steps.end());
    state.counters["open_ms"] = open;
    state.counters["step_median_ms"] = steps[steps.size() / 2];
    state.counters["step_worst_ms"] = steps.back();
    state.counters["resize_ms"] = resize;
    state.counters["peak_MB"] = PeakMegabytes();
    state.counters["map_height"] = view->ViewHeight();
}

void BM_CircularWindow(benchmark::State& state)
{
    MeasureWindow(state, BenchMaps::MakeCircularView(BenchMaps::CircularMarkerFile(1000000)));
}
BENCHMARK(BM_CircularWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LinearWindow(benchmark::State& state)
{
    MeasureWindow(state, BenchMaps::MakeLinearView(100000, true));
}
BENCHMARK(BM_LinearWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return BenchSupport::RunOffscreenWith<QApplication>(argc, argv);
}
