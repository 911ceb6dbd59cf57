/*
 * Keeps mRankCount taken-to values per row in one flat deque, starting at mFirstRow. Row grows it
 * with zeros (free ranks) on demand, and StartAt trims rows from its front as placement moves
 * down.
 */
#include "linear/CRankTable.h"

#include <QtGlobal>

#include <algorithm>

CRankTable::CRankTable(int rankCount) : mRankCount(std::max(rankCount, 1)) {}

void CRankTable::StartAt(int row)
{
    if (row <= mFirstRow)
        return;
    // With first row 2, moving to row 5 and 3 ranks drops 9 values. The min covers rows that were
    // never grown.
    const size_t dropped = std::min(mTakenTo.size(), size_t(row - mFirstRow) * size_t(mRankCount));
    mTakenTo.erase(mTakenTo.begin(), mTakenTo.begin() + qsizetype(dropped));
    mFirstRow = row;
}

int CRankTable::FreeRank(int row, int x)
{
    const auto ranks = Row(row);
    for (int k = 0; k < mRankCount; ++k) {
        if (ranks[k] <= x)
            return k;
    }
    return 0;
}

void CRankTable::Take(int row, int rank, int x)
{
    // A rank taken from a wider table (rank counts changed in a file) stays unrecorded.
    if (rank >= 0 && rank < mRankCount) {
        const auto ranks = Row(row);
        ranks[rank] = std::max(ranks[rank], x);
    }
}

void CRankTable::TakeTo(int row, int rank, int x)
{
    if (rank >= 0 && rank < mRankCount)
        Row(row)[rank] = x;
}

std::deque<int>::iterator CRankTable::Row(int row)
{
    Q_ASSERT(row >= mFirstRow);
    const size_t at = size_t(row - mFirstRow) * size_t(mRankCount);
    // New rows start at 0, so every rank of a row not asked about before counts as free from x =
    // 0.
    if (mTakenTo.size() < at + size_t(mRankCount))
        mTakenTo.resize(at + size_t(mRankCount), 0);
    return mTakenTo.begin() + qsizetype(at);
}
