/*
 * Checks the fixed zoom steps from 0.25 to 32, how a zoom between, beyond or outside the steps is
 * moved, the percent label, and the scroll offset that keeps the map point under an anchor fixed
 * while zooming. It also checks the rounding of zoomed lengths.
 */
#include "views/MMapZoom.h"

#include <gtest/gtest.h>

#include <limits>

TEST(MapZoom, StepsRunFromAQuarterToThirtyTwoTimes)
{
    // Up from 25 % and down from 3200 %: every step met, none skipped.
    std::vector<double> up{0.25};
    while (MMapZoom::CanZoomIn(up.back()))
        up.push_back(MMapZoom::StepIn(up.back()));
    // Fifteen steps in all, climbing by alternating factors of 4/3 and 3/2 from 0.25 to 32.
    const std::vector<double> expected = {0.25, 1 / 3.0, 0.5, 2 / 3.0, 1, 1.5, 2, 3, 4, 6, 8, 12, 16, 24, 32};
    ASSERT_EQ(up.size(), expected.size());
    for (size_t i = 0; i < up.size(); ++i)
        EXPECT_DOUBLE_EQ(up[i], expected[i]) << i;
    std::vector<double> down{32};
    while (MMapZoom::CanZoomOut(down.back()))
        down.push_back(MMapZoom::StepOut(down.back()));
    // Stepping down from 32 must meet the same steps as stepping up, in reverse.
    EXPECT_EQ(std::vector<double>(down.rbegin(), down.rend()), up);

    struct Case {
        double zoom;
        double in;
        double out;
    };
    // A zoom of 1.2 lies between 1 and 1.5 and goes to those neighbours. A zoom of 0.1 is first
    // held to 0.25, so it steps in to 1/3 and out stays at 0.25. A zoom of 100 is held to 32, so
    // it steps in stays at 32 and out gives 24. NaN is treated as 1.
    const Case cases[] = {
        {1, 1.5, 2 / 3.0},
        {1.2, 1.5, 1},        // between steps: to the neighbours
        {0.1, 1 / 3.0, 0.25}, // below the range: held to it first
        {100, 32, 24},
        {std::numeric_limits<double>::quiet_NaN(), 1.5, 2 / 3.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(MMapZoom::StepIn(c.zoom), c.in) << c.zoom;
        EXPECT_DOUBLE_EQ(MMapZoom::StepOut(c.zoom), c.out) << c.zoom;
    }
    EXPECT_FALSE(MMapZoom::CanZoomIn(32));
    EXPECT_FALSE(MMapZoom::CanZoomOut(0.25));
    // Two thirds is 66.67 % and is rounded to 67.
    EXPECT_EQ(MMapZoom::Percent(2 / 3.0), QStringLiteral("67 %"));
    EXPECT_EQ(MMapZoom::Percent(32), QStringLiteral("3200 %"));
}

TEST(MapZoom, KeptOffsetHoldsTheMapPointUnderTheAnchor)
{
    struct Case {
        const char* what;
        int offset;
        double anchor;
        double from;
        double to;
        int mapLength;
        int window;
        int kept;
    };
    // In the "held at the end" case the anchor point is (3900 + 390) / 4 = 1072.5. At 2x it lands
    // at 2145, and 2145 − 390 = 1755, which is held to 2000 − 400 = 1600. At 0.25 the map is 250
    // long, shorter than the 400 window, so the offset is 0.
    const Case cases[] = {
        // Map point (100 + 50) / 1 = 150 lands at 600 at 4x; less the anchor.
        {"zoom in about a point", 100, 50, 1, 4, 1000, 400, 550},
        {"zoom out about a point", 550, 50, 4, 1, 1000, 400, 100},
        {"held at the start", 0, 10, 2, 1, 1000, 400, 0},
        // At 2x the map is 2000 long; a 400 window scrolls to 1600 at most.
        {"held at the end", 3900, 390, 4, 2, 1000, 400, 1600},
        {"map smaller than the window", 0, 200, 1, 0.25, 1000, 400, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MMapZoom::KeptOffset(c.offset, c.anchor, c.from, c.to, c.mapLength, c.window), c.kept) << c.what;
    // A third of 1000 is 333.33 and comes out as 334, while a third of 999 comes out as 333. A
    // negative length gives 0.
    EXPECT_EQ(MMapZoom::ZoomedLength(1000, 1 / 3.0), 334);
    EXPECT_EQ(MMapZoom::ZoomedLength(999, 1 / 3.0), 333);
    EXPECT_EQ(MMapZoom::ZoomedLength(-5, 2), 0);
}
