#pragma once

#include <QString>

#include <vector>

// The markers a find matched and the one the user is at: next and previous
// go round the matches, from the last back to the first and the other way.
class CFindCursor
{
public:
    // New matches (marker indices, in the order they are listed); none chosen.
    void SetMatches(std::vector<int> matches);
    const std::vector<int>& Matches() const { return mMatches; }
    int Count() const { return int(mMatches.size()); }
    // The position of the chosen match in the list, -1 for none.
    int Position() const { return mPosition; }
    // The chosen marker, -1 for none.
    int Marker() const;
    // Chooses the match at a position (-1 for none; others are ignored).
    void Choose(int position);
    // Moves to the next or previous match and returns its marker: the
    // first or last when none was chosen; -1 without matches.
    int Next();
    int Previous();
    // What the find bar says: "" before a search, "No matches", or
    // "3 of 120" ("120 matches" while none is chosen).
    QString Status(bool searched) const;

private:
    std::vector<int> mMatches;
    int mPosition = -1;
};
