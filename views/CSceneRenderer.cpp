/*
 * Walks a scene tree and paints each shape with a QPainter, sending crowded parts to specialised
 * helpers. DrawObject sets hints and an offset inside save/restore and runs one renderer, and Draw
 * dispatches on the object's kind. Groups move the painter and the visible area together.
 * DrawItems splits each item list into runs of pins, runs of wedges and hairlines, and single
 * items. Pen, brush and font go through mStyle, whose cache is cleared after any painter restore
 * it did not see.
 */
#include "views/CSceneRenderer.h"

#include "views/ArcShape.h"
#include "views/CTextMeasure.h"
#include "views/CurveShape.h"
#include "views/FigureShape.h"
#include "views/Group2D.h"
#include "views/MPaintedArea.h"
#include "views/MShapeStyle.h"
#include "views/OvalShape.h"
#include "views/PixmapShape.h"
#include "views/RoundRectShape.h"
#include "views/StRenderCancel.h"
#include "views/StringShape.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using MShapeStyle::HasFill;
using MShapeStyle::HasOutline;
using MShapeStyle::ToColor;

namespace {

// Degrees per radian, for Qt's arc angles.
constexpr double kRadToDeg = 57.29577951308232;

}

void CSceneRenderer::DrawObject(QPainter& painter, const Object2D& object, double x, double y, Stacked stacked)
{
    // Wrapping the whole pass in save and restore leaves the caller's hints, transform, pen and
    // brush as they were.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.translate(x, y);
    // A renderer lives for one pass, so the style cache and the pin-head stamps start empty for
    // each drawing.
    CSceneRenderer renderer(painter, stacked);
    renderer.Draw(object);
    painter.restore();
}

std::optional<QRectF> CSceneRenderer::PaintedArea(const Object2D& object)
{
    QRectF box;
    if (!MPaintedArea::WholeBox(object, box))
        return std::nullopt;
    return box;
}

CSceneRenderer::CSceneRenderer(QPainter& painter, Stacked stacked)
    : mPainter(painter), mStyle(painter), mSight(painter), mSettled(painter, mStyle, *this), mHeadStamps(painter)
{
    // Pixels are followed only where what shows is known.
    if (stacked == Stacked::LeaveOutSettled && mSight.Culls())
        mSettled.Follow();
}

// The walk over the scene.

void CSceneRenderer::Draw(const Object2D& object)
{
    switch (object.ObjectKind()) {
    case Object2D::Kind::Group: DrawGroup(static_cast<const Group2D&>(object)); break;
    case Object2D::Kind::Rect: DrawRect(static_cast<const RectShape&>(object)); break;
    case Object2D::Kind::Oval: DrawOval(static_cast<const OvalShape&>(object)); break;
    case Object2D::Kind::Arc: DrawArc(static_cast<const ArcShape&>(object)); break;
    case Object2D::Kind::RoundRect: DrawRoundRect(static_cast<const RoundRectShape&>(object)); break;
    case Object2D::Kind::Curve: DrawCurve(static_cast<const CurveShape&>(object)); break;
    case Object2D::Kind::String: DrawString(static_cast<const StringShape&>(object)); break;
    case Object2D::Kind::Figure: DrawFigure(static_cast<const FigureShape&>(object)); break;
    case Object2D::Kind::Pixmap: DrawPixmap(static_cast<const PixmapShape&>(object)); break;
    }
}

void CSceneRenderer::DrawGroup(const Group2D& g)
{
    if (!g.MovesItems()) {
        DrawItems(g.Items());
        return;
    }
    // The transform and the visible area are both saved by value and put back, so items after this
    // group see the outer coordinates again.
    const QTransform saved = mPainter.worldTransform();
    const CVisibleArea outside = mSight;
    mPainter.translate(g.X(), g.Y());
    mPainter.scale(g.Scale(), g.Scale());
    mSight.EnterGroup(g);
    DrawItems(g.Items());
    mPainter.setWorldTransform(saved);
    mSight = outside;
}

// A group's items in order: runs of pins and runs of wedges and hairlines go
// to their shortcuts, everything else is drawn where it may show.
void CSceneRenderer::DrawItems(const std::vector<Object2DRef>& items)
{
    const int count = int(items.size());
    // Discs are found once per list, and every run search in the loop reuses them.
    const CSectorMerge::Discs discs = CSectorMerge::DiscsOf(items);
    int sinceLook = 0;
    for (int i = 0; i < count;) {
        // Cancellation is polled every kItemsBetweenLooks items. Returning leaves the rest of this
        // list undrawn.
        if (++sinceLook == kItemsBetweenLooks) {
            sinceLook = 0;
            if (StRenderCancel::Requested())
                return;
        }
        // Consecutive pins are gathered so the stacked-pin comparison sees the whole run at once.
        if (CStackedPins::IsPin(*items[size_t(i)])) {
            int end = i + 1;
            while (end < count && CStackedPins::IsPin(*items[size_t(end)]))
                ++end;
            DrawPins(items, i, end);
            i = end;
            continue;
        }
        const int end = mMerge.FindRun(items, i, discs);
        // FindRun returns its start when the item is not a mergeable wedge or hairline, and that
        // item is drawn alone.
        if (end == i) {
            DrawVisible(*items[size_t(i)]);
            ++i;
            continue;
        }
        // A run that does not merge is drawn item by item, still culled. This covers a single
        // item, or hairlines whose thin ends no later disc hides.
        if (mMerge.RunMerges()) {
            DrawMergedRun();
        } else {
            for (int k = i; k < end; ++k)
                DrawVisible(*items[size_t(k)]);
        }
        i = end;
    }
}

// Draws an item unless it is out of sight or, stacked on pixels that already
// hold its colour, would change nothing.
void CSceneRenderer::DrawVisible(const Object2D& o)
{
    // What is followed pixel by pixel needs no culling: off the device it is settled.
    if (mSettled.DrawUnlessSettled(o))
        return;
    std::optional<QRectF> box;
    if (!mSight.MayShow(o, box))
        return;
    Draw(o);
    // Every painted shape is reported to mSettled after it is drawn.
    mSettled.ForgetPainted(o, mSight.Scene(), box);
}

// Pins that look the same lie within a sixteenth of a device pixel of each
// other: those a pin that may show is compared with all lie within a pixel
// of the visible area, and the rest of a zoomed map is not looked at.
void CSceneRenderer::DrawPins(const std::vector<Object2DRef>& items, int begin, int end)
{
    const QTransform& device = mPainter.deviceTransform();
    // The visible area is grown by the larger row sum of the inverse transform, which is one
    // device pixel in scene units under any rotation or shear. For example, at scale 2 the area
    // grows by 0.5.
    const QTransform toScene = device.inverted();
    CVisibleArea near = mSight;
    near.Grow(std::max(std::abs(toScene.m11()) + std::abs(toScene.m21()),
                       std::abs(toScene.m12()) + std::abs(toScene.m22())));
    mNearPins.clear();
    for (int k = begin; k < end; ++k) {
        if (near.MayShow(*items[size_t(k)]))
            mNearPins.push_back(k);
    }
    // drawn holds one flag per entry of mNearPins, in the same order.
    const std::vector<bool>& drawn = mPins.TopmostOfEachLook(items, mNearPins, device);
    for (size_t i = 0; i < mNearPins.size(); ++i) {
        const auto& pin = static_cast<const Group2D&>(*items[size_t(mNearPins[i])]);
        // The grown area only chose which pins are compared; each pin drawn must still pass the
        // exact visible area.
        if (!drawn[i] || !mSight.MayShow(pin))
            continue;
        // A line and an oval never merge with each other: drawn as they are.
        Draw(*pin.Item(0));
        // Item 1 is treated as the oval head. The stamp is tried first, and ordinary painting is
        // the fallback.
        const auto& head = static_cast<const OvalShape&>(*pin.Item(1));
        if (!mHeadStamps.DrawHead(mPainter, head))
            Draw(head);
        mSettled.ForgetPainted(*pin.Item(0), mSight.Scene());
        mSettled.ForgetPainted(*pin.Item(1), mSight.Scene());
    }
}

void CSceneRenderer::DrawMergedRun()
{
    // A visible box is passed only while culling is on; otherwise every sector may be drawn.
    const std::optional<QRectF> visible = mSight.Culls() ? std::optional<QRectF>(mSight.Scene()) : std::nullopt;
    if (const std::optional<QRectF> painted = mMerge.DrawRun(mPainter, mStyle, visible))
        mSettled.ForgetArea(mPainter.deviceTransform().mapRect(*painted));
}

// Each kind of shape.

// Sets pen and brush for a shape that may be filled and outlined; false when
// it shows neither.
bool CSceneRenderer::UseFillAndOutline(const Object2D& o)
{
    const bool fill = HasFill(o);
    const bool outline = HasOutline(o);
    // On false the caller skips the draw call, and pen and brush stay as they were.
    if (!fill && !outline)
        return false;
    if (fill)
        mStyle.UseBrush(ToColor(o.FillColor(), o.Fill()));
    else
        mStyle.UseNoBrush();
    if (outline)
        mStyle.UsePen(ToColor(o.BorderColor(), o.Border()), o.BorderWidth(), Qt::SquareCap, Qt::MiterJoin);
    else
        mStyle.UseNoPen();
    return true;
}

void CSceneRenderer::DrawRect(const RectShape& r)
{
    if (UseFillAndOutline(r))
        mPainter.drawRect(MPaintedArea::RectBox(r));
}

void CSceneRenderer::DrawOval(const OvalShape& o)
{
    if (UseFillAndOutline(o))
        mPainter.drawEllipse(MPaintedArea::RectBox(o));
}

void CSceneRenderer::DrawArc(const ArcShape& a)
{
    const QRectF box = MPaintedArea::RectBox(a);
    // Screen angles grow clockwise; Qt's grow counter-clockwise.
    const double startDeg = -a.StartAngle() * kRadToDeg;
    const double sweepDeg = -a.ArcAngle() * kRadToDeg;
    if (HasFill(a)) {
        // The fill is a pie that runs from the centre along the arc and back. fillPath leaves the
        // cached brush untouched.
        QPainterPath pie(box.center());
        pie.arcTo(box, startDeg, sweepDeg);
        pie.closeSubpath();
        mPainter.fillPath(pie, ToColor(a.FillColor(), a.Fill()));
    }
    if (HasOutline(a)) {
        QPainterPath arc;
        arc.arcMoveTo(box, startDeg);
        arc.arcTo(box, startDeg, sweepDeg);
        // FlatCap stops the stroke at the arc's ends. strokePath does not change the pen mStyle
        // believes is set.
        QPen pen(ToColor(a.BorderColor(), a.Border()), a.BorderWidth(), Qt::SolidLine, Qt::FlatCap);
        mPainter.strokePath(arc, pen);
    }
}

void CSceneRenderer::DrawRoundRect(const RoundRectShape& r)
{
    if (!UseFillAndOutline(r))
        return;
    // Qt takes radii, so half of each corner size is used, clamped to half the box. For example, a
    // 40 by 10 box with 30 by 30 corners gives radii 15 and 5.
    const double rx = std::clamp(r.CornerWidth() / 2, 0.0, std::abs(r.Width()) / 2);
    const double ry = std::clamp(r.CornerHeight() / 2, 0.0, std::abs(r.Height()) / 2);
    mPainter.drawRoundedRect(MPaintedArea::RectBox(r), rx, ry, Qt::AbsoluteSize);
}

void CSceneRenderer::DrawCurve(const CurveShape& c)
{
    if (!HasOutline(c))
        return;
    mStyle.UsePen(ToColor(c.BorderColor(), c.Border()), c.BorderWidth(), Qt::FlatCap, Qt::BevelJoin);
    // Order 0 is a straight line, order 1 a quadratic with one control point, and any other order
    // a cubic with two.
    if (c.Order() == 0) {
        mPainter.drawLine(QPointF(c.X(), c.Y()), QPointF(c.X2(), c.Y2()));
        return;
    }
    QPainterPath path(QPointF(c.X(), c.Y()));
    if (c.Order() == 1)
        path.quadTo(c.ControlX(0), c.ControlY(0), c.X2(), c.Y2());
    else
        path.cubicTo(c.ControlX(0), c.ControlY(0), c.ControlX(1), c.ControlY(1), c.X2(), c.Y2());
    // With no brush, drawPath strokes the open curve without filling the area it encloses.
    mStyle.UseNoBrush();
    mPainter.drawPath(path);
}

void CSceneRenderer::DrawString(const StringShape& s)
{
    // Text is drawn with the pen, in the fill's colour and opacity.
    if (s.Text().isEmpty() || !HasFill(s))
        return;
    const double width = MPaintedArea::NameWidth(s);
    mStyle.UseFont(CTextMeasure::Shared().Font());
    mStyle.UsePen(ToColor(s.FillColor(), s.Fill()), 1, Qt::SquareCap, Qt::BevelJoin);
    // Shifting left by half the measured width centres the text on X, with Y as its baseline.
    mPainter.drawText(QPointF(s.X() - width / 2, s.Y()), s.Text());
}

void CSceneRenderer::DrawFigure(const FigureShape& f)
{
    if (f.Count() == 0 || !UseFillAndOutline(f))
        return;
    QPolygonF outline;
    outline.reserve(f.Count() * 2);
    for (int i = 0; i < f.Count(); ++i) {
        const CurveShape& edge = *f.Item(i);
        const QPointF a(edge.X(), edge.Y());
        // An edge that starts where the previous one ended adds only its end point. drawPolygon
        // closes the outline.
        if (outline.isEmpty() || outline.constLast() != a)
            outline.append(a);
        outline.append(QPointF(edge.X2(), edge.Y2()));
    }
    mPainter.drawPolygon(outline);
}

void CSceneRenderer::DrawPixmap(const PixmapShape& p)
{
    const PictureRef& picture = p.Image();
    if (!picture || p.SourceWidth() <= 0 || p.SourceHeight() <= 0)
        return;
    const QRectF target = MPaintedArea::PixmapBox(p);
    // A picture with a nonzero depth is drawn as a bitmap from its source rectangle. Otherwise its
    // own objects are drawn, if it has any.
    if (picture->Depth() != 0) {
        mPainter.drawImage(target, picture->Bitmap(),
                           QRectF(p.SourceLeft(), p.SourceTop(), p.SourceWidth(), p.SourceHeight()));
        return;
    }
    if (!picture->Objects())
        return;
    mPainter.save();
    // The nested scene is clipped to the target and shifted so its source corner lands on the
    // target's corner. The visible area is moved to match.
    mPainter.setClipRect(target, Qt::IntersectClip);
    mPainter.translate(target.left() - p.SourceLeft(), target.top() - p.SourceTop());
    const CVisibleArea outside = mSight;
    mSight.EnterPicture(target, p.SourceLeft(), p.SourceTop());
    Draw(*picture->Objects());
    mSight = outside;
    mPainter.restore();
    // restore put back the painter's pen, brush and font without mStyle seeing it, so its cache is
    // cleared.
    mStyle.Forget();
}
