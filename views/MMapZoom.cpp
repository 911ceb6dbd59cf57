/*
 * Zoom arithmetic for a map window: every entry point first clamps the zoom, steps walk the
 * ascending kSteps table, and KeptOffset takes the anchor pixel back to map units and forward
 * again at the new zoom.
 */
#include "views/MMapZoom.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace MMapZoom {

namespace {

constexpr std::array<double, 15> kSteps = {0.25, 1 / 3.0, 0.5, 2 / 3.0, 1, 1.5, 2, 3, 4, 6, 8, 12, 16, 24, 32};
// Steps compare with room for the rounding of 1/3 and 2/3.
constexpr double kSlack = 1e-9;

}  // namespace

double Clamped(double zoom)
{
    if (!std::isfinite(zoom))
        return 1;
    return std::clamp(zoom, kSmallest, kLargest);
}

double StepIn(double zoom)
{
    zoom = Clamped(zoom);
    for (double step : kSteps) {
        // The first step clearly above the zoom; kSlack keeps a zoom equal to a step, such as
        // 1/3.0, from returning that same step.
        if (step > zoom + kSlack)
            return step;
    }
    return kLargest;
}

double StepOut(double zoom)
{
    zoom = Clamped(zoom);
    for (auto it = kSteps.rbegin(); it != kSteps.rend(); ++it) {
        if (*it < zoom - kSlack)
            return *it;
    }
    return kSmallest;
}

bool CanZoomIn(double zoom)
{
    return Clamped(zoom) < kLargest - kSlack;
}

bool CanZoomOut(double zoom)
{
    return Clamped(zoom) > kSmallest + kSlack;
}

int ZoomedLength(int mapLength, double zoom)
{
    // Less kSlack so that a product left a hair above a whole number by rounding gains no extra
    // pixel; capped to stay in int range.
    const double length = std::ceil(std::max(mapLength, 0) * Clamped(zoom) - kSlack);
    return int(std::min(length, 2.0e9));
}

int KeptOffset(int offset, double anchor, double oldZoom, double newZoom, int mapLength, int windowLength)
{
    oldZoom = Clamped(oldZoom);
    newZoom = Clamped(newZoom);
    const double mapPoint = (offset + anchor) / oldZoom;
    // Offset 100, anchor 50, zoom 1 to 2: map point 150, new offset 250, before the clamp.
    const double kept = std::round(mapPoint * newZoom - anchor);
    const int largest = std::max(ZoomedLength(mapLength, newZoom) - std::max(windowLength, 0), 0);
    return int(std::clamp(kept, 0.0, double(largest)));
}

QString Percent(double zoom)
{
    return QStringLiteral("%1 %").arg(std::lround(Clamped(zoom) * 100));
}

}  // namespace MMapZoom
