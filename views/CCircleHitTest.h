#pragma once

#include "views/CMarkerIntervalIndex.h"

#include <QPainterPath>
#include <QPointF>

#include <vector>

// Which markers of a circular map lie under a point, from the map's geometry
// rather than its pixels: the point's radius picks the ring (or the pin row
// standing out of or into the rings), its angle the location, and the
// markers covering that location are looked up. Works at any zoom: points
// and tolerances are in map units.
class CCircleHitTest
{
public:
    // radii: the ring boundaries, outermost first (ring f lies between
    // radii[f + 1] and radii[f + 2]).
    CCircleHitTest(const std::vector<CMarkerData>& markers, const std::vector<int32_t>& radii, int32_t genomeLength,
                   QPointF centre);

    // Indices of the markers at the point, the one drawn on top first.
    std::vector<int> MarkersAt(const QPointF& point, double tolerance) const;
    // The marker's shape as drawn: its stretch of ring, or its pin.
    QPainterPath Outline(int marker) const;

private:

    // The location at an angle clockwise from twelve o'clock, and back.
    double LocationAt(double angle) const;
    double AngleOf(double location) const;
    // The radius the pins of a pin row stand on.
    double PinBase(int32_t placement) const;

    const std::vector<CMarkerData>& mMarkers;
    std::vector<int32_t> mRadii;
    double mGenomeLength;
    QPointF mCentre;
    int32_t mFirstRing = -1;
    int32_t mLastRing = -1;
    CMarkerIntervalIndex mIndex;
};
