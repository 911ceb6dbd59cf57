// Saving maps as image files: a circular map of a million markers as a
// double-resolution PNG (map build included) and as a vector PICT, and a
// linear map of twenty pages as PNG pages.
#include "bench/BenchMaps.h"
#include "bench/BenchSupport.h"
#include "core/CFileData.h"
#include "export/MImageExport.h"
#include "linear/CLinearViewConfig.h"
#include "views/CCircleViewConfig.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <map>
#include <memory>

namespace {

constexpr int kMarkers = BenchMaps::kMarkers;

CFileData& MarkerFile(int count = kMarkers)
{
    return BenchMaps::ExportMarkerFile(count);
}

std::unique_ptr<CCircleViewConfig> CircularView()
{
    return BenchMaps::MakeCircularView(MarkerFile());
}

void Save(CViewConfig& view, int kind, const QString& fileType, const QString& target)
{
    const CImageExportResult result = MImageExport::SaveImage(view, kind, fileType, target);
    if (!result.Succeeded())
        qFatal("export failed: %s", qPrintable(result.mMessage));
}

qint64 FileSize(const QString& path)
{
    return QFileInfo(path).size();
}

// Build the map, then save it as a 1680 x 1200 PNG.
void BM_CircularPngDoubleResolution(benchmark::State& state)
{
    std::unique_ptr<CCircleViewConfig> view = CircularView();
    QTemporaryDir dir;
    const QString target = dir.filePath("map.png");
    for (auto _ : state) {
        view->MakeViewImage();
        Save(*view, MImageExport::kHighResolutionBitmap, MImageExport::kPngFileType, target);
    }
    state.counters["objects"] = view->Image()->Count();
    state.counters["file_kB"] = FileSize(target) / 1024.0;
}
// Bitmap pages are written on a second thread: time is wall-clock time, CPU
// that of the whole process.
BENCHMARK(BM_CircularPngDoubleResolution)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The built map saved as a vector PICT.
void BM_CircularVectorPict(benchmark::State& state)
{
    std::unique_ptr<CCircleViewConfig> view = CircularView();
    view->MakeViewImage();
    QTemporaryDir dir;
    const QString target = dir.filePath("map.pct");
    for (auto _ : state)
        Save(*view, MImageExport::kVectorPicture, MImageExport::kPngFileType, target);
    state.counters["objects"] = view->Image()->Count();
    state.counters["file_kB"] = FileSize(target) / 1024.0;
}
BENCHMARK(BM_CircularVectorPict)->Unit(benchmark::kMillisecond);

// A linear map cut into twenty pages, saved as PNG pages at screen
// resolution; s_per_page is the time a page. Arguments: the number of markers
// (a million, or five thousand as in a bacterial genome's annotation) and
// the bp a row.
void BM_LinearPngPages(benchmark::State& state)
{
    std::unique_ptr<CLinearViewConfig> view =
        BenchMaps::MakePagedLinearView(int(state.range(0)), int(state.range(1)), 20);
    const int pages = view->PageCount();
    QTemporaryDir dir;
    const QString target = dir.filePath("pages");
    for (auto _ : state)
        Save(*view, MImageExport::kLowResolutionBitmap, MImageExport::kPngFileType, target);
    state.counters["pages"] = pages;
    state.counters["page_height"] = view->PageHeight();
    // Seconds a page: pages written over the time they took.
    state.counters["s_per_page"] = benchmark::Counter(double(pages) * double(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LinearPngPages)
    ->Args({kMarkers, 50000})
    ->Args({5000, 25000})
    ->ArgNames({"markers", "row_bp"})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    return BenchSupport::RunOffscreen(argc, argv);
}
