#include "views/CSectorMerge.h"

#include "views/ArcShape.h"
#include "views/CPainterStyle.h"
#include "views/CurveShape.h"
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
    if (!AsSector(*items[size_t(begin)], first))
        return begin;
    const int count = int(items.size());
    mRun.clear();
    mRun.push_back(first);
    bool anyHairline = first.hairline;
    int end = begin + 1;
    Sector next;
    while (end < count && AsSector(*items[size_t(end)], next) && next.cx == first.cx && next.cy == first.cy
           && std::abs(next.outer - first.outer) <= 1) {
        anyHairline = anyHairline || next.hairline;
        mRun.push_back(next);
        ++end;
    }
    mInner = 0;
    const auto later = std::lower_bound(discs.discs.begin(), discs.discs.end(), end,
                                        [](const Disc& d, int index) { return d.index < index; });
    if (later != discs.discs.end()) {
        const Disc& disc = discs.discs[size_t(discs.largest[size_t(later - discs.discs.begin())])];
        mInner = std::max(0.0, disc.radius - std::hypot(disc.cx - first.cx, disc.cy - first.cy) - kCoverMargin);
    }
    // A hairline is a sector only where its thin end is hidden.
    mRunMerges = end - begin >= 2 && (!anyHairline || mInner >= first.outer / 2);
    return end;
}

bool CSectorMerge::AsSector(const Object2D& object, Sector& sector)
{
    if (object.ObjectKind() == Object2D::Kind::Arc) {
        const auto& arc = static_cast<const ArcShape&>(object);
        if (arc.Fill() < 100 || MShapeStyle::HasOutline(arc) || arc.Width() != arc.Height() || arc.Width() <= 0
            || arc.ArcAngle() == 0 || !std::isfinite(arc.StartAngle()) || !std::isfinite(arc.ArcAngle()))
            return false;
        sector.cx = arc.X();
        sector.cy = arc.Y();
        sector.outer = arc.Width() / 2;
        sector.from = std::min(arc.StartAngle(), arc.StartAngle() + arc.ArcAngle());
        sector.to = std::max(arc.StartAngle(), arc.StartAngle() + arc.ArcAngle());
        sector.color = arc.FillColor();
        sector.hairline = false;
        return true;
    }
    if (object.ObjectKind() == Object2D::Kind::Curve) {
        const auto& line = static_cast<const CurveShape&>(object);
        if (line.Order() != 0 || line.Border() < 100 || line.BorderWidth() <= 0 || line.BorderWidth() > 2)
            return false;
        const double dx = line.X2() - line.X();
        const double dy = line.Y2() - line.Y();
        const double length = std::hypot(dx, dy);
        if (!(length >= 8) || !std::isfinite(length))
            return false;
        const double angle = std::atan2(dy, dx);
        const double half = line.BorderWidth() / 2 / length;
        sector.cx = line.X();
        sector.cy = line.Y();
        sector.outer = length;
        sector.from = angle - half;
        sector.to = angle + half;
        sector.color = line.BorderColor();
        sector.hairline = true;
        sector.width = line.BorderWidth();
        return true;
    }
    return false;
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
    }
}

// Walking the run backwards, each sector takes only the bins no later one took.
std::optional<QRectF> CSectorMerge::DrawRun(QPainter& painter, CPainterStyle& style)
{
    const double inner = mInner;
    const QTransform& device = painter.deviceTransform();
    const double deviceScale = std::sqrt(std::abs(device.determinant()));
    double outerMax = 0;
    for (const Sector& s : mRun)
        outerMax = std::max(outerMax, s.outer);
    if (inner >= outerMax)
        return std::nullopt;  // the whole run lies under the later disc
    const Sector& front = mRun.front();
    const QRectF painted(front.cx - outerMax, front.cy - outerMax, 2 * outerMax, 2 * outerMax);
    const double pixelsPerRadian = std::max(outerMax * deviceScale, 1.0);
    const int bins = int(std::clamp(std::ceil(kTwoPi * pixelsPerRadian * kBinsPerPixel), 64.0, double(1 << 22)));
    const double binAngle = kTwoPi / bins;

    mOwner.assign(size_t(bins), -1);
    mNextFree.resize(size_t(bins) + 1);
    for (int b = 0; b <= bins; ++b)
        mNextFree[size_t(b)] = b;

    auto binOf = [&](double angle) {
        int bin = int(std::fmod(std::floor(angle / binAngle), double(bins)));
        return bin < 0 ? bin + bins : bin;
    };
    // Thin lines painted over each other build up their antialiased ink
    // until it is solid; a merged line is painted once, so it is widened
    // by the number of lines stacked where it lies, up to one pixel.
    mStack.assign(size_t(bins), 0);
    for (const Sector& s : mRun)
        if (s.hairline)
            ++mStack[size_t(binOf((s.from + s.to) / 2))];
    const double pixel = 1 / deviceScale;
    for (Sector& s : mRun) {
        if (!s.hairline)
            continue;
        int stacked = 0;
        for (int bin = binOf(s.from), last = binOf(s.to);; bin = (bin + 1) % bins) {
            stacked += mStack[size_t(bin)];
            if (bin == last)
                break;
        }
        const double width = std::min(std::max(stacked, 1) * s.width, std::max(s.width, pixel));
        const double middle = (s.from + s.to) / 2;
        s.from = middle - width / 2 / s.outer;
        s.to = middle + width / 2 / s.outer;
    }

    for (int k = int(mRun.size()) - 1; k >= 0; --k) {
        const Sector& s = mRun[size_t(k)];
        if (s.to - s.from >= kTwoPi) {
            Claim(0, bins, k);
            continue;
        }
        double firstBin = std::round(s.from / binAngle);
        double lastBin = std::round(s.to / binAngle);
        if (lastBin <= firstBin) {
            firstBin = std::floor((s.from + s.to) / 2 / binAngle);
            lastBin = firstBin + 1;
        }
        const int length = int(lastBin - firstBin);
        int start = int(std::fmod(firstBin, double(bins)));
        if (start < 0)
            start += bins;
        const int stop = start + length;
        Claim(start, std::min(stop, bins), k);
        if (stop > bins)
            Claim(0, stop - bins, k);
    }

    auto sameLook = [&](int a, int b) {
        const int oa = mOwner[size_t(a)];
        const int ob = mOwner[size_t(b)];
        if (oa < 0 || ob < 0)
            return oa == ob;
        const Sector& sa = mRun[size_t(oa)];
        const Sector& sb = mRun[size_t(ob)];
        return sa.color == sb.color && std::lround(sa.outer * 4) == std::lround(sb.outer * 4);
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
        if (mOwner[0] >= 0)
            DrawRing(painter, mRun[size_t(mOwner[0])], inner);
        return painted;
    }
    // Each drawn sector reaches one pixel into the next one, which is drawn
    // after it, so neighbours blend into each other and not into the background.
    const double overlap = 1 / pixelsPerRadian;
    RgbColor brushColor = 0xFFFFFFFFu;
    for (int b = origin; b < origin + bins;) {
        const int runStart = b;
        const int owner = mOwner[size_t(b % bins)];
        ++b;
        while (b < origin + bins && sameLook(b % bins, runStart % bins))
            ++b;
        if (owner < 0)
            continue;
        const Sector& s = mRun[size_t(owner)];
        if (s.outer <= inner)
            continue;
        const bool followed = b < origin + bins && mOwner[size_t(b % bins)] >= 0;
        if (s.color != brushColor) {
            style.UseBrush(MShapeStyle::ToColor(s.color, 100));
            brushColor = s.color;
        }
        DrawSector(painter, s.cx, s.cy, inner, s.outer, runStart * binAngle, b * binAngle + (followed ? overlap : 0),
                   pixelsPerRadian);
    }
    return painted;
}

void CSectorMerge::DrawSector(QPainter& painter, double cx, double cy, double inner, double outer, double from,
                              double to, double pixelsPerRadian)
{
    const int steps = std::max(1, int(std::ceil((to - from) * pixelsPerRadian / kChord)));
    mPolygon.clear();
    const double step = (to - from) / steps;
    for (int k = 0; k <= steps; ++k) {
        const double a = from + k * step;
        mPolygon.append(QPointF(cx + outer * std::cos(a), cy + outer * std::sin(a)));
    }
    if (inner > 0) {
        for (int k = steps; k >= 0; --k) {
            const double a = from + k * step;
            mPolygon.append(QPointF(cx + inner * std::cos(a), cy + inner * std::sin(a)));
        }
    } else {
        mPolygon.append(QPointF(cx, cy));
    }
    painter.drawPolygon(mPolygon);
}

void CSectorMerge::DrawRing(QPainter& painter, const Sector& s, double inner)
{
    QPainterPath ring;
    ring.addEllipse(QPointF(s.cx, s.cy), s.outer, s.outer);
    if (inner > 0)
        ring.addEllipse(QPointF(s.cx, s.cy), inner, inner);
    painter.fillPath(ring, MShapeStyle::ToColor(s.color, 100));
}
