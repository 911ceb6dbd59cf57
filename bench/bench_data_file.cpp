// Loading and finalizing a data file: LoadData (test + read) and Finalize on
// generated tab files of five columns (start, end, class of 5 values,
// direction, name), about 40 bytes a row.
//
// Peak memory of one size: /usr/bin/time -v bench_data_file --benchmark_filter='LoadAndFinalize/1000000'

#include "bench/BenchSupport.h"
#include "core/CFileData.h"
#include "core/CTable.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <random>

namespace {

// Each benchmark asks for the generated marker file of its row count through this one helper.
QString DataFile(int rows)
{
    return BenchSupport::GeneratedMarkerFile(rows);
}

// Maps every role index to the column of the same index. In each benchmark it runs after LoadData
// and before Finalize.
void AssignRoles(CFileData* data)
{
    for (int role = 0; role < CFileData::kRoleCount; ++role)
        data->SetConfig(role, role);
}

void BM_LoadAndFinalize(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const QFileInfo file(DataFile(rows));
    for (auto _ : state) {
        // The object is made and destroyed inside the loop, so every iteration reads the file into
        // a fresh object.
        CFileData data;
        data.SetFile(file);
        // An empty result from LoadData counts as success; the row count is checked too.
        if (!data.LoadData().isEmpty() || data.RowCount() != rows)
            state.SkipWithError("load failed");
        AssignRoles(&data);
        data.Finalize();
        benchmark::DoNotOptimize(data.MaximumLocate());
        // The generated file's class column holds five values, so any other count after Finalize
        // is reported as an error.
        if (data.ClassCount() != 5)
            state.SkipWithError("wrong class count");
    }
    // Items are rows: for example, 100000 rows over 20 iterations gives 2,000,000.
    state.SetItemsProcessed(state.iterations() * rows);
    // At about 40 bytes a row, 1,000,000 rows is about 40 MB read per iteration.
    state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(BM_LoadAndFinalize)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_Finalize(benchmark::State& state)
{
    const int rows = int(state.range(0));
    // Loading happens once before the loop, so only the repeated Finalize on the same object is
    // timed.
    CFileData data;
    data.SetFile(QFileInfo(DataFile(rows)));
    if (!data.LoadData().isEmpty())
        state.SkipWithError("load failed");
    AssignRoles(&data);
    for (auto _ : state) {
        data.Finalize();
        benchmark::DoNotOptimize(data.MaximumLocate());
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_Finalize)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Reading every marker's cells the way a map does, without building strings.
void BM_ReadMarkerCells(benchmark::State& state)
{
    const int rows = int(state.range(0));
    CFileData data;
    data.SetFile(QFileInfo(DataFile(rows)));
    if (!data.LoadData().isEmpty())
        state.SkipWithError("load failed");
    const CTable* table = data.Table();
    // A byte array, so the comparison with ItemUtf8 builds no QString.
    const QByteArray wanted = QByteArrayLiteral("repeat");
    for (auto _ : state) {
        qint64 total = 0;
        int matches = 0;
        for (int r = data.FirstDataRow(); r < table->RowCount(); ++r) {
            if (table->ItemUtf8(r, 2) != wanted)
                continue;
            ++matches;
            // Column 1 minus column 0, end minus start: a marker from 1200 to 1700 adds 500.
            total += table->ItemInteger(r, 1) - table->ItemInteger(r, 0);
        }
        benchmark::DoNotOptimize(total);
        benchmark::DoNotOptimize(matches);
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_ReadMarkerCells)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
