// One zoom step of the map window: a 789 x 576 window, or one 512 x 512 tile,
// of a million-marker map drawn at a zoom, anywhere on the map. The window
// draws as the view does: translated by whole device pixels, scaled by the
// zoom, the map drawn at its origin.
//
// Maps: the circular map of a million markers on five rings, the same markers
// with two classes as pins outside and inside the rings, and the linear map
// of a million markers (10 kbp a row, names drawn).
// Places (scene points at the window's centre): the circle's centre, the
// rings at twelve, three and nine o'clock and half past four, the pins; the
// linear map's top, middle and bottom rows.

#include "bench/BenchMaps.h"
#include "bench/BenchSupport.h"
#include "linear/CLinearViewConfig.h"
#include "views/CCircleViewConfig.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QSize>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const double kZooms[] = {0.25, 0.5, 2, 4, 8, 32};

struct Frame
{
    const char* name;
    QSize size;
};
const Frame kFrames[] = {{"window", QSize(789, 576)}, {"tile", QSize(512, 512)}};

// A scene point, found from the built map.
struct Place
{
    const char* name;
    std::function<QPointF(const CViewConfig&)> scene;
};

CViewConfig& CircularMap()
{
    static std::unique_ptr<CCircleViewConfig> view = [] {
        auto built = BenchMaps::MakeCircularView(BenchMaps::CircularMarkerFile(BenchMaps::kMarkers));
        built->MakeViewImage();
        return built;
    }();
    return *view;
}

// Three classes on rings, "repeat" as pins outside them, "ncrna" inside.
CViewConfig& PinnedCircularMap()
{
    static std::unique_ptr<CCircleViewConfig> view = [] {
        CFileData& file = BenchMaps::CircularMarkerFile(BenchMaps::kMarkers);
        auto built = std::make_unique<CCircleViewConfig>(QStringLiteral("Benchmark pins"));
        const int placements[] = {0, 1, 2, 5, 6};
        const RgbColor colors[] = {0xE41A1C, 0x377EB8, 0x4DAF4A, 0x984EA3, 0xFF7F00};
        for (int k = 0; k < 5; ++k)
            built->Add(&file, BenchMaps::kClasses[k], BenchMaps::kClasses[k], placements[k], colors[k]);
        built->SetGenomeLength(BenchMaps::kGenomeLength);
        built->MakeViewImage();
        return built;
    }();
    return *view;
}

CViewConfig& LinearMap()
{
    static std::unique_ptr<CLinearViewConfig> view = [] {
        auto built = BenchMaps::MakeLinearView(10000, true);
        built->MakeViewImage();
        return built;
    }();
    return *view;
}

// On a circle of `radius` around the circular map's centre, `clock` hours
// from twelve o'clock.
std::function<QPointF(const CViewConfig&)> OnCircle(double radius, double clock)
{
    const double angle = clock / 12 * 6.283185307179586;
    const QPointF point(CCircleViewConfig::kCenterX + radius * std::sin(angle),
                        CCircleViewConfig::kCenterY - radius * std::cos(angle));
    return [point](const CViewConfig&) { return point; };
}

// A point of the linear map as fractions of its width and height.
std::function<QPointF(const CViewConfig&)> OnPage(double fx, double fy)
{
    return [fx, fy](const CViewConfig& view) { return QPointF(view.ViewWidth() * fx, view.ViewHeight() * fy); };
}

void DrawZoomed(benchmark::State& state, CViewConfig& view, const Place& where, double zoom, QSize size)
{
    const QPointF place = where.scene(view);
    QImage image(size, QImage::Format_RGB32);
    const int left = int(std::lround(place.x() * zoom - size.width() / 2.0));
    const int top = int(std::lround(place.y() * zoom - size.height() / 2.0));
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.translate(-left, -top);
        painter.scale(zoom, zoom);
        view.DrawImage(painter, 0, 0);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void Register(const std::string& map, const std::function<CViewConfig&()>& view, const std::vector<Place>& places)
{
    for (const Frame& frame : kFrames) {
        for (const Place& place : places) {
            for (const double zoom : kZooms) {
                const std::string name =
                    map + "/" + frame.name + "/" + place.name + "/zoom:" + QString::number(zoom).toStdString();
                benchmark::RegisterBenchmark(name.c_str(),
                                             [view, place, zoom, size = frame.size](benchmark::State& state) {
                                                 DrawZoomed(state, view(), place, zoom, size);
                                             })
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
}

void RegisterAll()
{
    Register("Circular", CircularMap,
             {{"centre", OnCircle(0, 0)},
              {"ring12", OnCircle(190, 0)},
              {"ring3", OnCircle(190, 3)},
              {"ring9", OnCircle(190, 9)},
              {"ring4_30", OnCircle(160, 4.5)},
              {"edge", OnCircle(230, 1.5)}});
    Register("Pins", PinnedCircularMap,
             {{"outer_pins", OnCircle(236, 2)}, {"inner_pins", OnCircle(164, 7)}, {"centre", OnCircle(0, 0)}});
    Register("Linear", LinearMap,
             {{"top", OnPage(0.5, 0.0)}, {"middle", OnPage(0.3, 0.5)}, {"bottom", OnPage(0.8, 1.0)}});
}

}  // namespace

int main(int argc, char** argv)
{
    // Maps are built on their first run, once the application exists.
    RegisterAll();
    return BenchSupport::RunOffscreen(argc, argv);
}
