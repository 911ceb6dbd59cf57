// The map window's find bar on maps of a million markers (the linear map of
// names "gene<i>" in classes cds and repeat; the circular map of names
// "m<i>" in five classes): building the index, the memory it holds, and one
// Find per keystroke-like text: 1, 2, 3 and 5 letters, a whole name, a
// class name and a text matching nothing (of letters the names hold, which
// takes a whole search, and of letters they do not).
// A third map, of names that are not ASCII, shows their cost.
// Targets: build under 300 ms, under 100 MB held; each Find under 30 ms.

#include "bench/BenchMaps.h"
#include "bench/BenchSupport.h"
#include "views/CMarkerFinder.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A million markers named "Gène<i>", none ASCII: how far the names' slower
// way through Unicode folding carries.
std::unique_ptr<CViewConfig> MakeAccentedView()
{
    static QTemporaryDir dir;
    static std::unique_ptr<CFileData> data;
    if (!data) {
        const QString path = dir.filePath(QStringLiteral("accented.tsv"));
        QByteArray text = "start\tend\tclass\tdirection\tname\n";
        text.reserve(qsizetype(BenchMaps::kMarkers) * 40);
        for (int i = 0; i < BenchMaps::kMarkers; ++i) {
            const int start = int(qint64(i) * 7919 % (BenchMaps::kGenomeLength - 3000));
            text += QByteArray::number(start) + '\t' + QByteArray::number(start + 500) + '\t'
                + BenchMaps::kClasses[i % 5] + "\t+\tG\xC3\xA8ne" + QByteArray::number(i) + '\n';
        }
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            qFatal("cannot write the marker file");
        file.close();
        data = BenchSupport::LoadMarkerFile(path);
    }
    return BenchMaps::MakeCircularView(*data);
}

struct MapCase
{
    const char* name;
    std::unique_ptr<CViewConfig> (*make)();
    std::vector<const char*> texts;
};

const MapCase kMaps[] = {
    {"linear",
     []() -> std::unique_ptr<CViewConfig> { return BenchMaps::MakeLinearView(100000, false); },
     {"g", "1", "ge", "e1", "gen", "gene5", "e5432", "gene123456", "cds", "repeat", "ee", "zzz"}},
    {"circular",
     []() -> std::unique_ptr<CViewConfig> {
         return BenchMaps::MakeCircularView(BenchMaps::CircularMarkerFile(BenchMaps::kMarkers));
     },
     {"m", "1", "m1", "12", "m12", "m1234", "23456", "m123456", "rrna", "rna", "1m", "zzz"}},
    {"accented", MakeAccentedView, {"g", "\xC3\xA8", "G\xC3\x88NE5", "ne12", "zzz"}},
};

// Each map built once for the whole run.
const CViewConfig& BuiltMap(size_t map)
{
    static std::unique_ptr<CViewConfig> views[std::size(kMaps)];
    if (!views[map]) {
        views[map] = kMaps[map].make();
        views[map]->MakeViewImage();
    }
    return *views[map];
}

const CMarkerFinder& BuiltFinder(size_t map)
{
    static std::unique_ptr<CMarkerFinder> finders[std::size(kMaps)];
    if (!finders[map]) {
        finders[map] = std::make_unique<CMarkerFinder>();
        finders[map]->Build(BuiltMap(map));
    }
    return *finders[map];
}

void Build(benchmark::State& state, size_t map)
{
    const CViewConfig& view = BuiltMap(map);
    size_t held = 0;
    for (auto _ : state) {
        CMarkerFinder finder;
        finder.Build(view);
        held = finder.MemoryBytes();
        benchmark::DoNotOptimize(finder);
    }
    state.counters["markers"] = double(view.Markers().size());
    state.counters["held_MB"] = double(held) / (1024 * 1024);
}

void Find(benchmark::State& state, size_t map, const QString& text)
{
    const CMarkerFinder& finder = BuiltFinder(map);
    size_t found = 0;
    for (auto _ : state) {
        const std::vector<int> markers = finder.Find(text);
        found = markers.size();
        benchmark::DoNotOptimize(markers.data());
    }
    state.counters["found"] = double(found);
}

}  // namespace

int main(int argc, char** argv)
{
    for (size_t map = 0; map < std::size(kMaps); ++map) {
        const std::string name = kMaps[map].name;
        benchmark::RegisterBenchmark(("BM_Build/" + name).c_str(),
                                     [map](benchmark::State& state) { Build(state, map); })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
        for (const char* text : kMaps[map].texts) {
            const QString query = QString::fromUtf8(text);
            benchmark::RegisterBenchmark(("BM_Find/" + name + "/" + text).c_str(),
                                         [map, query](benchmark::State& state) { Find(state, map, query); })
                ->Unit(benchmark::kMillisecond);
        }
    }
    return BenchSupport::RunOffscreen(argc, argv);
}
