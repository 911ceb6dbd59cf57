#include "views/MPaintedArea.h"

#include "views/CTextMeasure.h"
#include "views/CurveShape.h"
#include "views/FigureShape.h"
#include "views/Group2D.h"
#include "views/MShapeStyle.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Groups of up to this many items get a culling box; larger ones are culled
// item by item.
constexpr int kSmallGroup = 8;
// Groups nested deeper than this get no culling box.
constexpr int kDeepestCulledGroup = 2;

// The rows a name may ink, as a box of no width at its centre: generous
// about ascent, descent and underline.
QRectF NameRows(const StringShape& s)
{
    const double size = std::ceil(std::max(s.TextSize(), 1.0));
    return QRectF(QPointF(s.X(), s.Y() - 2 * size), QPointF(s.X(), s.Y() + size));
}

// The box of a name `width` wide, also generous about italic overhang.
QRectF NameBox(const StringShape& s, double width)
{
    const double half = width / 2 + std::ceil(std::max(s.TextSize(), 1.0));
    return NameRows(s).adjusted(-half, 0, half, 0);
}

// A width the name cannot exceed, found without measuring: printable ASCII
// advances stay well below two ems in any text font. Infinite for other text.
double NameWidthBound(const StringShape& s)
{
    for (const QChar c : s.Text()) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return std::numeric_limits<double>::infinity();
    }
    return 2 * std::ceil(std::max(s.TextSize(), 1.0)) * double(s.Text().size());
}

bool CullingBoxAt(const Object2D& o, const QRectF& visible, QRectF& box, int depth)
{
    if (MPaintedArea::ShapeBox(o, box))
        return true;
    switch (o.ObjectKind()) {
    case Object2D::Kind::String: {
        const auto& s = static_cast<const StringShape&>(o);
        const QRectF rows = NameRows(s);
        if (rows.bottom() < visible.top() || rows.top() > visible.bottom()) {
            box = rows;
            return true;
        }
        box = NameBox(s, MPaintedArea::NameWidth(s));
        return true;
    }
    case Object2D::Kind::Group: {
        // Small groups (one marker's lines) are skipped as a whole.
        const auto& g = static_cast<const Group2D&>(o);
        if (depth > kDeepestCulledGroup || g.Count() > kSmallGroup || g.MovesItems())
            return false;
        box = QRectF();
        for (const Object2DRef& item : g.Items()) {
            QRectF itemBox;
            if (!CullingBoxAt(*item, visible, itemBox, depth + 1))
                return false;
            box = box.isNull() ? itemBox : box.united(itemBox);
        }
        return true;
    }
    default:
        return false;
    }
}

}

bool MPaintedArea::ShapeBox(const Object2D& o, QRectF& box)
{
    switch (o.ObjectKind()) {
    case Object2D::Kind::Rect:
    case Object2D::Kind::Oval:
    case Object2D::Kind::Arc:
    case Object2D::Kind::RoundRect: {
        const double pen = MShapeStyle::HasOutline(o) ? o.BorderWidth() : 0;
        box = RectBox(static_cast<const RectShape&>(o)).normalized().adjusted(-pen, -pen, pen, pen);
        return true;
    }
    case Object2D::Kind::Curve: {
        const auto& c = static_cast<const CurveShape&>(o);
        double left = std::min(c.X(), c.X2());
        double right = std::max(c.X(), c.X2());
        double top = std::min(c.Y(), c.Y2());
        double bottom = std::max(c.Y(), c.Y2());
        for (int i = 0; i < c.Order(); ++i) {
            left = std::min(left, c.ControlX(i));
            right = std::max(right, c.ControlX(i));
            top = std::min(top, c.ControlY(i));
            bottom = std::max(bottom, c.ControlY(i));
        }
        const double pen = c.BorderWidth();
        box = QRectF(QPointF(left - pen, top - pen), QPointF(right + pen, bottom + pen));
        return true;
    }
    case Object2D::Kind::Figure: {
        const auto& f = static_cast<const FigureShape&>(o);
        if (f.Count() == 0) {
            box = QRectF();
            return true;
        }
        double left = f.Item(0)->X();
        double right = left;
        double top = f.Item(0)->Y();
        double bottom = top;
        for (int i = 0; i < f.Count(); ++i) {
            const CurveShape& edge = *f.Item(i);
            left = std::min({left, edge.X(), edge.X2()});
            right = std::max({right, edge.X(), edge.X2()});
            top = std::min({top, edge.Y(), edge.Y2()});
            bottom = std::max({bottom, edge.Y(), edge.Y2()});
        }
        // Mitred corners reach out up to the miter limit (2) times half the pen.
        const double pen = MShapeStyle::HasOutline(f) ? f.BorderWidth() : 0;
        box = QRectF(QPointF(left - pen, top - pen), QPointF(right + pen, bottom + pen));
        return true;
    }
    case Object2D::Kind::Pixmap:
        box = PixmapBox(static_cast<const PixmapShape&>(o)).normalized();
        return true;
    default:
        return false;
    }
}

double MPaintedArea::NameWidth(const StringShape& s)
{
    CTextMeasure& measure = CTextMeasure::Shared();
    measure.SetFont(s.TextFont(), s.TextSize(), s.Bold(), s.Italic(), s.Underline());
    return measure.Width(s.Text());
}

bool MPaintedArea::WholeBox(const Object2D& o, QRectF& box)
{
    if (o.ObjectKind() == Object2D::Kind::String) {
        box = NameBox(static_cast<const StringShape&>(o), NameWidth(static_cast<const StringShape&>(o)));
    } else if (o.ObjectKind() == Object2D::Kind::Group) {
        const auto& g = static_cast<const Group2D&>(o);
        QRectF items;
        bool any = false;
        // A name that cannot reach out sideways of what the rest paints needs
        // no measuring, and a crowded map has tens of thousands: the others
        // are looked at again once the rest is known.
        const auto rowsOnly = [&items, &any](const StringShape& name) {
            const QRectF unmeasured = NameBox(name, NameWidthBound(name));
            if (!any || !(unmeasured.left() >= items.left() && unmeasured.right() <= items.right())
                || !std::isfinite(unmeasured.top()) || !std::isfinite(unmeasured.bottom()))
                return false;
            items.setTop(std::min(items.top(), unmeasured.top()));
            items.setBottom(std::max(items.bottom(), unmeasured.bottom()));
            return true;
        };
        const auto take = [&items, &any](const Object2D& item) {
            QRectF itemBox;
            if (!WholeBox(item, itemBox))
                return false;
            items = any ? items.united(itemBox) : itemBox;
            any = true;
            return true;
        };
        std::vector<const StringShape*> unsure;
        for (const Object2DRef& item : g.Items()) {
            if (item->ObjectKind() == Object2D::Kind::String) {
                const auto& name = static_cast<const StringShape&>(*item);
                if (!rowsOnly(name))
                    unsure.push_back(&name);
                continue;
            }
            if (!take(*item))
                return false;
        }
        for (const StringShape* name : unsure) {
            if (!rowsOnly(*name) && !take(*name))
                return false;
        }
        const QPointF topLeft(g.X() + g.Scale() * items.left(), g.Y() + g.Scale() * items.top());
        const QPointF bottomRight(g.X() + g.Scale() * items.right(), g.Y() + g.Scale() * items.bottom());
        box = QRectF(topLeft, bottomRight).normalized();
    } else if (!ShapeBox(o, box)) {
        return false;
    }
    return IsFinite(box);
}

bool MPaintedArea::CullingBox(const Object2D& o, const QRectF& visible, QRectF& box)
{
    return CullingBoxAt(o, visible, box, 0);
}
