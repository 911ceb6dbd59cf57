/*
 * Checks the marker interval index against a scan of every marker. For random markers and random
 * ranges, Find must return the indices of markers on the asked placement whose low-to-high span
 * meets the range, in marker order.
 */
#include "views/CMarkerIntervalIndex.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <vector>

// Markers in any order, ends either way round, low ends shared and below
// zero: each placement answers exactly the markers whose stretch meets the
// one asked for, in the map's order.
TEST(MarkerIntervalIndex, FindsWhatALookAtEveryMarkerFinds)
{
    struct Case
    {
        const char* name;
        bool sorted;
    };
    // In the first case, starts climb by 0 to 3 from −500, so many are shared. In the second,
    // starts fall anywhere from −500 to 2000.
    for (const Case c : {Case{"in location order", true}, Case{"shuffled", false}}) {
        SCOPED_TRACE(c.name);
        QRandomGenerator random(3);
        std::vector<CMarkerData> markers(600);
        int32_t next = -500;
        for (CMarkerData& marker : markers) {
            next += c.sorted ? random.bounded(4) : 0;
            const int32_t start = c.sorted ? next : random.bounded(-500, 2000);
            const int32_t end = start + random.bounded(-40, 120);
            marker.Placement = random.bounded(3);
            marker.StartLocation = random.bounded(2) ? start : end;
            marker.EndLocation = marker.StartLocation == start ? end : start;
        }
        CMarkerIntervalIndex index;
        index.Build(markers);
        ASSERT_TRUE(index.Built());
        for (int query = 0; query < 300; ++query) {
            // Only placements 0 to 2 are given to markers, so asking for 3 must find nothing.
            const int32_t placement = random.bounded(4);  // 3 holds none
            // A half added to from tests bounds that fall between whole locations. The range
            // counts as met when a marker touches either end.
            const double from = random.bounded(-600, 2100) + 0.5 * random.bounded(2);
            const double to = from + random.bounded(60);
            std::vector<int> expected;
            for (size_t i = 0; i < markers.size(); ++i) {
                if (markers[i].Placement == placement && markers[i].LowLocation() <= to
                    && markers[i].HighLocation() >= from)
                    expected.push_back(int(i));
            }
            std::vector<int> found;
            index.Find(placement, from, to, found);
            ASSERT_EQ(found, expected) << placement << ": " << from << " .. " << to;
        }
    }
}
