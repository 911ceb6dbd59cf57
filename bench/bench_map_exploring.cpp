// Exploring the maps of a million markers in the view window, offscreen
// (the circular map of five rings, and the linear map at 100,000 bp a row
// with names):
//   - hit-testing for the tooltip: the first question after a build (which
//     makes the circular map's index) and 2,000 questions at random points,
//     each to the finished tooltip text;
//   - zoom steps 100 % .. 3200 % and back, each timed from the command to
//     the finished paint, and to the map sharp everywhere (a dense map may
//     first show the map before the step, scaled, while tiles are drawn);
//   - 30 scroll steps by the page step at 400 %, with 100 ms of idle event
//     loop between them, as in the view window's benchmark.
// Targets: a hit-test under 2 ms, a zoom step under 100 ms, scrolling at
// 400 % as fast as at 100 % (median under 16 ms, worst under 50 ms).

#include "app/App.h"
#include "app/CQtDialogServices.h"
#include "app/DrawView.h"
#include "app/ScrollView.h"
#include "app/ScrollViewScrollBar.h"
#include "bench/BenchMaps.h"
#include "bench/BenchSupport.h"
#include "views/MMapZoom.h"
#include "views/MMarkerDescription.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRandomGenerator>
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

constexpr int kHitTests = 2000;
constexpr int kScrollSteps = 30;
constexpr int kIdleMilliseconds = 100;

struct Spread {
    double median = 0;
    double worst = 0;
};

Spread SpreadOf(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times.empty() ? Spread{} : Spread{times[times.size() / 2], times.back()};
}

class OpenWindow
{
public:
    explicit OpenWindow(std::unique_ptr<CViewConfig> view)
        : mView(std::move(view))
    {
        App::Options options;
        options.preferencesStorage = CPreferences::Storage::MemoryOnly;
        mApp = std::make_unique<App>(mServices, options);
        mView->MakeViewImage();
        mWindow = new DrawView(*mApp, mServices);
        mView->SetView(mWindow);
        mWindow->SetConfig(mView.get());
        mWindow->show();
        mWindow->GenomeView()->repaint();
    }
    ~OpenWindow()
    {
        mWindow->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    DrawView& Window() { return *mWindow; }
    CViewConfig& View() { return *mView; }

private:
    CQtDialogServices mServices;
    std::unique_ptr<App> mApp;
    std::unique_ptr<CViewConfig> mView;
    DrawView* mWindow = nullptr;
};

void MeasureHitTests(benchmark::State& state, std::unique_ptr<CViewConfig> view)
{
    view->MakeViewImage();
    QRandomGenerator random(11);
    double first = 0;
    std::vector<double> times;
    qint64 found = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        view->MarkersAt(QPointF(view->ViewWidth() / 2.0, 40), 1.5);
        first = Milliseconds(timer);
        times.clear();
        for (int i = 0; i < kHitTests; ++i) {
            const QPointF point(random.bounded(view->ViewWidth()), random.bounded(view->ViewHeight()));
            timer.restart();
            const std::vector<int> markers = view->MarkersAt(point, 1.5);
            const QString tip = MMarkerDescription::Describe(*view, markers);
            times.push_back(Milliseconds(timer));
            found += markers.empty() ? 0 : 1;
            benchmark::DoNotOptimize(tip);
        }
    }
    const Spread spread = SpreadOf(times);
    state.counters["first_ms"] = first;
    state.counters["median_ms"] = spread.median;
    state.counters["worst_ms"] = spread.worst;
    state.counters["share_on_markers"] = double(found) / kHitTests;
}

void MeasureZoomAndScroll(benchmark::State& state, std::unique_ptr<CViewConfig> view)
{
    OpenWindow open(std::move(view));
    DrawView& window = open.Window();
    std::vector<double> zoomSteps;
    std::vector<double> sharpSteps;
    std::vector<double> scrollSteps;
    for (auto _ : state) {
        // In to 3200 % and out again, about the window's middle.
        zoomSteps.clear();
        sharpSteps.clear();
        for (int direction : {1, -1}) {
            for (int i = 0; i < 14; ++i) {
                Idle(kIdleMilliseconds);
                QElapsedTimer timer;
                timer.start();
                if (direction > 0)
                    window.ZoomIn();
                else
                    window.ZoomOut();
                window.GenomeView()->repaint();
                zoomSteps.push_back(Milliseconds(timer));
                // A dense map may first show the map before the step, scaled:
                // sharp once the tiles drawn ahead have come.
                while (!window.MapComplete() && timer.elapsed() < 10000)
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
                sharpSteps.push_back(Milliseconds(timer));
                if (qEnvironmentVariableIsSet("KQ_BENCH_STEPS"))
                    qInfo("zoom to %s: %.1f ms, sharp after %.1f ms", qPrintable(MMapZoom::Percent(window.Zoom())),
                          zoomSteps.back(), sharpSteps.back());
            }
        }
        window.SetZoom(4);
        ScrollViewScrollBar* bar = window.ScrollbarV();
        bar->setValue(bar->maximum() / 3);
        scrollSteps.clear();
        int direction = 1;
        for (int i = 0; i < kScrollSteps; ++i) {
            Idle(kIdleMilliseconds);
            const int next = bar->value() + direction * bar->pageStep();
            if (next > bar->maximum() || next < 0)
                direction = -direction;
            QElapsedTimer timer;
            timer.start();
            bar->setValue(std::clamp(bar->value() + direction * bar->pageStep(), 0, bar->maximum()));
            window.GenomeView()->repaint();
            scrollSteps.push_back(Milliseconds(timer));
            if (qEnvironmentVariableIsSet("KQ_BENCH_STEPS"))
                qInfo("scroll: %.1f ms, outstanding %d", scrollSteps.back(), window.PrefetchOutstanding());
        }
    }
    const Spread zoom = SpreadOf(zoomSteps);
    const Spread scroll = SpreadOf(scrollSteps);
    state.counters["zoom_median_ms"] = zoom.median;
    state.counters["zoom_worst_ms"] = zoom.worst;
    const Spread sharp = SpreadOf(sharpSteps);
    state.counters["sharp_median_ms"] = sharp.median;
    state.counters["sharp_worst_ms"] = sharp.worst;
    state.counters["scroll400_median_ms"] = scroll.median;
    state.counters["scroll400_worst_ms"] = scroll.worst;
    state.counters["peak_MB"] = PeakMegabytes();
}

void BM_CircularHitTest(benchmark::State& state)
{
    MeasureHitTests(state, BenchMaps::MakeCircularView(BenchMaps::CircularMarkerFile(BenchMaps::kMarkers)));
}
BENCHMARK(BM_CircularHitTest)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LinearHitTest(benchmark::State& state)
{
    MeasureHitTests(state, BenchMaps::MakeLinearView(100000, true));
}
BENCHMARK(BM_LinearHitTest)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CircularZoomAndScroll(benchmark::State& state)
{
    MeasureZoomAndScroll(state, BenchMaps::MakeCircularView(BenchMaps::CircularMarkerFile(BenchMaps::kMarkers)));
}
BENCHMARK(BM_CircularZoomAndScroll)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LinearZoomAndScroll(benchmark::State& state)
{
    MeasureZoomAndScroll(state, BenchMaps::MakeLinearView(100000, true));
}
BENCHMARK(BM_LinearZoomAndScroll)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return BenchSupport::RunOffscreenWith<QApplication>(argc, argv);
}
