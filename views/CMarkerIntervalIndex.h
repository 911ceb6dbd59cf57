#pragma once

#include "views/CMarkerData.h"

#include <vector>

// Which markers of a placement cover a stretch of the genome, found in
// logarithmic time: per placement, the markers sorted by their low end, with
// the highest high end reached so far. Built once per map, for hit-testing.
class CMarkerIntervalIndex
{
public:
    void Build(const std::vector<CMarkerData>& markers);
    bool Built() const { return mBuilt; }
    // Whether some marker has the placement.
    bool Holds(int32_t placement) const
    {
        return placement >= 0 && size_t(placement) < mPlacements.size() && !mPlacements[size_t(placement)].markers.empty();
    }
    // Indices of the placement's markers whose low .. high meets from .. to,
    // appended to `found` in ascending order.
    void Find(int32_t placement, double from, double to, std::vector<int>& found) const;

private:
    static constexpr int32_t kMostPlacements = 64;

    struct Placement {
        std::vector<int32_t> markers;  // sorted by low end
        std::vector<int32_t> lows;
        std::vector<int32_t> highs;
        std::vector<int32_t> highestSoFar;
    };

    std::vector<Placement> mPlacements;  // by placement value
    bool mBuilt = false;
};
