#pragma once

#include "views/Object2D.h"
#include "views/PixmapShape.h"
#include "views/RectShape.h"
#include "views/StringShape.h"

#include <QRectF>

#include <cmath>

// Boxes of what the renderer paints, in the coordinates an object is placed
// in. Each holds every pixel the object paints but for antialiasing's last two
// device pixels. There is one box per kind of shape (ShapeBox, NameBox); they
// are combined in two ways for two uses:
// - WholeBox, for any object: the area a picture must have to show it all;
// - CullingBox, for deciding quickly whether an object may show in a visible
//   area: it gives up (false) on what is costly to measure, and a name lying
//   above or below that area is not measured at all.
namespace MPaintedArea {

// The box a rectangle, oval, arc or round rectangle spans: Width x Height
// centred on (X, Y), not normalised.
inline QRectF RectBox(const RectShape& r)
{
    return QRectF(r.X() - r.Width() / 2, r.Y() - r.Height() / 2, r.Width(), r.Height());
}

// Where a pixmap draws its source rectangle, not normalised.
inline QRectF PixmapBox(const PixmapShape& p)
{
    return QRectF(p.X() - p.SourceWidth() / 2, p.Y() - p.SourceHeight() / 2, p.SourceWidth(), p.SourceHeight());
}

// Whether every side of `box` is a finite number.
inline bool IsFinite(const QRectF& box)
{
    return std::isfinite(box.left()) && std::isfinite(box.right()) && std::isfinite(box.top())
        && std::isfinite(box.bottom());
}

// The box of a shape other than a name or a group, with room for its pen;
// false for names and groups.
bool ShapeBox(const Object2D& o, QRectF& box);

// The width of a name as drawn; also makes its font CTextMeasure::Shared()'s
// current font.
double NameWidth(const StringShape& s);

// The whole area `o` paints, names measured; false when some coordinate is
// not a finite number.
bool WholeBox(const Object2D& o, QRectF& box);

// A box holding all `o` paints, found cheaply: for shapes, names and small
// unmoved groups of them. A name whose rows lie outside the rows of `visible`
// gets those rows as its box, unmeasured. False when not found cheaply.
bool CullingBox(const Object2D& o, const QRectF& visible, QRectF& box);

}
