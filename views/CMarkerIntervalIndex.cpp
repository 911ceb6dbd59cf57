#include "views/CMarkerIntervalIndex.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

void CMarkerIntervalIndex::Build(const std::vector<CMarkerData>& markers)
{
    mPlacements.clear();
    int32_t largest = -1;
    for (const CMarkerData& marker : markers)
        largest = std::max(largest, marker.Placement);
    // Placements are small numbers; anything else is not indexed.
    mPlacements.resize(size_t(std::clamp(largest + 1, 0, 64)));
    // Sorted as (low end, index) pairs held side by side: equal low ends keep
    // the map's order, and a million markers sort without reaching into
    // the markers again. Maps mostly come in location order already.
    std::vector<std::vector<std::uint64_t>> keys(mPlacements.size());
    for (size_t i = 0; i < markers.size(); ++i) {
        const int32_t placement = markers[i].Placement;
        if (placement >= 0 && size_t(placement) < mPlacements.size()) {
            const std::uint32_t low = std::uint32_t(markers[i].LowLocation()) ^ 0x80000000u;  // signed order
            keys[size_t(placement)].push_back((std::uint64_t(low) << 32) | std::uint32_t(i));
        }
    }
    for (size_t k = 0; k < mPlacements.size(); ++k) {
        std::vector<std::uint64_t>& sorted = keys[k];
        if (!std::is_sorted(sorted.begin(), sorted.end()))
            std::sort(sorted.begin(), sorted.end());
        Placement& p = mPlacements[k];
        p.markers.reserve(sorted.size());
        p.lows.reserve(sorted.size());
        p.highs.reserve(sorted.size());
        p.highestSoFar.reserve(sorted.size());
        int32_t highest = INT32_MIN;
        for (const std::uint64_t key : sorted) {
            const int32_t index = int32_t(std::uint32_t(key));
            const CMarkerData& marker = markers[size_t(index)];
            p.markers.push_back(index);
            p.lows.push_back(marker.LowLocation());
            p.highs.push_back(marker.HighLocation());
            highest = std::max(highest, marker.HighLocation());
            p.highestSoFar.push_back(highest);
        }
        std::vector<std::uint64_t>().swap(sorted);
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
