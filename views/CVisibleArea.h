#pragma once

#include "views/Object2D.h"

#include <QRectF>

#include <optional>

class Group2D;
class QPainter;

// The part of the scene that can still show on a raster device (screen,
// images), so that shapes and small groups wholly outside it are skipped.
// What is skipped would put no pixel on the device: the area is the device's,
// cut by the painter's clip, with room for antialiasing. Vector outputs (SVG,
// PDF, printing) keep every object.
//
// A value: copy it before entering a moved group or a picture and assign the
// copy back after.
class CVisibleArea
{
public:
    // The area of what `painter` paints on, in the painter's scene coordinates.
    explicit CVisibleArea(const QPainter& painter);

    // Whether anything is skipped at all.
    bool Culls() const { return mCull; }
    // In the coordinates of the items being drawn.
    const QRectF& Scene() const { return mVisible; }

    // Whether `o` may paint inside the area. Objects whose box is not found
    // cheaply (large groups, which are culled item by item) may.
    bool MayShow(const Object2D& o) const;
    // The same, giving the culling box it found (MPaintedArea::CullingBox
    // within Scene()) to spare the caller finding it again.
    bool MayShow(const Object2D& o, std::optional<QRectF>& box) const;

    // The area grown by `margin` (in its coordinates) on every side.
    void Grow(double margin);

    // Into the coordinates of the items of `group`.
    void EnterGroup(const Group2D& group);
    // Into the coordinates of a vector picture drawn in `target` from the
    // source point (sourceLeft, sourceTop) on, clipped to the target.
    void EnterPicture(const QRectF& target, double sourceLeft, double sourceTop);

private:
    bool mCull = false;
    QRectF mVisible;
};
