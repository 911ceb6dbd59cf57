#include "views/CCircleHitTest.h"

#include "views/CCircleViewConfig.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;
// The circular map's own numbers: what is found is what it drew.
constexpr int32_t kRingCount = CCircleViewConfig::kRingCount;
constexpr int32_t kPin1 = CCircleViewConfig::kPin1;
constexpr int32_t kPin2 = CCircleViewConfig::kPin2;
constexpr int kPinLength = CCircleViewConfig::kPinLength;
constexpr int kPinHead = CCircleViewConfig::kPinHead;

}  // namespace

CCircleHitTest::CCircleHitTest(const std::vector<CMarkerData>& markers, const std::vector<int32_t>& radii,
                               int32_t genomeLength, QPointF centre)
    : mMarkers(markers), mRadii(radii), mGenomeLength(std::max(genomeLength, 1)), mCentre(centre)
{
    mIndex.Build(markers);
    for (int32_t ring = 0; ring < kRingCount; ++ring) {
        if (mIndex.Holds(ring)) {
            mFirstRing = mFirstRing < 0 ? ring : mFirstRing;
            mLastRing = ring;
        }
    }
}

double CCircleHitTest::LocationAt(double angle) const
{
    return angle / kTwoPi * mGenomeLength;
}

double CCircleHitTest::AngleOf(double location) const
{
    return location / mGenomeLength * kTwoPi;
}

double CCircleHitTest::PinBase(int32_t placement) const
{
    const auto R = [this](int32_t k) { return k >= 0 && size_t(k) < mRadii.size() ? double(mRadii[size_t(k)]) : 0.0; };
    // Pins stand on the outer edge of the outermost ring in use, or point
    // into the inner edge of the innermost one; without rings, on the first.
    if (placement == kPin1)
        return mFirstRing >= 0 ? R(mFirstRing + 1) : R(1);
    return mLastRing >= 0 ? R(mLastRing + 2) : R(1);
}

std::vector<int> CCircleHitTest::MarkersAt(const QPointF& point, double tolerance) const
{
    std::vector<int> found;
    const double dx = point.x() - mCentre.x();
    const double dy = mCentre.y() - point.y();
    const double radius = std::hypot(dx, dy);
    if (radius < 1)
        return found;
    double angle = std::atan2(dx, dy);
    if (angle < 0)
        angle += kTwoPi;
    const double location = LocationAt(angle);
    // The tolerance along the circle, in locations.
    const auto spread = [this](double distance, double atRadius) {
        return distance / std::max(atRadius, 1.0) / kTwoPi * mGenomeLength;
    };
    const auto findAround = [&](int32_t placement, double slack) {
        // An arc covers its low base to one base past its high one; near
        // twelve o'clock the stretch continues on the other side of zero.
        mIndex.Find(placement, location - slack - 1, location + slack, found);
        if (location - slack - 1 < 0)
            mIndex.Find(placement, location - slack - 1 + mGenomeLength, mGenomeLength, found);
        if (location + slack > mGenomeLength)
            mIndex.Find(placement, 0, location + slack - mGenomeLength, found);
    };
    for (int32_t ring = 0; ring < kRingCount; ++ring) {
        if (size_t(ring + 2) >= mRadii.size())
            break;
        const double outer = mRadii[size_t(ring + 1)];
        const double inner = mRadii[size_t(ring + 2)];
        if (radius <= outer + tolerance && radius >= inner - tolerance)
            findAround(ring, spread(tolerance, radius));
    }
    const double headRadius = kPinHead / 2.0 + tolerance;
    const double pin1 = PinBase(kPin1);
    if (radius >= pin1 - tolerance && radius <= pin1 + kPinLength + headRadius)
        findAround(kPin1, spread(headRadius, radius));
    const double pin2 = PinBase(kPin2);
    if (radius <= pin2 + tolerance && radius >= pin2 - kPinLength - headRadius)
        findAround(kPin2, spread(headRadius, radius));
    // The markers drawn last lie on top.
    std::sort(found.begin(), found.end(), std::greater<int>());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

QPainterPath CCircleHitTest::Outline(int index) const
{
    QPainterPath path;
    if (index < 0 || size_t(index) >= mMarkers.size())
        return path;
    const CMarkerData& marker = mMarkers[size_t(index)];
    const auto pointAt = [this](double radius, double angle) {
        return QPointF(mCentre.x() + radius * std::sin(angle), mCentre.y() - radius * std::cos(angle));
    };
    if (marker.Placement == kPin1 || marker.Placement == kPin2) {
        const double base = PinBase(marker.Placement);
        const double tip = marker.Placement == kPin1 ? base + kPinLength : base - kPinLength;
        const double angle = AngleOf(marker.StartLocation);
        path.moveTo(pointAt(base, angle));
        path.lineTo(pointAt(tip, angle));
        path.addEllipse(pointAt(tip, angle), kPinHead / 2.0, kPinHead / 2.0);
        return path;
    }
    if (marker.Placement < 0 || marker.Placement >= kRingCount || size_t(marker.Placement + 2) >= mRadii.size())
        return path;
    const double outer = mRadii[size_t(marker.Placement + 1)];
    const double inner = mRadii[size_t(marker.Placement + 2)];
    const double first = AngleOf(marker.LowLocation());
    // At least a pixel wide at the ring's outer edge, as a hairline is drawn.
    const double span = std::max(AngleOf(double(marker.HighLocation()) - marker.LowLocation() + 1), 1.0 / outer);
    const QRectF outerBox(mCentre.x() - outer, mCentre.y() - outer, 2 * outer, 2 * outer);
    const QRectF innerBox(mCentre.x() - inner, mCentre.y() - inner, 2 * inner, 2 * inner);
    // Qt's angles run counter-clockwise from three o'clock, in degrees.
    const double startDegrees = 90 - first * 360 / kTwoPi;
    const double spanDegrees = -span * 360 / kTwoPi;
    path.arcMoveTo(outerBox, startDegrees);
    path.arcTo(outerBox, startDegrees, spanDegrees);
    path.arcTo(innerBox, startDegrees + spanDegrees, -spanDegrees);
    path.closeSubpath();
    return path;
}
