#pragma once

#include <cmath>

// The direction of a vector, faster than std::atan2 and within kError of it.
// A dense circular map turns a million radial lines into angles each time it
// is drawn; callers that must agree with std::atan2 to the last bit use this
// where a decision stays the same within kError, and std::atan2 where not.
namespace MFastAngle {

// The largest difference from std::atan2 allowed for: the approximation
// itself is good to about 1e-16 rad (a few units in the last place), this
// leaves a wide margin.
inline constexpr double kError = 1e-12;

namespace Detail {

// atan(k / 8), k = 0 .. 8.
inline constexpr double kAtanEighths[] = {0.0,
                                          0.12435499454676144,
                                          0.24497866312686414,
                                          0.35877067027057225,
                                          0.4636476090008061,
                                          0.5585993153435624,
                                          0.6435011087932844,
                                          0.7188299996216245,
                                          0.7853981633974483};
inline constexpr double kHalfPi = 1.5707963267948966;
inline constexpr double kPi = 3.141592653589793;

}  // namespace Detail

// As std::atan2(y, x), radians in -pi .. pi, to within kError; std::atan2
// itself where either is not finite or both are zero.
inline double Atan2(double y, double x)
{
    const double ax = std::abs(x);
    const double ay = std::abs(y);
    const bool steep = ay > ax;
    const double low = steep ? ax : ay;
    const double high = steep ? ay : ax;
    if (!(high > 0) || !std::isfinite(high) || !std::isfinite(low))
        return std::atan2(y, x);
    // atan(t) = atan(c) + atan(u), u = (t - c) / (1 + t c), with c the
    // eighth nearest t = low / high: |u| <= 1/16, where seven terms of the
    // series leave less than 1e-17.
    const double t = low / high;
    const int k = int(t * 8 + 0.5);
    const double c = k * 0.125;
    const double u = (t - c) / (1 + t * c);
    const double u2 = u * u;
    const double series =
        ((((((-1.0 / 15) * u2 + 1.0 / 13) * u2 - 1.0 / 11) * u2 + 1.0 / 9) * u2 - 1.0 / 7) * u2 + 1.0 / 5) * u2
        - 1.0 / 3;
    double angle = Detail::kAtanEighths[k] + (u + u * u2 * series);
    angle = steep ? Detail::kHalfPi - angle : angle;
    angle = x < 0 ? Detail::kPi - angle : angle;
    return std::copysign(angle, y);
}

}  // namespace MFastAngle
