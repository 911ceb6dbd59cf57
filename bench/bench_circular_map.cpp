// Circular map of a large data file: pick up, sort and build the scene, then
// render it to an 840 x 600 image.
//
// Data: 5 classes on the 5 rings, markers of 100..3000 bp scattered over a
// 5 Mbp genome, classes mixed row by row. Run one size alone under
// /usr/bin/time -v to see the peak memory of its scene, e.g.
//   bench_circular_map --benchmark_filter='Build/1000000'

#include "bench/BenchMaps.h"
#include "bench/BenchSupport.h"
#include "core/CFileData.h"
#include "views/CCircleViewConfig.h"
#include "views/CSceneRenderer.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>

namespace {

const auto& DataFile = BenchMaps::CircularMarkerFile;
const auto& MakeView = BenchMaps::MakeCircularView;

// Pick up, sort and build the scene.
void Build(benchmark::State& state)
{
    CFileData& file = DataFile(int(state.range(0)));
    auto view = MakeView(file);
    for (auto _ : state) {
        view->MakeViewImage();
        benchmark::DoNotOptimize(view->Image()->Count());
    }
    state.counters["objects"] = view->Image()->Count();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Picking up alone: the part that reads the data file.
void PickUp(benchmark::State& state)
{
    CFileData& file = DataFile(int(state.range(0)));
    auto view = MakeView(file);
    std::vector<CMarkerData> markers;
    for (auto _ : state) {
        view->PickUpMarkerData(markers);
        benchmark::DoNotOptimize(markers.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The same, then rendered into an 840 x 600 image.
void BuildAndRender(benchmark::State& state)
{
    CFileData& file = DataFile(int(state.range(0)));
    auto view = MakeView(file);
    QImage image(840, 600, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        view->MakeViewImage();
        image.fill(Qt::white);
        QPainter painter(&image);
        view->DrawImage(painter, 0, 0);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Rendering an already built scene, as the view window repaints it.
void Render(benchmark::State& state)
{
    CFileData& file = DataFile(int(state.range(0)));
    auto view = MakeView(file);
    view->MakeViewImage();
    QImage image(840, 600, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        view->DrawImage(painter, 0, 0);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(PickUp)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(Build)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BuildAndRender)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(Render)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv)
{
    return BenchSupport::RunOffscreen(argc, argv);
}
