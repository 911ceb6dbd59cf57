#pragma once

#include "views/Object2D.h"

#include <QColor>

#include <algorithm>
#include <cmath>

// How the renderer reads a shape's fill, outline and colours. Inline: every
// shape of a map asks.
namespace MShapeStyle {

// `rgb` at an opacity in percent, clamped to 0 .. 100.
inline QColor ToColor(RgbColor rgb, double opacityPercent)
{
    const double clamped = std::clamp(opacityPercent, 0.0, 100.0);
    return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF), int(std::lround(clamped * 2.55)));
}

inline bool HasFill(const Object2D& o) { return o.Fill() > 0; }

inline bool HasOutline(const Object2D& o) { return o.Border() > 0 && o.BorderWidth() > 0; }

}
