#pragma once

#include "views/CPainterStyle.h"
#include "views/CPinHeadStamps.h"
#include "views/CSectorMerge.h"
#include "views/CSettledShapes.h"
#include "views/CStackedPins.h"
#include "views/CVisibleArea.h"
#include "views/IShapePainter.h"
#include "views/Object2D.h"

#include <QRectF>

#include <optional>
#include <vector>

class ArcShape;
class CurveShape;
class FigureShape;
class Group2D;
class OvalShape;
class PixmapShape;
class QPainter;
class RectShape;
class RoundRectShape;
class StringShape;

// The one renderer of vector scenes: screen, PNG, SVG, PDF and printing all
// draw through DrawObject.
//
// Angles run clockwise from three o'clock; Fill and Border are opacities in
// percent; polygons are closed here; text is anchored at its horizontal centre
// and baseline. Drawing is antialiased.
//
// Dense maps are drawn faster without changing what the eye sees, each way in
// a class of its own:
// - CSectorMerge: runs of wedges and radial hairlines around one centre are
//   drawn as a few ring sectors, without what a later disc covers, and on
//   raster devices only the sectors that reach the visible area;
// - CVisibleArea: on raster devices, shapes and small groups wholly outside
//   the visible area are skipped;
// - CStackedPins: of pins that look the same on the device, the last is
//   drawn; on raster devices only pins near the visible area are compared;
// - CPinHeadStamps: on images, pin heads are copied from stamps;
// - CSettledShapes: on 32-bit images, stacked lines, arrows, bars and names
//   are left out where their pixels already hold their colour.
// What the renderer paints is boxed by MPaintedArea. The scene itself is
// never changed.
class CSceneRenderer : private IShapePainter
{
public:
    enum class Stacked { LeaveOutSettled, PaintAll };

    // Draws `object` so that its scene point (px, py) lands on the painter's
    // point (x + px, y + py). The painter's state is left as it was found.
    // PaintAll paints every stacked shape, for comparing with.
    static void DrawObject(QPainter& painter, const Object2D& object, double x = 0, double y = 0,
                           Stacked stacked = Stacked::LeaveOutSettled);
    // A box, in the coordinates `object` is placed in, holding every pixel
    // DrawObject paints of it but for antialiasing's last two pixels; names are
    // measured for it. Empty when some coordinate is not a finite number.
    static std::optional<QRectF> PaintedArea(const Object2D& object);

private:
    // Items drawn between looks at whether the drawing is to stop
    // (StRenderCancel): a look costs nothing at that spacing.
    static constexpr int kItemsBetweenLooks = 1024;

    // One drawing pass over a scene.
    CSceneRenderer(QPainter& painter, Stacked stacked);
    ~CSceneRenderer() override = default;
    CSceneRenderer(const CSceneRenderer&) = delete;
    CSceneRenderer& operator=(const CSceneRenderer&) = delete;

    void PaintShape(const Object2D& shape) override { Draw(shape); }

    void Draw(const Object2D& object);
    void DrawGroup(const Group2D& g);
    void DrawItems(const std::vector<Object2DRef>& items);
    void DrawVisible(const Object2D& o);
    void DrawPins(const std::vector<Object2DRef>& items, int begin, int end);
    void DrawMergedRun();

    bool UseFillAndOutline(const Object2D& o);
    void DrawRect(const RectShape& r);
    void DrawOval(const OvalShape& o);
    void DrawArc(const ArcShape& a);
    void DrawRoundRect(const RoundRectShape& r);
    void DrawCurve(const CurveShape& c);
    void DrawString(const StringShape& s);
    void DrawFigure(const FigureShape& f);
    void DrawPixmap(const PixmapShape& p);

    QPainter& mPainter;
    CPainterStyle mStyle;
    CVisibleArea mSight;
    CSettledShapes mSettled;
    CSectorMerge mMerge;
    CStackedPins mPins;
    std::vector<int> mNearPins;
    CPinHeadStamps mHeadStamps;
};
