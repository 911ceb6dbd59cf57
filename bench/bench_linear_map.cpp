// Building, paging and painting a linear map of a million markers over 5 Mbp.
#include "bench/BenchMaps.h"
#include "bench/BenchSupport.h"
#include "core/CFileData.h"
#include "linear/CLinearViewConfig.h"
#include "linear/CStripedVectorImage.h"
#include "views/CSceneRenderer.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <array>
#include <memory>

namespace {

const auto& MakeView = BenchMaps::MakeLinearView;
const auto& MarkerFile = BenchMaps::LinearMarkerFile;

// Both row scales (50 and 500 rows), each with and without names.
void ScalesWithAndWithoutNames(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgsProduct({{100000, 10000}, {0, 1}})->ArgNames({"scale", "names"});
}

void BM_BuildLinearMap(benchmark::State& state)
{
    const int scale = int(state.range(0));
    const bool names = state.range(1) != 0;
    std::unique_ptr<CLinearViewConfig> view = MakeView(scale, names);
    for (auto _ : state) {
        view->MakeViewImage();
        benchmark::DoNotOptimize(view->StripedImage());
    }
    state.counters["rows"] = view->MapCount();
    state.counters["height"] = view->ViewHeight();
    state.counters["rss_MB"] = BenchSupport::ResidentMegabytes();
}
BENCHMARK(BM_BuildLinearMap)
    ->Apply(ScalesWithAndWithoutNames)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_PageLetter(benchmark::State& state)
{
    std::unique_ptr<CLinearViewConfig> view = MakeView(int(state.range(0)), true);
    view->MakeViewImage();
    bool letter = false;
    for (auto _ : state) {
        // Alternate so that every call re-pages.
        letter = !letter;
        view->SetPageWidth(letter ? 612 : 600);
        view->SetPageHeight(792);
        benchmark::DoNotOptimize(view->PageCount());
    }
    state.counters["pages"] = view->PageCount();
}
BENCHMARK(BM_PageLetter)->Arg(100000)->Arg(10000)->ArgNames({"scale"})->Unit(benchmark::kMicrosecond);

// Draws one 800 x 600 window of the map per iteration, at its top, middle
// and bottom in turn; `draw` paints the window whose top is given.
std::array<int, 3> WindowTops(const CLinearViewConfig& view)
{
    return {0, view.ViewHeight() / 2, std::max(0, view.ViewHeight() - 600)};
}

// The map a window benchmark draws, built for its arguments (scale, names).
std::unique_ptr<CLinearViewConfig> BuiltView(const benchmark::State& state)
{
    std::unique_ptr<CLinearViewConfig> view = MakeView(int(state.range(0)), state.range(1) != 0);
    view->MakeViewImage();
    return view;
}

template <typename DrawWindow>
void DrawWindows(benchmark::State& state, const CLinearViewConfig& view, DrawWindow draw)
{
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    const std::array<int, 3> tops = WindowTops(view);
    int which = 0;
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        draw(painter, tops[which]);
        painter.end();
        which = (which + 1) % 3;
        benchmark::DoNotOptimize(image.constBits());
    }
}

// The windows repainted from the stripe tiles the map keeps: each is painted
// once before timing (BM_DrawWindowFirstPaint measures that first paint).
void BM_DrawWindow(benchmark::State& state)
{
    std::unique_ptr<CLinearViewConfig> view = BuiltView(state);
    {
        QImage scratch(800, 600, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&scratch);
        for (const int top : WindowTops(*view))
            view->DrawImage(painter, -20, -top);
    }
    DrawWindows(state, *view, [&view](QPainter& painter, int top) { view->DrawImage(painter, -20, -top); });
    state.counters["height"] = view->ViewHeight();
    state.counters["tile_MB"] = double(view->StripedImage()->TileBytes()) / (1 << 20);
}
BENCHMARK(BM_DrawWindow)
    ->Apply(ScalesWithAndWithoutNames)
    ->Unit(benchmark::kMillisecond);

// The same windows painted as if never seen: the stripe tiles kept from the
// previous window are given up first, so every stripe is rendered anew.
void BM_DrawWindowFirstPaint(benchmark::State& state)
{
    std::unique_ptr<CLinearViewConfig> view = BuiltView(state);
    const CStripedVectorImage& stripes = *view->StripedImage();
    DrawWindows(state, *view, [&state, &view, &stripes](QPainter& painter, int top) {
        state.PauseTiming();
        stripes.DropTiles();
        state.ResumeTiming();
        view->DrawImage(painter, -20, -top);
    });
    state.counters["tile_MB"] = double(stripes.TileBytes()) / (1 << 20);
}
BENCHMARK(BM_DrawWindowFirstPaint)
    ->Apply(ScalesWithAndWithoutNames)
    ->Unit(benchmark::kMillisecond);

// The same windows drawn straight from the shapes, every stacked shape
// painted: what the first paint saves by leaving out shapes on pixels that
// already hold their colour, measured under the same load.
void BM_DrawWindowEveryShape(benchmark::State& state)
{
    std::unique_ptr<CLinearViewConfig> view = BuiltView(state);
    const CStripedVectorImage& stripes = *view->StripedImage();
    DrawWindows(state, *view, [&stripes](QPainter& painter, int top) {
        for (int i = 0; i < stripes.Count(); ++i) {
            if (stripes.Top(i) <= top + 600 && stripes.Top(i) + stripes.Height(i) >= top)
                CSceneRenderer::DrawObject(painter, *stripes.NthImage(i), -20, -top, CSceneRenderer::Stacked::PaintAll);
        }
    });
}
BENCHMARK(BM_DrawWindowEveryShape)
    ->Apply(ScalesWithAndWithoutNames)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return BenchSupport::RunOffscreen(argc, argv);
}
