/*
 * Checks that the find cursor walks its list of match markers round in both directions, reports
 * its place as text, and moves nowhere when there are no matches.
 */
#include "views/CFindCursor.h"

#include <gtest/gtest.h>

TEST(FindCursor, NextAndPreviousGoRoundTheMatches)
{
    CFindCursor cursor;
    // The matches keep the given order, 40, 7, 12, rather than being sorted, and the first Next
    // from no current match gives the first of them.
    cursor.SetMatches({40, 7, 12});
    EXPECT_EQ(cursor.Status(true), QStringLiteral("3 matches"));
    // Forward from none: first, then round past the last.
    const int forward[] = {40, 7, 12, 40};
    for (int marker : forward)
        EXPECT_EQ(cursor.Next(), marker);
    EXPECT_EQ(cursor.Status(true), QStringLiteral("1 of 3"));

    // Setting the matches again clears the current one, so Previous starts from none and gives the
    // last.
    cursor.SetMatches({40, 7, 12});
    EXPECT_EQ(cursor.Marker(), -1);
    // Backward from none: last, then round past the first.
    const int backward[] = {12, 7, 40, 12};
    for (int marker : backward)
        EXPECT_EQ(cursor.Previous(), marker);

    cursor.Choose(1);
    EXPECT_EQ(cursor.Marker(), 7);
    EXPECT_EQ(cursor.Next(), 12);
    // With three matches the valid places are 0 to 2, so 3 leaves the cursor on place 2, where
    // Next had taken it.
    cursor.Choose(3);  // no such match: stays
    EXPECT_EQ(cursor.Position(), 2);
    cursor.Choose(-1);
    EXPECT_EQ(cursor.Marker(), -1);
}

TEST(FindCursor, NoMatchesMoveNowhere)
{
    CFindCursor cursor;
    EXPECT_EQ(cursor.Status(false), QString());
    EXPECT_EQ(cursor.Status(true), QStringLiteral("No matches"));
    EXPECT_EQ(cursor.Next(), -1);
    EXPECT_EQ(cursor.Previous(), -1);
    EXPECT_EQ(cursor.Position(), -1);

    std::vector<int> many(12345);
    cursor.SetMatches(many);
    // Previous from none lands on the last of 12,345 matches, and the status writes both counts
    // with group separators.
    cursor.Previous();
    EXPECT_EQ(cursor.Status(true), QStringLiteral("12,345 of 12,345"));
}
