/*
 * Holds the marker indices a find matched and a position among them, where -1 means none is
 * chosen. Next and Previous wrap around the list, and Status turns the position into the find
 * bar's text.
 */
#include "views/CFindCursor.h"

#include "views/MMarkerDescription.h"

void CFindCursor::SetMatches(std::vector<int> matches)
{
    mMatches = std::move(matches);
    mPosition = -1;
}

int CFindCursor::Marker() const
{
    return mPosition >= 0 && mPosition < Count() ? mMatches[size_t(mPosition)] : -1;
}

void CFindCursor::Choose(int position)
{
    if (position >= -1 && position < Count())
        mPosition = position;
}

int CFindCursor::Next()
{
    if (mMatches.empty())
        return -1;
    // From no choice, Next goes to the first match. From the last of 5 (position 4), (4 + 1) % 5
    // gives 0.
    mPosition = mPosition < 0 ? 0 : (mPosition + 1) % Count();
    return Marker();
}

int CFindCursor::Previous()
{
    if (mMatches.empty())
        return -1;
    // From no choice or from the first match, Previous goes to the last, Count() - 1.
    mPosition = mPosition <= 0 ? Count() - 1 : mPosition - 1;
    return Marker();
}

QString CFindCursor::Status(bool searched) const
{
    if (!searched)
        return QString();
    if (mMatches.empty())
        return QStringLiteral("No matches");
    using MMarkerDescription::Number;
    if (mPosition < 0)
        return QStringLiteral("%1 matches").arg(Number(Count()));
    return QStringLiteral("%1 of %2").arg(Number(mPosition + 1), Number(Count()));
}
