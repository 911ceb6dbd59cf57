#include "linear/CRankTable.h"

#include <gtest/gtest.h>

// Moving down drops only the rows above: what a long marker took in the rows
// below stays taken for the markers placed there later.
TEST(RankTable, RowsBelowKeepWhatWasTakenWhenPlacementMovesDown)
{
    CRankTable table(3);
    table.StartAt(1);
    // A marker from x 400 of row 1 to x 640 of row 3, in rank 0.
    ASSERT_EQ(table.FreeRank(1, 400), 0);
    table.TakeTo(1, 0, 800);
    table.TakeTo(2, 0, 800);
    table.Take(3, 0, 640);

    table.StartAt(2);
    EXPECT_EQ(table.FreeRank(2, 0), 1);
    EXPECT_EQ(table.FreeRank(3, 639), 1);
    EXPECT_EQ(table.FreeRank(3, 640), 0);
    EXPECT_EQ(table.FreeRank(7, 0), 0);  // a row never reached is free
}

TEST(RankTable, TakingKeepsTheFurthestExtentUnlessAPieceRunsOn)
{
    struct Case
    {
        const char* what;
        int firstExtent;
        int secondExtent;
        bool secondRunsOn;  // the second piece runs on into the next row
        int freeFrom;       // where rank 0 is free again
    };
    const Case cases[] = {
        {"a shorter piece keeps the longer extent", 300, 200, false, 300},
        {"a longer piece extends it", 200, 300, false, 300},
        {"a piece running on ends it at the row's end, under a wider name", 900, 800, true, 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRankTable table(2);
        table.Take(0, 0, c.firstExtent);
        if (c.secondRunsOn)
            table.TakeTo(0, 0, c.secondExtent);
        else
            table.Take(0, 0, c.secondExtent);
        EXPECT_EQ(table.FreeRank(0, c.freeFrom - 1), 1);
        EXPECT_EQ(table.FreeRank(0, c.freeFrom), 0);
    }
}

TEST(RankTable, WhenEveryRankIsTakenTheLowestIsGiven)
{
    CRankTable table(2);
    table.Take(0, 0, 600);
    table.Take(0, 1, 500);
    EXPECT_EQ(table.FreeRank(0, 550), 1);
    EXPECT_EQ(table.FreeRank(0, 450), 0);
}
