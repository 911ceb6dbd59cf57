/*
 * Finds the scene rectangle a raster device can still show and tests objects against it. The
 * constructor maps the clipped, widened device area back through the inverse device transform, and
 * EnterGroup and EnterPicture rewrite that rectangle for nested coordinates. While mCull is false
 * every object may show.
 */
#include "views/CVisibleArea.h"

#include "views/Group2D.h"
#include "views/MPaintedArea.h"
#include "views/MRasterDevice.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <optional>

namespace {

// Device pixels kept around the visible area: antialiasing reaches that far.
constexpr double kCullMargin = 2;

// Where on the device something can still show: raster devices only, with
// room for antialiasing.
std::optional<QRectF> VisibleDeviceArea(const QPainter& painter)
{
    std::optional<QRectF> deviceArea = MRasterDevice::DeviceArea(painter);
    if (!deviceArea)
        return std::nullopt;
    const QRectF area = MRasterDevice::Clipped(painter, *deviceArea);
    return area.adjusted(-kCullMargin, -kCullMargin, kCullMargin, kCullMargin);
}

}

CVisibleArea::CVisibleArea(const QPainter& painter)
{
    if (const std::optional<QRectF> area = VisibleDeviceArea(painter)) {
        bool invertible = false;
        // Without an inverse (for example a zero scale) mCull stays false, so nothing is culled.
        const QTransform toScene = painter.deviceTransform().inverted(&invertible);
        if (invertible) {
            mVisible = toScene.mapRect(*area);
            mCull = true;
        }
    }
}

bool CVisibleArea::MayShow(const Object2D& o) const
{
    std::optional<QRectF> box;
    return MayShow(o, box);
}

bool CVisibleArea::MayShow(const Object2D& o, std::optional<QRectF>& box) const
{
    if (!mCull)
        return true;
    QRectF found;
    // No cheap box (large, deep or moved groups): the object is drawn rather than risk losing it.
    if (!MPaintedArea::CullingBox(o, mVisible, found))
        return true;
    box = found;
    return found.intersects(mVisible);
}

void CVisibleArea::Grow(double margin)
{
    mVisible.adjust(-margin, -margin, margin, margin);
}

void CVisibleArea::EnterGroup(const Group2D& group)
{
    // X=10, Y=20, Scale=2 on (0, 0, 100, 100) gives (-5, -10, 50, 50); a zero, negative or NaN
    // scale stops culling.
    if (group.Scale() > 0)
        mVisible = QRectF((mVisible.topLeft() - QPointF(group.X(), group.Y())) / group.Scale(),
                          mVisible.size() / group.Scale());
    else
        mCull = false;
}

void CVisibleArea::EnterPicture(const QRectF& target, double sourceLeft, double sourceTop)
{
    mVisible = mVisible.intersected(target).translated(sourceLeft - target.left(), sourceTop - target.top());
}
