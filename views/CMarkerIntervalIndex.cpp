#include "views/CMarkerIntervalIndex.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>

namespace {

// Sorts (low end << 32 | index) keys by their low end, keeping equal ones in
// the order they came: a byte at a time from the lowest, a byte all keys
// share skipped. A million keys take a few passes over memory.
void SortByLowEnd(std::vector<std::uint64_t>& keys)
{
    std::vector<std::uint64_t> sorted(keys.size());
    for (int shift = 32; shift < 64; shift += 8) {
        std::array<size_t, 257> start{};
        for (const std::uint64_t key : keys)
            ++start[size_t((key >> shift) & 0xFF) + 1];
        if (std::find(start.begin(), start.end(), keys.size()) != start.end())
            continue;
        std::partial_sum(start.begin(), start.end(), start.begin());
        for (const std::uint64_t key : keys)
            sorted[start[size_t((key >> shift) & 0xFF)]++] = key;
        keys.swap(sorted);
    }
}

}  // namespace

void CMarkerIntervalIndex::Build(const std::vector<CMarkerData>& markers)
{
    mPlacements.clear();
    // Sorted as (low end, index) pairs held side by side: equal low ends keep
    // the map's order, and a million markers sort without reaching into
    // the markers again. Maps mostly come in location order already.
    // Placements are small numbers; anything else is not indexed.
    std::vector<std::vector<std::uint64_t>> keys(kMostPlacements);
    // The markers are read once, in order: what the index needs of them is
    // in the keys and in `highOf`, which are small.
    std::vector<int32_t> highOf(markers.size());
    int32_t largest = -1;
    for (size_t i = 0; i < markers.size(); ++i) {
        const int32_t placement = markers[i].Placement;
        if (placement >= 0 && placement < kMostPlacements) {
            largest = std::max(largest, placement);
            const std::uint32_t low = std::uint32_t(markers[i].LowLocation()) ^ 0x80000000u;  // signed order
            keys[size_t(placement)].push_back((std::uint64_t(low) << 32) | std::uint32_t(i));
            highOf[i] = markers[i].HighLocation();
        }
    }
    mPlacements.resize(size_t(largest + 1));
    for (size_t k = 0; k < mPlacements.size(); ++k) {
        std::vector<std::uint64_t>& sorted = keys[k];
        if (!std::is_sorted(sorted.begin(), sorted.end()))
            SortByLowEnd(sorted);
        Placement& p = mPlacements[k];
        p.markers.reserve(sorted.size());
        p.lows.reserve(sorted.size());
        p.highs.reserve(sorted.size());
        p.highestSoFar.reserve(sorted.size());
        int32_t highest = INT32_MIN;
        for (const std::uint64_t key : sorted) {
            const int32_t index = int32_t(std::uint32_t(key));
            const int32_t high = highOf[size_t(index)];
            p.markers.push_back(index);
            p.lows.push_back(int32_t(std::uint32_t(key >> 32) ^ 0x80000000u));
            p.highs.push_back(high);
            highest = std::max(highest, high);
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
