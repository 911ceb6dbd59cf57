/*
 * Skips drawing lines, arrows, plain filled rectangles and names whose every device pixel already
 * holds their colour, and records what each drawn item inks so that later items can be skipped.
 * Follow attaches the thread's CSettledPixels record to the painter; until that succeeds, mPixels
 * stays null and DrawUnlessSettled returns false, so the caller paints everything.
 * DrawUnlessSettled sorts by kind. Lines and arrows go through per-thread CLineMasks run masks,
 * while rectangles and names go through device-pixel boxes. Each is checked with RunHolds and,
 * once painted, marked with RunPainted. ForgetPainted and ForgetArea drop what the record knows
 * where the caller painted something itself, and the destructor detaches the record.
 */
#include "views/CSettledShapes.h"

#include "views/CPainterStyle.h"
#include "views/CSettledPixels.h"
#include "views/Group2D.h"
#include "views/IShapePainter.h"
#include "views/MPaintedArea.h"
#include "views/MRasterDevice.h"
#include "views/MShapeStyle.h"
#include "views/StringShape.h"

#include <QGlyphRun>
#include <QPainter>

#include <cmath>

namespace {

// A straight opaque line, or an unmoved group of up to three such lines in
// one colour and width (an arrow): what may be left out as a whole.
bool LinesOf(const Object2D& o, CLineMasks::Lines& lines, int& count)
{
    // A line qualifies only with Border at least 100 and a positive border width; a zero-width
    // line is refused here and left to the caller.
    const auto isFollowedLine = [](const Object2D& item) {
        if (item.ObjectKind() != Object2D::Kind::Curve)
            return false;
        const auto& c = static_cast<const CurveShape&>(item);
        return c.Order() == 0 && c.Border() >= 100 && c.BorderWidth() > 0;
    };
    if (isFollowedLine(o)) {
        lines[0] = static_cast<const CurveShape*>(&o);
        count = 1;
        return true;
    }
    if (o.ObjectKind() != Object2D::Kind::Group)
        return false;
    const auto& g = static_cast<const Group2D&>(o);
    // Empty groups, groups of more than kMostLines items and groups that MovesItems are refused,
    // so every line is taken at its own coordinates under the painter's transform.
    if (g.Count() < 1 || g.Count() > CLineMasks::kMostLines || g.MovesItems())
        return false;
    for (int i = 0; i < g.Count(); ++i) {
        const Object2D& item = *g.Item(i);
        if (!isFollowedLine(item))
            return false;
        // The slot is filled before the colour check, so on a false return `lines` may be partly
        // filled and `count` unchanged; the caller ignores both then.
        lines[size_t(i)] = static_cast<const CurveShape*>(&item);
        // Every item must match the first in colour and width, so one colour id serves the whole
        // arrow's mask check in DrawLinesUnlessSettled.
        if (i > 0
            && (item.BorderColor() != lines[0]->BorderColor() || item.BorderWidth() != lines[0]->BorderWidth()))
            return false;
    }
    count = g.Count();
    return true;
}

}

CSettledShapes::CSettledShapes(QPainter& painter, CPainterStyle& style, IShapePainter& shapes)
    : mPainter(painter), mStyle(style), mShapes(shapes)
{
}

CSettledShapes::~CSettledShapes()
{
    if (mPixels != nullptr)
        mPixels->Detach();
}

// CSettledPixels::ForThisThread gives one record per thread; when Attach refuses this painter,
// mPixels stays null and no shape is ever left out.
bool CSettledShapes::Follow()
{
    CSettledPixels& pixels = CSettledPixels::ForThisThread();
    if (!pixels.Attach(mPainter))
        return false;
    mPixels = &pixels;
    return true;
}

bool CSettledShapes::DrawUnlessSettled(const Object2D& o)
{
    if (mPixels == nullptr)
        return false;
    const QTransform& device = mPainter.deviceTransform();
    // Only transforms that ScalesEvenly accepts are followed; anything else returns false and the
    // caller paints.
    if (!MRasterDevice::ScalesEvenly(device))
        return false;
    CLineMasks::Lines lines{};
    int count = 0;
    if (LinesOf(o, lines, count))
        return DrawLinesUnlessSettled(lines, count, device);
    // Only an opaque fill (at least 100) with no outline is a plain box. Its mapped bounds are
    // rounded outward so every partly covered pixel counts: 10.3 .. 20.6 becomes x0 10, x1 21,
    // which is pixels 10 to 20.
    if (o.ObjectKind() == Object2D::Kind::Rect) {
        if (o.Fill() < 100 || MShapeStyle::HasOutline(o))
            return false;
        QRectF box;
        MPaintedArea::ShapeBox(o, box);
        box = device.mapRect(box);
        // A box with non-finite bounds cannot be clamped to pixels, so the shape is left to the
        // caller.
        if (!MPaintedArea::IsFinite(box))
            return false;
        DrawBoxUnlessSettled(o, std::floor(box.left()), std::ceil(box.right()), std::floor(box.top()),
                             std::ceil(box.bottom()), o.FillColor());
        return true;
    }
    if (o.ObjectKind() == Object2D::Kind::String)
        return DrawNameUnlessSettled(static_cast<const StringShape&>(o), device);
    return false;
}

void CSettledShapes::ForgetPainted(const Object2D& o, const QRectF& visible, const std::optional<QRectF>& box)
{
    // Without a given box, CullingBox finds one. Where it cannot, nothing is known about where `o`
    // inked, so the whole record is dropped.
    if (mPixels == nullptr || o.ObjectKind() == Object2D::Kind::Group)
        return;  // a group's items were followed one by one
    QRectF found;
    if (box) {
        found = *box;
    } else if (!MPaintedArea::CullingBox(o, visible, found)) {
        mPixels->ForgetAll();
        return;
    }
    mPixels->Forget(mPainter.deviceTransform().mapRect(found));
}

void CSettledShapes::ForgetArea(const QRectF& deviceBox)
{
    if (mPixels != nullptr)
        mPixels->Forget(deviceBox);
}

// Both ends are clamped to the image. A box that clamps to no pixels, because it is off the image
// or empty, loops zero times and counts as settled.
bool CSettledShapes::BoxSettled(double x0, double x1, double y0, double y1, quint8 id, RgbColor color)
{
    const int left = mPixels->ClampX(x0);
    const int right = mPixels->ClampX(x1);
    const int bottom = mPixels->ClampY(y1);
    for (int y = mPixels->ClampY(y0); y < bottom && left < right; ++y) {
        if (!mPixels->RunHolds(y, left, right, id, color))
            return false;
    }
    return true;
}

void CSettledShapes::BoxPainted(double x0, double x1, double y0, double y1, quint8 id)
{
    const int left = mPixels->ClampX(x0);
    const int right = mPixels->ClampX(x1);
    const int bottom = mPixels->ClampY(y1);
    for (int y = mPixels->ClampY(y0); y < bottom && left < right; ++y)
        mPixels->RunPainted(y, left, right, id);
}

// The box is marked only after PaintShape, so the record follows what the image holds.
void CSettledShapes::DrawBoxUnlessSettled(const Object2D& o, double x0, double x1, double y0, double y1,
                                          RgbColor color)
{
    const quint8 id = mPixels->IdOf(color);
    if (BoxSettled(x0, x1, y0, y1, id, color))
        return;
    mShapes.PaintShape(o);
    BoxPainted(x0, x1, y0, y1, id);
}

// Names are followed only unscaled, opaque, upright and plain.
bool CSettledShapes::DrawNameUnlessSettled(const StringShape& s, const QTransform& device)
{
    // Only a pure translation keeps glyphs at their unscaled ink rows. An empty text returns
    // false, so the caller paints it.
    if (device.type() > QTransform::TxTranslate || s.Fill() < 100 || s.Italic() || s.Underline()
        || s.Text().isEmpty())
        return false;
    const double width = MPaintedArea::NameWidth(s);
    // Glyphs may reach a little past their advances.
    const double overhang = 1 + std::ceil(std::max(s.TextSize(), 0.0) / 10);
    // The name is centred on X. For X 100, width 40 and dx 5.5, the left edge lands at device x
    // 85.5.
    const double left = s.X() - width / 2 + device.dx();
    if (!std::isfinite(left) || !std::isfinite(width))
        return false;
    const quint8 id = mPixels->IdOf(s.FillColor());
    // Glyph by glyph where they are placed exactly as the whole text
    // places them: from a whole device pixel.
    if (std::abs(left - std::round(left)) <= 1e-9
        && CTextMeasure::Shared().PlaceGlyphs(s.Text(), s.Y() + device.dy(), mPlaces)) {
        DrawUnsettledGlyphs(s, width, overhang, device, id);
        return true;
    }
    // Fallback: one box over the whole name's ink rows. For left 85.5, width 40 and overhang 4, it
    // spans columns 85 − 4 = 81 to 126 + 4 = 130.
    int top = 0;
    int bottom = 0;
    if (!CTextMeasure::Shared().InkRows(s.Text(), s.Y() + device.dy(), top, bottom))
        return false;
    DrawBoxUnlessSettled(s, std::floor(left) - overhang, std::ceil(left + width) + overhang, top, bottom,
                         s.FillColor());
    return true;
}

// A name on a crowded row (its glyphs in mPlaces): most of its glyphs
// usually lie on ink of their colour, so only the others are drawn, from
// the font's cached glyphs.
void CSettledShapes::DrawUnsettledGlyphs(const StringShape& s, double width, double overhang, const QTransform& device,
                                         quint8 id)
{
    CTextMeasure& measure = CTextMeasure::Shared();
    // Left is in scene units. Device dx is added only for the pixel boxes, while glyph positions
    // stay in scene coordinates because the painter's transform places them.
    const double left = s.X() - width / 2;
    const RgbColor color = s.FillColor();
    mGlyphs.clear();
    mGlyphPositions.clear();
    mGlyphBoxes.clear();
    int inked = 0;
    for (size_t i = 0; i < mPlaces.size(); ++i) {
        const CTextMeasure::GlyphPlace& place = mPlaces[i];
        // Inkless glyphs, such as spaces, get no box and are not counted in `inked`.
        if (place.inkTop == place.inkBottom)
            continue;
        ++inked;
        // A glyph's box reaches to the next glyph's pen position, or to the text's width for the
        // last glyph. std::max keeps the box from running backwards when a pair correction puts
        // the next glyph to the left.
        const double next = i + 1 < mPlaces.size() ? mPlaces[i + 1].x : width;
        const QRectF box(QPointF(std::floor(left + place.x + device.dx()) - overhang, place.inkTop),
                         QPointF(std::ceil(left + std::max(next, place.x) + device.dx()) + overhang, place.inkBottom));
        if (BoxSettled(box.left(), box.right(), box.top(), box.bottom(), id, color))
            continue;
        mGlyphs.push_back(place.glyph);
        mGlyphPositions.push_back(QPointF(left + place.x, s.Y()));
        mGlyphBoxes.push_back(box);
    }
    // When no inked glyph was settled, the name is painted whole with PaintShape and every box is
    // marked. A name with no inked glyph also lands here, since both counts are zero.
    if (int(mGlyphs.size()) == inked) {
        // Nothing to leave out: drawn as text, as everywhere else.
        mShapes.PaintShape(s);
        for (const QRectF& box : mGlyphBoxes)
            BoxPainted(box.left(), box.right(), box.top(), box.bottom(), id);
        return;
    }
    // Every inked glyph was settled, so nothing is drawn.
    if (mGlyphs.isEmpty())
        return;
    // The pen's colour carries the name's fill opacity.
    mStyle.UsePen(MShapeStyle::ToColor(color, s.Fill()), 1, Qt::SquareCap, Qt::BevelJoin);
    QGlyphRun run;
    run.setRawFont(measure.RawFont());
    run.setGlyphIndexes(mGlyphs);
    run.setPositions(mGlyphPositions);
    // Glyph positions are absolute, so the run is drawn from the origin.
    mPainter.drawGlyphRun(QPointF(0, 0), run);
    for (const QRectF& box : mGlyphBoxes)
        BoxPainted(box.left(), box.right(), box.top(), box.bottom(), id);
}

bool CSettledShapes::DrawLinesUnlessSettled(const CLineMasks::Lines& lines, int count, const QTransform& device)
{
    CLineMasks& masks = CLineMasks::ForThisThread();
    QPoint anchor;
    // Without a mask, the caller paints the lines.
    const std::vector<CLineMasks::Run>* mask = masks.MaskOf(lines, count, device, anchor);
    if (mask == nullptr)
        return false;
    const RgbColor color = lines[0]->BorderColor();
    const quint8 id = mPixels->IdOf(color);
    // When every pixel of the combined mask holds the colour, the whole line or arrow is left out.
    if (MaskHolds(*mask, anchor, id, color))
        return true;
    if (count == 1) {
        mShapes.PaintShape(*lines[0]);
        MaskPainted(*mask, anchor, id);
        return true;
    }
    // The shaft of an arrow is often long buried while its head is not.
    for (int i = 0; i < count; ++i) {
        // Only the first slot is set and the others stay null; MaskOf overwrites `anchor` for this
        // single line.
        const CLineMasks::Lines single{lines[size_t(i)]};
        const std::vector<CLineMasks::Run>* lineMask = masks.MaskOf(single, 1, device, anchor);
        if (lineMask != nullptr && MaskHolds(*lineMask, anchor, id, color))
            continue;
        mShapes.PaintShape(*lines[size_t(i)]);
        if (lineMask != nullptr)
            MaskPainted(*lineMask, anchor, id);
    }
    return true;
}

bool CSettledShapes::MaskHolds(const std::vector<CLineMasks::Run>& mask, QPoint anchor, quint8 id, RgbColor color)
{
    for (const CLineMasks::Run& run : mask) {
        const int row = anchor.y() + run.dy;
        // Rows off the image and runs clamped to no pixels are skipped, so a mask lying wholly
        // outside the image counts as settled.
        if (row < 0 || row >= mPixels->Height())
            continue;
        const int x0 = mPixels->ClampX(anchor.x() + run.dx0);
        const int x1 = mPixels->ClampX(anchor.x() + run.dx1);
        if (x0 < x1 && !mPixels->RunHolds(row, x0, x1, id, color))
            return false;
    }
    return true;
}

void CSettledShapes::MaskPainted(const std::vector<CLineMasks::Run>& mask, QPoint anchor, quint8 id)
{
    for (const CLineMasks::Run& run : mask) {
        const int row = anchor.y() + run.dy;
        if (row >= 0 && row < mPixels->Height())
            mPixels->RunPainted(row, mPixels->ClampX(anchor.x() + run.dx0), mPixels->ClampX(anchor.x() + run.dx1),
                                id);
    }
}
