/*
 * Recognises pins, which are two-item unmoved groups of a straight line and an oval head, and
 * decides which pins of a drawing-ordered list to draw. Each pin is reduced to a PinLook key of
 * device positions quantised to a sixteenth of a pixel plus its style values. Walking the list
 * from the end, only the first pin seen with each key, the topmost one, is marked for drawing.
 * mDrawn and mLooks are reused by every call, so the returned vector changes on the next call.
 */
#include "views/CStackedPins.h"

#include "views/CurveShape.h"
#include "views/Group2D.h"
#include "views/OvalShape.h"

#include <QPointF>

#include <algorithm>
#include <cmath>

namespace {

// Positions closer than this many device pixels count as the same spot.
constexpr double kPinQuantum = 1.0 / 16;

}

bool CStackedPins::IsPin(const Object2D& object)
{
    if (object.ObjectKind() != Object2D::Kind::Group)
        return false;
    const auto& g = static_cast<const Group2D&>(object);
    if (g.Count() != 2 || g.MovesItems())
        return false;
    const Object2D& line = *g.Item(0);
    return line.ObjectKind() == Object2D::Kind::Curve && static_cast<const CurveShape&>(line).Order() == 0
        && g.Item(1)->ObjectKind() == Object2D::Kind::Oval;
}

const std::vector<bool>& CStackedPins::TopmostOfEachLook(const std::vector<Object2DRef>& items,
                                                         const std::vector<int>& pins, const QTransform& device)
{
    mDrawn.assign(pins.size(), false);
    mLooks.clear();
    // From last to first, insert(...).second is true only for a key not seen yet. For pins A, B
    // and C where A and C look alike, C and B are drawn and A is not.
    for (int k = int(pins.size()) - 1; k >= 0; --k)
        mDrawn[size_t(k)] = mLooks.insert(LookOf(*items[size_t(pins[size_t(k)])], device)).second;
    return mDrawn;
}

CStackedPins::PinLook CStackedPins::LookOf(const Object2D& pin, const QTransform& device)
{
    // Casts unchecked: LookOf expects a pin that IsPin accepted.
    const auto& group = static_cast<const Group2D&>(pin);
    const auto& line = static_cast<const CurveShape&>(*group.Item(0));
    const auto& head = static_cast<const OvalShape&>(*group.Item(1));
    // Divides by a sixteenth and rounds, so 10.03 → 160.48 → 160 and 10.06 → 160.96 → 161. The
    // clamp keeps llround in range for huge or infinite values.
    const auto spot = [](double v) { return qint64(std::llround(std::clamp(v / kPinQuantum, -1e15, 1e15))); };
    const auto exact = PinLook::BitsOf;
    const QPointF from = device.map(QPointF(line.X(), line.Y()));
    const QPointF to = device.map(QPointF(line.X2(), line.Y2()));
    const QPointF centre = device.map(QPointF(head.X(), head.Y()));
    PinLook look;
    look.values = {spot(from.x()), spot(from.y()), spot(to.x()), spot(to.y()), spot(centre.x()), spot(centre.y()),
                   exact(line.Border()), exact(line.BorderWidth()), qint64(line.BorderColor()),
                   exact(head.Width()), exact(head.Height()), exact(head.Fill()), qint64(head.FillColor()),
                   exact(head.Border()), exact(head.BorderWidth()), qint64(head.BorderColor())};
    return look;
}
