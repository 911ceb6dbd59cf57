#pragma once

// The maps the benchmarks of maps and windows share: a linear map of a
// million markers over 5 Mbp, and circular maps of markers on five rings.

#include "bench/BenchSupport.h"
#include "core/CFileData.h"
#include "linear/CLinearViewConfig.h"
#include "views/CCircleViewConfig.h"

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <random>

namespace BenchMaps {

// Both maps cover 5 Mbp.
inline constexpr int kGenomeLength = 5000000;
inline constexpr int kMarkers = 1000000;

// Writes `count` markers 100 bp to 3 kbp long over the genome, with names
// and directions; `classOf` turns a roll of 0 .. 4 into the class.
inline void WriteMarkerFile(const QString& path, int count, quint32 seed, const char* (*classOf)(int))
{
    QRandomGenerator random(seed);
    QByteArray text = "start\tend\tclass\tdirection\tname\n";
    text.reserve(qsizetype(count) * 40);
    for (int i = 0; i < count; ++i) {
        const int start = random.bounded(kGenomeLength - 3000);
        const int end = start + 100 + random.bounded(2900);
        text += QByteArray::number(start) + '\t' + QByteArray::number(end) + '\t' + classOf(random.bounded(5))
            + '\t' + (random.bounded(2) ? "+" : "-") + "\tgene" + QByteArray::number(i) + '\n';
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write the marker file");
}

// One data file of a million markers (80 % class "cds", 20 % "repeat"),
// 100 bp to 3 kbp long, with names and directions; loaded once.
inline CFileData& LinearMarkerFile()
{
    static QTemporaryDir dir;
    static std::unique_ptr<CFileData> data;
    if (data)
        return *data;
    const QString path = dir.filePath(QStringLiteral("markers.tsv"));
    WriteMarkerFile(path, kMarkers, 7, [](int roll) { return roll == 0 ? "repeat" : "cds"; });
    data = BenchSupport::LoadMarkerFile(path);
    return *data;
}

inline std::unique_ptr<CLinearViewConfig> MakeLinearView(int scale, bool names)
{
    auto view = std::make_unique<CLinearViewConfig>(QStringLiteral("Benchmark map"));
    CFileData& data = LinearMarkerFile();
    view->Add(&data, "cds", "CDS", CLinearViewConfig::kBottom, CLinearViewConfig::kArrow, 0x2040E0);
    view->Add(&data, "repeat", "Repeat", CLinearViewConfig::kUpper, 0, 0xE04020);
    view->SetGenomeLength(kGenomeLength);
    view->SetStartLocate(0);
    view->SetEndLocate(kGenomeLength);
    view->SetScale(scale);
    view->SetDrawMarkerNames(names);
    return view;
}

inline const char* const kClasses[] = {"cds", "rrna", "trna", "repeat", "ncrna"};

struct LoadedFile
{
    QTemporaryDir dir;
    std::unique_ptr<CFileData> data;
};

// One loaded file per size, kept for the whole run.
inline CFileData& CircularMarkerFile(int markers)
{
    static std::map<int, std::unique_ptr<LoadedFile>> files;
    auto& slot = files[markers];
    if (!slot) {
        slot = std::make_unique<LoadedFile>();
        const QString path = slot->dir.filePath("markers.tsv");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write the benchmark data");
        std::mt19937 random(42);
        QByteArray text = "start\tend\tclass\tstrand\tname\n";
        text.reserve(qsizetype(markers) * 40);
        for (int i = 0; i < markers; ++i) {
            const int start = int(random() % (kGenomeLength - 3000));
            const int end = start + 100 + int(random() % 2900);
            text += QByteArray::number(start) + '\t' + QByteArray::number(end) + '\t' + kClasses[random() % 5] + '\t'
                + (random() % 2 ? '+' : '-') + "\tm" + QByteArray::number(i) + '\n';
        }
        file.write(text);
        file.close();
        slot->data = BenchSupport::LoadMarkerFile(path);
    }
    return *slot->data;
}

inline std::unique_ptr<CCircleViewConfig> MakeCircularView(CFileData& file)
{
    auto view = std::make_unique<CCircleViewConfig>(QStringLiteral("Benchmark map"));
    const RgbColor colors[] = {0xE41A1C, 0x377EB8, 0x4DAF4A, 0x984EA3, 0xFF7F00};
    for (int ring = 0; ring < 5; ++ring)
        view->Add(&file, kClasses[ring], kClasses[ring], ring, colors[ring]);
    view->SetGenomeLength(kGenomeLength);
    return view;
}

// The export benchmarks' markers: 100 bp to 3 kbp over 5 Mbp, five classes
// mixed row by row; each count written and loaded once.
inline CFileData& ExportMarkerFile(int count)
{
    static QTemporaryDir dir;
    static std::map<int, std::unique_ptr<CFileData>> files;
    std::unique_ptr<CFileData>& data = files[count];
    if (data)
        return *data;
    const QString path = dir.filePath(QStringLiteral("markers%1.tsv").arg(count));
    WriteMarkerFile(path, count, 11, [](int roll) { return kClasses[roll]; });
    data = BenchSupport::LoadMarkerFile(path);
    return *data;
}

// Cuts the map into at most `pages` pages, with the shortest page that does.
inline void CutIntoPages(CViewConfig& view, int pages)
{
    int low = 200;
    int high = 200000;
    while (low < high) {
        const int height = (low + high) / 2;
        view.SetPageHeight(height);
        if (view.PageCount() > pages)
            low = height + 1;
        else
            high = height;
    }
    view.SetPageHeight(low);
}


// The export benchmarks' linear map: CDS as arrows below the axis, repeats
// above it, rowBp a row, built and cut into at most `pages` pages of 600
// units' width.
inline std::unique_ptr<CLinearViewConfig> MakePagedLinearView(int markers, int rowBp, int pages)
{
    CFileData& file = ExportMarkerFile(markers);
    auto view = std::make_unique<CLinearViewConfig>(QStringLiteral("Benchmark map"));
    view->Add(&file, "cds", "CDS", CLinearViewConfig::kBottom, CLinearViewConfig::kArrow, 0x2040E0);
    view->Add(&file, "repeat", "Repeat", CLinearViewConfig::kUpper, 0, 0xE04020);
    view->SetGenomeLength(kGenomeLength);
    view->SetStartLocate(0);
    view->SetEndLocate(kGenomeLength);
    view->SetScale(rowBp);
    view->SetPageWidth(600);
    view->SetPageHeight(800);
    view->MakeViewImage();
    CutIntoPages(*view, pages);
    return view;
}

}  // namespace BenchMaps
