#include "views/CMarkerIntervalIndex.h"

#include <algorithm>
#include <numeric>

void CMarkerIntervalIndex::Build(const std::vector<CMarkerData>& markers)
{
    mPlacements.clear();
    int32_t largest = -1;
    for (const CMarkerData& marker : markers)
        largest = std::max(largest, marker.Placement);
    // Placements are small numbers; anything else is not indexed.
    mPlacements.resize(size_t(std::clamp(largest + 1, 0, 64)));
    for (size_t i = 0; i < markers.size(); ++i) {
        const int32_t placement = markers[i].Placement;
        if (placement >= 0 && size_t(placement) < mPlacements.size())
            mPlacements[size_t(placement)].markers.push_back(int32_t(i));
    }
    for (Placement& p : mPlacements) {
        std::stable_sort(p.markers.begin(), p.markers.end(), [&markers](int32_t a, int32_t b) {
            return markers[size_t(a)].LowLocation() < markers[size_t(b)].LowLocation();
        });
        p.lows.reserve(p.markers.size());
        p.highs.reserve(p.markers.size());
        p.highestSoFar.reserve(p.markers.size());
        int32_t highest = INT32_MIN;
        for (int32_t index : p.markers) {
            const CMarkerData& marker = markers[size_t(index)];
            p.lows.push_back(marker.LowLocation());
            p.highs.push_back(marker.HighLocation());
            highest = std::max(highest, marker.HighLocation());
            p.highestSoFar.push_back(highest);
        }
    }
    mBuilt = true;
}

void CMarkerIntervalIndex::Find(int32_t placement, double from, double to, std::vector<int>& found) const
{
    if (placement < 0 || size_t(placement) >= mPlacements.size())
        return;
    const Placement& p = mPlacements[size_t(placement)];
    // Markers starting after `to` cannot meet; of the rest, walk back while
    // some earlier marker still reaches `from`.
    const auto end = std::upper_bound(p.lows.begin(), p.lows.end(), to,
                                      [](double value, int32_t low) { return value < double(low); });
    const size_t first = found.size();
    for (ptrdiff_t i = (end - p.lows.begin()) - 1; i >= 0 && double(p.highestSoFar[size_t(i)]) >= from; --i) {
        if (double(p.highs[size_t(i)]) >= from)
            found.push_back(p.markers[size_t(i)]);
    }
    std::sort(found.begin() + ptrdiff_t(first), found.end());
}
