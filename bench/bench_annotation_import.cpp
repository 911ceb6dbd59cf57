// Importing annotation files: LoadData (detection, two reading passes, the
// table) and Finalize on a generated GFF3 of 1M features (about 100 MB, ten
// chromosomes with ##sequence-region lines) and a BED6 of 1M lines.
//
// Targets: under 2 s per import, and the memory the import takes at its
// peak under 3 x the memory of the table it leaves. The counters give the
// table's resident size (table_MB), the most the import held at once above
// what was resident before it (peak_MB) and their ratio (peak_per_table),
// measured once before the timed runs.

#include "bench/BenchSupport.h"
#include "core/CFileData.h"
#include "core/MSourceFormat.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <random>
#include <string>

namespace {

constexpr int kChromosomes = 10;
const char* const kTypes[] = {"gene", "mRNA", "exon", "CDS", "five_prime_UTR", "three_prime_UTR"};

enum Kind { kGff3 = 0, kBed = 1 };

// One generated file per kind and feature count, written once per run.
QString AnnotationFile(Kind kind, int features)
{
    static QTemporaryDir folder;
    static std::map<std::pair<int, int>, QString> files;
    const auto known = files.find({kind, features});
    if (known != files.end())
        return known->second;

    const QString path =
        folder.filePath(QStringLiteral("features_%1.%2").arg(features).arg(kind == kGff3 ? "gff3" : "bed"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    std::mt19937 random(features);
    std::uniform_int_distribution<int> length(100, 1200);
    const int perChromosome = features / kChromosomes;
    const qint64 chromosomeLength = qint64(perChromosome) * 1400;
    QByteArray chunk;
    if (kind == kGff3) {
        chunk = "##gff-version 3\n";
        for (int c = 1; c <= kChromosomes; ++c)
            chunk += "##sequence-region chr" + QByteArray::number(c) + " 1 " + QByteArray::number(chromosomeLength)
                     + '\n';
    }
    for (int c = 1; c <= kChromosomes; ++c) {
        const QByteArray chromosome = "chr" + QByteArray::number(c);
        qint64 start = 1;
        for (int f = 0; f < perChromosome; ++f) {
            const qint64 end = start + length(random);
            const QByteArray id = QByteArray::number(qint64(c) * 10000000 + f);
            const char strand = random() % 2 ? '+' : '-';
            if (kind == kGff3) {
                chunk += chromosome + "\tbench\t" + kTypes[random() % 6] + '\t' + QByteArray::number(start) + '\t'
                         + QByteArray::number(end) + "\t.\t" + strand + "\t.\tID=feature" + id + ";Name=Gene_" + id
                         + ";Parent=feature" + QByteArray::number(qint64(c) * 10000000 + f / 4) + ";note=x\n";
            } else {
                chunk += chromosome + '\t' + QByteArray::number(start - 1) + '\t' + QByteArray::number(end)
                         + "\tpeak_" + id + '\t' + QByteArray::number(random() % 1000) + '\t' + strand + '\n';
            }
            start = end + length(random) / 6;
            if (chunk.size() > (1 << 20)) {
                file.write(chunk);
                chunk.clear();
            }
        }
    }
    file.write(chunk);
    file.close();
    files.emplace(std::make_pair(int(kind), features), path);
    return path;
}

// The most memory the process has had resident since the last reset, in MB.
double PeakResidentMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

void ResetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

std::unique_ptr<CFileData> Import(const QFileInfo& file, int expectedRows, benchmark::State& state)
{
    auto data = std::make_unique<CFileData>();
    data->SetFile(file);
    const QString message = data->LoadData();
    if (!message.isEmpty() || data->RowCount() != expectedRows)
        state.SkipWithError(qPrintable(QStringLiteral("import failed: %1").arg(message)));
    data->Finalize();
    return data;
}

void BM_ImportAnnotation(benchmark::State& state)
{
    const Kind kind = Kind(state.range(0));
    const int features = int(state.range(1));
    const QFileInfo file(AnnotationFile(kind, features));
    {
        const double before = BenchSupport::ResidentMegabytes();
        ResetPeakResident();
        auto data = Import(file, features, state);
        const double table = BenchSupport::ResidentMegabytes() - before;
        const double peak = PeakResidentMegabytes() - before;
        state.counters["file_MB"] = double(file.size()) / (1024 * 1024);
        state.counters["table_MB"] = table;
        state.counters["peak_MB"] = peak;
        state.counters["peak_per_table"] = peak / table;
        if (data->SourceFormat() != (kind == kGff3 ? MSourceFormat::kGff3 : MSourceFormat::kBed))
            state.SkipWithError("read in another format");
    }
    for (auto _ : state) {
        auto data = Import(file, features, state);
        benchmark::DoNotOptimize(data->MaximumLocate());
    }
    state.SetItemsProcessed(state.iterations() * features);
    state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(BM_ImportAnnotation)
    ->ArgNames({"bed", "features"})
    ->Args({kGff3, 100000})
    ->Args({kGff3, 1000000})
    ->Args({kBed, 100000})
    ->Args({kBed, 1000000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
