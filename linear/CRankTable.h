#pragma once

#include <deque>

// The rank table of a linear map's placement: for each map row and each rank
// below its axis, the x (row coordinates) up to which that rank is taken. A
// marker goes to the lowest rank free where it starts.
//
// Markers are placed sorted by their lower end, so no marker after one that
// starts in a row reaches a row above it: the table keeps only the rows from
// the current marker's first row on, and so spans the longest marker, not
// the whole map.
class CRankTable
{
public:
    // `rankCount` ranks per row, at least 1; every rank is free at first.
    explicit CRankTable(int rankCount);

    // Placement has moved down to `row`: the rows above it are dropped, and
    // no row above it may be asked about again.
    void StartAt(int row);

    // The lowest rank of `row` taken up to `x` at most; rank 0 when every
    // rank is taken further.
    int FreeRank(int row, int x);
    // Rank `rank` of `row` is taken up to `x` at least. A rank outside the
    // table is not recorded.
    void Take(int row, int rank, int x);
    // Rank `rank` of `row` is taken up to exactly `x`: a piece that runs on
    // into the next row takes it to the row's end.
    void TakeTo(int row, int rank, int x);

private:
    std::deque<int>::iterator Row(int row);

    const int mRankCount;
    // Row by row from mFirstRow, rank by rank.
    std::deque<int> mTakenTo;
    int mFirstRow = 0;
};
