#include "views/CSectorMerge.h"

#include "views/ArcShape.h"
#include "views/CPainterStyle.h"
#include "views/CurveShape.h"
#include "views/MFastAngle.h"
#include "views/MShapeStyle.h"
#include "views/OvalShape.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Angular bins per device pixel of arc when merging a run of wedges.
constexpr double kBinsPerPixel = 4;
// How far inside a covering disc's edge its opaque part is trusted to start:
// antialiasing of both the disc and the sector may touch a pixel and a half.
constexpr double kCoverMargin = 2;
// Longest chord, in device pixels, used to approximate a merged sector's arcs.
constexpr double kChord = 3;
// Hairlines shorter than this are drawn as they are.
constexpr double kShortestHairline = 8;
// How far, relative to the length, sqrt(dx * dx + dy * dy) may lie from
// std::hypot: a few units in the last place, with a wide margin.
constexpr double kLengthDoubt = 1e-12;
// How far an angle found from a near direction and length may lie from the
// one found from exact ones: MFastAngle's error and the roundings of adding
// half a width, with room to spare.
constexpr double kAngleDoubt = 4 * MFastAngle::kError;

// floor(q) when q lies farther than `doubt` from a whole number.
bool SureFloor(double q, double doubt, double& result)
{
    const double f = std::floor(q);
    if (!(q - f > doubt && f + 1 - q > doubt))
        return false;
    result = f;
    return true;
}

// std::round(q) when q lies farther than `doubt` from a half.
bool SureRound(double q, double doubt, double& result)
{
    if (!(std::abs(q - (std::floor(q) + 0.5)) > doubt))
        return false;
    result = std::round(q);
    return true;
}

// The bin of a whole number of bin angles, round the circle.
int Wrap(double wholeBins, int bins)
{
    // Angles of hairlines lie within half a turn either way.
    if (wholeBins >= 0 && wholeBins < bins)
        return int(wholeBins);
    if (wholeBins < 0 && wholeBins >= -bins)
        return int(wholeBins) + bins;
    const int bin = int(std::fmod(wholeBins, double(bins)));
    return bin < 0 ? bin + bins : bin;
}

// Whether the bins [start, start + length) and [first, first + count) meet,
// round a circle of `bins`.
bool Meet(int start, int length, int first, int count, int bins)
{
    if (length >= bins || count >= bins)
        return true;
    const int fromFirst = ((start - first) % bins + bins) % bins;
    const int fromStart = ((first - start) % bins + bins) % bins;
    return fromFirst < count || fromStart < length;
}

}

CSectorMerge::CSectorMerge()
    : mBuffers(Borrow(mOwnBuffers)),
      mRun(mBuffers->run),
      mOwner(mBuffers->owner),
      mNextFree(mBuffers->nextFree),
      mStack(mBuffers->stack),
      mStackBefore(mBuffers->stackBefore),
      mPolygon(mBuffers->polygon)
{
}

CSectorMerge::~CSectorMerge()
{
    GiveBack();
}

namespace {

// Sectors a thread's buffers keep room for between pictures, about 70 MB.
constexpr size_t kMostKeptSectors = size_t(1) << 20;
thread_local bool tBuffersLent = false;

}

CSectorMerge::Buffers* CSectorMerge::Borrow(std::unique_ptr<Buffers>& own)
{
    thread_local Buffers threadBuffers;
    if (!tBuffersLent) {
        tBuffersLent = true;
        return &threadBuffers;
    }
    own = std::make_unique<Buffers>();
    return own.get();
}

void CSectorMerge::GiveBack()
{
    if (mOwnBuffers)
        return;
    mRun.clear();
    if (mRun.capacity() > kMostKeptSectors)
        std::vector<Sector>().swap(mRun);
    if (mOwner.capacity() > kMostKeptSectors) {
        std::vector<int>().swap(mOwner);
        std::vector<int>().swap(mNextFree);
        std::vector<int>().swap(mStack);
        std::vector<int>().swap(mStackBefore);
    }
    tBuffersLent = false;
}

CSectorMerge::Discs CSectorMerge::DiscsOf(const std::vector<Object2DRef>& items)
{
    Discs found;
    for (int i = 0; i < int(items.size()); ++i) {
        const Object2D& o = *items[size_t(i)];
        if (o.ObjectKind() != Object2D::Kind::Oval || o.Fill() < 100)
            continue;
        const auto& oval = static_cast<const OvalShape&>(o);
        const double radius = std::min(oval.Width(), oval.Height()) / 2;
        if (radius > kCoverMargin)
            found.discs.push_back({i, oval.X(), oval.Y(), radius});
    }
    // A run is hidden by any disc drawn after it: the largest of those counts.
    found.largest.resize(found.discs.size());
    for (int k = int(found.discs.size()) - 1; k >= 0; --k) {
        const bool keepLater = k + 1 < int(found.discs.size())
            && found.discs[size_t(found.largest[size_t(k + 1)])].radius >= found.discs[size_t(k)].radius;
        found.largest[size_t(k)] = keepLater ? found.largest[size_t(k + 1)] : k;
    }
    return found;
}

int CSectorMerge::FindRun(const std::vector<Object2DRef>& items, int begin, const Discs& discs)
{
    Sector first;
    double cx = 0;
    double cy = 0;
    if (!AsSector(*items[size_t(begin)], first, cx, cy))
        return begin;
    MakeOuterExact(first);
    const int count = int(items.size());
    mRun.clear();
    // Room for the rest of the items: growing step by step would copy a long run many times.
    if (mRun.capacity() < size_t(count - begin))
        mRun.reserve(size_t(count - begin));
    mRun.push_back(first);
    mCx = cx;
    mCy = cy;
    bool anyHairline = first.hairline;
    mThinnest = first.hairline ? first.width : HUGE_VAL;
    mLongest = first.outer;
    int end = begin + 1;
    Sector next;
    double nextX = 0;
    double nextY = 0;
    while (end < count && AsSector(*items[size_t(end)], next, nextX, nextY) && nextX == cx && nextY == cy
           && SameRing(next, first.outer)) {
        anyHairline = anyHairline || next.hairline;
        if (next.hairline)
            mThinnest = std::min(mThinnest, next.width);
        mLongest = std::max(mLongest, next.outer);
        mRun.push_back(next);
        ++end;
    }
    mInner = 0;
    const auto later = std::lower_bound(discs.discs.begin(), discs.discs.end(), end,
                                        [](const Disc& d, int index) { return d.index < index; });
    if (later != discs.discs.end()) {
        const Disc& disc = discs.discs[size_t(discs.largest[size_t(later - discs.discs.begin())])];
        mInner = std::max(0.0, disc.radius - std::hypot(disc.cx - cx, disc.cy - cy) - kCoverMargin);
    }
    // A hairline is a sector only where its thin end is hidden.
    mRunMerges = end - begin >= 2 && (!anyHairline || mInner >= first.outer / 2);
    return end;
}

bool CSectorMerge::AsSector(const Object2D& object, Sector& sector, double& cx, double& cy)
{
    if (object.ObjectKind() == Object2D::Kind::Arc) {
        const auto& arc = static_cast<const ArcShape&>(object);
        if (arc.Fill() < 100 || MShapeStyle::HasOutline(arc) || arc.Width() != arc.Height() || arc.Width() <= 0
            || arc.ArcAngle() == 0 || !std::isfinite(arc.StartAngle()) || !std::isfinite(arc.ArcAngle()))
            return false;
        cx = arc.X();
        cy = arc.Y();
        sector.outer = arc.Width() / 2;
        sector.from = std::min(arc.StartAngle(), arc.StartAngle() + arc.ArcAngle());
        sector.to = std::max(arc.StartAngle(), arc.StartAngle() + arc.ArcAngle());
        sector.color = arc.FillColor();
        sector.hairline = false;
        sector.exactOuter = true;
        sector.exactAngle = true;
        return true;
    }
    if (object.ObjectKind() == Object2D::Kind::Curve) {
        const auto& line = static_cast<const CurveShape&>(object);
        if (line.Order() != 0 || line.Border() < 100 || line.BorderWidth() <= 0 || line.BorderWidth() > 2)
            return false;
        const double dx = line.X2() - line.X();
        const double dy = line.Y2() - line.Y();
        double length = std::sqrt(dx * dx + dy * dy);
        bool exact = false;
        // Near the shortest length merged, or where squares overflow, the exact length decides.
        if (!std::isfinite(length) || std::abs(length - kShortestHairline) <= kLengthDoubt * kShortestHairline) {
            length = std::hypot(dx, dy);
            exact = true;
        }
        if (!(length >= kShortestHairline) || !std::isfinite(length))
            return false;
        cx = line.X();
        cy = line.Y();
        sector.outer = length;
        sector.color = line.BorderColor();
        sector.hairline = true;
        sector.exactOuter = exact;
        sector.exactAngle = false;
        sector.dx = dx;
        sector.dy = dy;
        sector.width = line.BorderWidth();
        return true;
    }
    return false;
}

void CSectorMerge::MakeOuterExact(Sector& s)
{
    if (s.exactOuter)
        return;
    s.outer = std::hypot(s.dx, s.dy);
    s.exactOuter = true;
}

void CSectorMerge::MakeExact(Sector& s)
{
    MakeOuterExact(s);
    const double angle = std::atan2(s.dy, s.dx);
    const double half = s.width / 2 / s.outer;
    s.from = angle - half;
    s.to = angle + half;
    s.exactAngle = true;
}

void CSectorMerge::Approximate(Sector& s)
{
    const double angle = MFastAngle::Atan2(s.dy, s.dx);
    const double half = s.width / 2 / s.outer;
    s.from = angle - half;
    s.to = angle + half;
}

bool CSectorMerge::SameRing(Sector& s, double outer)
{
    double apart = std::abs(s.outer - outer);
    if (!s.exactOuter && std::abs(apart - 1) <= kLengthDoubt * (s.outer + outer)) {
        MakeOuterExact(s);
        apart = std::abs(s.outer - outer);
    }
    return apart <= 1;
}

int CSectorMerge::FindFree(int bin)
{
    int root = bin;
    while (mNextFree[size_t(root)] != root)
        root = mNextFree[size_t(root)];
    while (mNextFree[size_t(bin)] != root) {
        const int up = mNextFree[size_t(bin)];
        mNextFree[size_t(bin)] = root;
        bin = up;
    }
    return root;
}

void CSectorMerge::Claim(int from, int to, int owner)
{
    for (int bin = FindFree(from); bin < to; bin = FindFree(bin + 1)) {
        mOwner[size_t(bin)] = owner;
        mNextFree[size_t(bin)] = bin + 1;
        ++mClaimed;
    }
}

int CSectorMerge::BinOfHairlineMiddle(Sector& s, const Grid& grid)
{
    if (!s.exactAngle) {
        const double q = (s.from + s.to) / 2 * grid.perBin;
        double whole = 0;
        if (SureFloor(q, grid.Doubt(q), whole))
            return Wrap(whole, grid.bins);
        MakeExact(s);
    }
    return Wrap(std::floor((s.from + s.to) / 2 / grid.binAngle), grid.bins);
}

// Where a sector from `from` to `to` claims bins: whole bins nearest its
// ends, or the one bin under its middle when it is thinner than a bin.
void CSectorMerge::PlaceSector(Sector& s, double from, double to, const Grid& grid)
{
    if (to - from >= kTwoPi) {
        s.claimStart = 0;
        s.claimLength = grid.bins;
        return;
    }
    double firstBin = std::round(from / grid.binAngle);
    double lastBin = std::round(to / grid.binAngle);
    if (lastBin <= firstBin) {
        firstBin = std::floor((from + to) / 2 / grid.binAngle);
        lastBin = firstBin + 1;
    }
    s.claimLength = int(lastBin - firstBin);
    s.claimStart = Wrap(firstBin, grid.bins);
}

bool CSectorMerge::PlaceHairline(Sector& s, const Grid& grid)
{
    // Exact values are divided and rounded as they always were; near ones
    // are multiplied and rounded only where sure to give the same.
    const bool sure = s.exactAngle;
    const auto floorOf = [&](double angle, double& whole) {
        if (sure) {
            whole = std::floor(angle / grid.binAngle);
            return true;
        }
        const double q = angle * grid.perBin;
        return SureFloor(q, grid.Doubt(q), whole);
    };
    const auto roundOf = [&](double angle, double& whole) {
        if (sure) {
            whole = std::round(angle / grid.binAngle);
            return true;
        }
        const double q = angle * grid.perBin;
        return SureRound(q, grid.Doubt(q), whole);
    };
    // Thin lines painted over each other build up their antialiased ink
    // until it is solid; a merged line is painted once, so it is widened
    // by the number of lines stacked where it lies, up to one pixel. A line
    // a pixel wide or more keeps its width.
    double width = s.width;
    if (s.width < grid.pixel) {
        double firstWhole = 0;
        double lastWhole = 0;
        if (!floorOf(s.from, firstWhole) || !floorOf(s.to, lastWhole))
            return false;
        // The lines stacked in the bins from the first to the last, round the circle.
        const int firstStacked = Wrap(firstWhole, grid.bins);
        const int lastStacked = Wrap(lastWhole, grid.bins);
        int stacked = mStackBefore[size_t(lastStacked) + 1] - mStackBefore[size_t(firstStacked)];
        if (firstStacked > lastStacked)
            stacked += mStackBefore[size_t(grid.bins)];
        width = std::min(std::max(stacked, 1) * s.width, std::max(s.width, grid.pixel));
    }
    const double middle = (s.from + s.to) / 2;
    const double from = middle - width / 2 / s.outer;
    const double to = middle + width / 2 / s.outer;
    if (sure) {
        PlaceSector(s, from, to, grid);
        return true;
    }
    // The same steps as PlaceSector, each decided only when sure.
    if (!(std::abs(to - from - kTwoPi) > kAngleDoubt))
        return false;
    if (to - from >= kTwoPi) {
        s.claimStart = 0;
        s.claimLength = grid.bins;
        return true;
    }
    double firstBin = 0;
    double lastBin = 0;
    if (!roundOf(from, firstBin) || !roundOf(to, lastBin))
        return false;
    if (lastBin <= firstBin) {
        if (!floorOf((from + to) / 2, firstBin))
            return false;
        lastBin = firstBin + 1;
    }
    s.claimLength = int(lastBin - firstBin);
    s.claimStart = Wrap(firstBin, grid.bins);
    return true;
}

void CSectorMerge::Resolve(const Grid& grid)
{
    const int bins = grid.bins;
    mOwner.assign(size_t(bins), -1);
    mNextFree.resize(size_t(bins) + 1);
    for (int b = 0; b <= bins; ++b)
        mNextFree[size_t(b)] = b;
    // Lines are counted where they stack only if some line is to be widened.
    const bool widen = mThinnest < grid.pixel;
    if (widen) {
        mStack.assign(size_t(bins), 0);
        for (Sector& s : mRun) {
            if (!s.hairline)
                continue;
            if (!s.exactAngle)
                Approximate(s);
            ++mStack[size_t(BinOfHairlineMiddle(s, grid))];
        }
        mStackBefore.resize(size_t(bins) + 1);
        mStackBefore[0] = 0;
        for (int b = 0; b < bins; ++b)
            mStackBefore[size_t(b) + 1] = mStackBefore[size_t(b)] + mStack[size_t(b)];
    }
    // Walking the run backwards, each sector takes only the bins no later one
    // took; once all are taken, earlier sectors show nowhere.
    mClaimed = 0;
    for (int k = int(mRun.size()) - 1; k >= 0 && mClaimed < bins; --k) {
        Sector& s = mRun[size_t(k)];
        if (!s.hairline) {
            PlaceSector(s, s.from, s.to, grid);
        } else {
            if (!widen && !s.exactAngle)
                Approximate(s);
            if (!PlaceHairline(s, grid)) {
                MakeExact(s);
                PlaceHairline(s, grid);
            }
        }
        // The radius to a quarter unit tells looks apart.
        const double quarters = s.outer * 4;
        if (!s.exactOuter && !(std::abs(quarters - (std::floor(quarters) + 0.5)) > kLengthDoubt * quarters))
            MakeOuterExact(s);
        s.quarters = std::lround(s.outer * 4);
        const int stop = s.claimStart + s.claimLength;
        Claim(s.claimStart, std::min(stop, bins), k);
        if (stop > bins)
            Claim(0, stop - bins, k);
    }
}

// The bins whose sectors may reach `visible`: from the angles under which
// the centre sees the box, widened by the overlap a sector reaches into the
// next one; none when the box lies inside the later disc or beyond the run.
CSectorMerge::Shown CSectorMerge::ShownBins(const QRectF& visible, double outerMax, double overlap,
                                            const Grid& grid) const
{
    const Shown all{0, grid.bins};
    const double nearX = std::clamp(mCx, visible.left(), visible.right());
    const double nearY = std::clamp(mCy, visible.top(), visible.bottom());
    const double nearest = std::hypot(nearX - mCx, nearY - mCy);
    const double farthest = std::hypot(std::max(std::abs(visible.left() - mCx), std::abs(visible.right() - mCx)),
                                       std::max(std::abs(visible.top() - mCy), std::abs(visible.bottom() - mCy)));
    // Chords of the inner edge dip inside it by less than a pixel.
    const double slack = 2 * grid.pixel;
    if (!std::isfinite(nearest) || !std::isfinite(farthest))
        return all;
    if (nearest > outerMax + slack || farthest < mInner - slack)
        return {0, 0};
    if (nearest <= slack)
        return all;
    // Seen from outside, a box spans less than half a turn, between two of its corners.
    const double toward = std::atan2(visible.center().y() - mCy, visible.center().x() - mCx);
    double low = 0;
    double high = 0;
    for (const QPointF& corner : {visible.topLeft(), visible.topRight(), visible.bottomLeft(), visible.bottomRight()}) {
        const double turn = std::remainder(std::atan2(corner.y() - mCy, corner.x() - mCx) - toward, kTwoPi);
        low = std::min(low, turn);
        high = std::max(high, turn);
    }
    const double margin = std::ceil(overlap / grid.binAngle) + 2;
    const double first = std::floor((toward + low) / grid.binAngle) - margin;
    const double last = std::floor((toward + high) / grid.binAngle) + margin;
    if (!(last - first + 1 < grid.bins))
        return all;
    return {Wrap(first, grid.bins), int(last - first + 1)};
}

double CSectorMerge::ExactLongest()
{
    double longest = 0;
    for (Sector& s : mRun) {
        MakeOuterExact(s);
        longest = std::max(longest, s.outer);
    }
    return longest;
}

std::optional<QRectF> CSectorMerge::DrawRun(QPainter& painter, CPainterStyle& style,
                                            const std::optional<QRectF>& visible)
{
    const double inner = mInner;
    const QTransform& device = painter.deviceTransform();
    const double deviceScale = std::sqrt(std::abs(device.determinant()));
    // The longest radius sets the grid. Lengths known nearly are good for it:
    // the number of bins is decided where a unit in the last place cannot
    // change it, and otherwise it moves corners by far less than a pixel's
    // smallest step.
    double outerMax = mLongest;
    if (!(std::abs(inner - outerMax) > kLengthDoubt * outerMax))
        outerMax = ExactLongest();
    if (inner >= outerMax)
        return std::nullopt;  // the whole run lies under the later disc
    const QRectF painted(mCx - outerMax, mCy - outerMax, 2 * outerMax, 2 * outerMax);
    double pixelsPerRadian = std::max(outerMax * deviceScale, 1.0);
    double binsWanted = std::ceil(kTwoPi * pixelsPerRadian * kBinsPerPixel);
    const double exactBins = kTwoPi * pixelsPerRadian * kBinsPerPixel;
    if (!(std::abs(exactBins - std::round(exactBins)) > kLengthDoubt * exactBins)) {
        outerMax = ExactLongest();
        pixelsPerRadian = std::max(outerMax * deviceScale, 1.0);
        binsWanted = std::ceil(kTwoPi * pixelsPerRadian * kBinsPerPixel);
    }
    Grid grid;
    grid.bins = int(std::clamp(binsWanted, 64.0, double(1 << 22)));
    grid.binAngle = kTwoPi / grid.bins;
    grid.perBin = 1 / grid.binAngle;
    grid.angleDoubt = kAngleDoubt * grid.perBin;
    grid.pixel = 1 / deviceScale;
    const int bins = grid.bins;
    const double binAngle = grid.binAngle;
    // Each drawn sector reaches one pixel into the next one, which is drawn
    // after it, so neighbours blend into each other and not into the background.
    const double overlap = 1 / pixelsPerRadian;
    const Shown shown = visible ? ShownBins(*visible, outerMax, overlap, grid) : Shown{0, bins};
    if (shown.count == 0)
        return painted;

    Resolve(grid);

    auto sameLook = [&](int a, int b) {
        const int oa = mOwner[size_t(a)];
        const int ob = mOwner[size_t(b)];
        if (oa < 0 || ob < 0)
            return oa == ob;
        const Sector& sa = mRun[size_t(oa)];
        const Sector& sb = mRun[size_t(ob)];
        return sa.color == sb.color && sa.quarters == sb.quarters;
    };
    // Start where the look changes, preferably after an empty bin, so no
    // drawn run straddles the start.
    int origin = -1;
    for (int b = 0; b < bins; ++b) {
        const int previous = (b + bins - 1) % bins;
        if (!sameLook(b, previous)) {
            if (mOwner[size_t(previous)] < 0) {
                origin = b;
                break;
            }
            if (origin < 0)
                origin = b;
        }
    }
    style.UseNoPen();
    if (origin < 0) {
        if (mOwner[0] >= 0) {
            MakeOuterExact(mRun[size_t(mOwner[0])]);
            DrawRing(painter, mRun[size_t(mOwner[0])], inner);
        }
        return painted;
    }
    RgbColor brushColor = 0xFFFFFFFFu;
    for (int b = origin; b < origin + bins;) {
        const int runStart = b;
        const int owner = mOwner[size_t(b % bins)];
        ++b;
        while (b < origin + bins && sameLook(b % bins, runStart % bins))
            ++b;
        if (owner < 0 || !Meet(runStart % bins, b - runStart, shown.first, shown.count, bins))
            continue;
        Sector& s = mRun[size_t(owner)];
        MakeOuterExact(s);
        if (s.outer <= inner)
            continue;
        const bool followed = b < origin + bins && mOwner[size_t(b % bins)] >= 0;
        if (s.color != brushColor) {
            style.UseBrush(MShapeStyle::ToColor(s.color, 100));
            brushColor = s.color;
        }
        DrawSector(painter, inner, s.outer, runStart * binAngle, b * binAngle + (followed ? overlap : 0),
                   pixelsPerRadian);
    }
    return painted;
}

void CSectorMerge::DrawSector(QPainter& painter, double inner, double outer, double from, double to,
                              double pixelsPerRadian)
{
    const int steps = std::max(1, int(std::ceil((to - from) * pixelsPerRadian / kChord)));
    mPolygon.clear();
    const double step = (to - from) / steps;
    for (int k = 0; k <= steps; ++k) {
        const double a = from + k * step;
        mPolygon.append(QPointF(mCx + outer * std::cos(a), mCy + outer * std::sin(a)));
    }
    if (inner > 0) {
        for (int k = steps; k >= 0; --k) {
            const double a = from + k * step;
            mPolygon.append(QPointF(mCx + inner * std::cos(a), mCy + inner * std::sin(a)));
        }
    } else {
        mPolygon.append(QPointF(mCx, mCy));
    }
    painter.drawPolygon(mPolygon);
}

void CSectorMerge::DrawRing(QPainter& painter, const Sector& s, double inner) const
{
    QPainterPath ring;
    ring.addEllipse(QPointF(mCx, mCy), s.outer, s.outer);
    if (inner > 0)
        ring.addEllipse(QPointF(mCx, mCy), inner, inner);
    painter.fillPath(ring, MShapeStyle::ToColor(s.color, 100));
}
