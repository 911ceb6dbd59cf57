#pragma once

#include "core/CFileData.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>

namespace BenchSupport {

inline const char* const kMarkerClasses[] = {"gene", "tRNA", "rRNA", "repeat", "Pseudo"};

// A generated tab file of five columns (start, end, class of 5 values,
// direction, name), about 40 bytes a row, markers 100 bp to longest bp
// long; one per row count and length, written once per run. Keep
// rows x longest under about 4e9 for locations that fit a project file.
inline QString GeneratedMarkerFile(int rows, int longest = 5000)
{
    static QTemporaryDir folder;
    static std::map<std::pair<int, int>, QString> files;
    const auto known = files.find({rows, longest});
    if (known != files.end())
        return known->second;

    const QString path = folder.filePath(QStringLiteral("markers_%1_%2.tsv").arg(rows).arg(longest));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    std::mt19937 random(rows);
    std::uniform_int_distribution<int> length(100, longest);
    QByteArray chunk = "start\tend\tclass\tdirection\tname\n";
    qint64 start = 1;
    for (int r = 0; r < rows; ++r) {
        const qint64 end = start + length(random);
        chunk += QByteArray::number(start) + '\t' + QByteArray::number(end) + '\t' + kMarkerClasses[random() % 5]
                 + '\t' + (random() % 2 ? '+' : '-') + "\tmarker_" + QByteArray::number(r) + '\n';
        start = end + length(random) / 10;
        if (chunk.size() > (1 << 20)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
    file.close();
    files.emplace(std::make_pair(rows, longest), path);
    return path;
}

// The process's resident memory now, in MB.
inline double ResidentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * 4096.0 / (1024 * 1024);
}

// The process's peak resident memory so far, in MB.
inline double PeakMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024;
    }
    return 0;
}

// Runs the event loop for a while, as a window waiting for the user does.
inline void Idle(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

inline double Milliseconds(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// Loads a marker file of five columns (start, end, class, direction, name)
// as file 1 with every role assigned; a benchmark cannot go on without it.
inline std::unique_ptr<CFileData> LoadMarkerFile(const QString& path)
{
    auto data = std::make_unique<CFileData>();
    data->SetFile(QFileInfo(path));
    if (!data->TestFile().isEmpty() || !data->LoadData().isEmpty())
        qFatal("cannot load the marker file %s", qPrintable(path));
    data->SetConfig(CFileData::kRoleStart, 0);
    data->SetConfig(CFileData::kRoleEnd, 1);
    data->SetConfig(CFileData::kRoleClass, 2);
    data->SetConfig(CFileData::kRoleDirection, 3);
    data->SetConfig(CFileData::kRoleName, 4);
    data->SetFileNumber(1);
    data->Finalize();
    return data;
}

// Runs the benchmarks named on the command line with an offscreen GUI
// application, which measuring text needs.
template <typename Application>
inline int RunOffscreenWith(int argc, char** argv);
inline int RunOffscreen(int argc, char** argv)
{
    return RunOffscreenWith<QGuiApplication>(argc, argv);
}

// The same for benchmarks of windows, which need a widget application.
template <typename Application>
inline int RunOffscreenWith(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace BenchSupport
