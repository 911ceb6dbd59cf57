/*
 * Caches the pen, brush and font last given to one painter and skips any setter whose request
 * matches the cache. Each of the three has a Known flag, and Forget clears all three so the next
 * request reaches the painter again.
 */
#include "views/CPainterStyle.h"

#include <QPen>

void CPainterStyle::UsePen(const QColor& color, double width, Qt::PenCapStyle cap, Qt::PenJoinStyle join)
{
    // A pen is skipped only when the cache holds a set pen with the same colour, width, cap and
    // join. A fresh style, or one after Forget, always sets it.
    if (mPenKnown && mPenSet && mPenColor == color && mPenWidth == width && mPenCap == cap && mPenJoin == join)
        return;
    QPen pen(color, width, Qt::SolidLine, cap, join);
    mPainter.setPen(pen);
    mPenKnown = mPenSet = true;
    mPenColor = color;
    mPenWidth = width;
    mPenCap = cap;
    mPenJoin = join;
}

void CPainterStyle::UseNoPen()
{
    // The call is skipped only when the painter is already known to have no pen.
    if (mPenKnown && !mPenSet)
        return;
    mPainter.setPen(Qt::NoPen);
    mPenKnown = true;
    mPenSet = false;
}

void CPainterStyle::UseBrush(const QColor& color)
{
    if (mBrushKnown && mBrushSet && mBrushColor == color)
        return;
    mPainter.setBrush(color);
    mBrushKnown = mBrushSet = true;
    mBrushColor = color;
}

void CPainterStyle::UseNoBrush()
{
    if (mBrushKnown && !mBrushSet)
        return;
    mPainter.setBrush(Qt::NoBrush);
    mBrushKnown = true;
    mBrushSet = false;
}

void CPainterStyle::UseFont(const QFont& font)
{
    if (mFontKnown && mFont == font)
        return;
    // The painter's own font is also compared, so an equal font is not set again even while the
    // cache is unknown.
    if (font != mPainter.font())
        mPainter.setFont(font);
    mFont = font;
    mFontKnown = true;
}

void CPainterStyle::Forget()
{
    mPenKnown = false;
    mBrushKnown = false;
    mFontKnown = false;
}
