#pragma once

#include "views/Object2D.h"

#include <QPolygonF>
#include <QRectF>

#include <cmath>
#include <memory>

#include <optional>
#include <vector>

class CPainterStyle;
class QPainter;

// Dense rings drawn as a few ring sectors. A circular map draws a ring as
// thousands of consecutive opaque wedges and radial hairlines around one
// centre, and then an opaque disc that hides their inner part. Such a run is
// resolved angle by angle, a quarter of a device pixel of arc at a time, the
// later shape winning as it does when all are painted in order; the run is
// then painted as one sector per stretch of one look, without the part the
// later disc covers. Neighbouring sectors overlap by a pixel so that they
// blend into each other as the shapes did; thin lines stacked on one spot are
// widened as their stacked antialiasing would darken them. What reaches the
// eye is the same picture, with far fewer shapes for the painter.
//
// A zoomed map shows a small part of a ring: only the sectors that reach the
// visible area are painted, each exactly as drawing the whole ring paints it,
// so parts drawn apart join into the same picture. A million hairlines are
// turned into angles by MFastAngle; where its result could round to another
// bin than std::atan2's, std::atan2 decides.
class CSectorMerge
{
public:
    CSectorMerge();
    ~CSectorMerge();
    CSectorMerge(const CSectorMerge&) = delete;
    CSectorMerge& operator=(const CSectorMerge&) = delete;

    // An opaque disc among the items being drawn, which hides what was drawn
    // before it.
    struct Disc
    {
        int index;
        double cx;
        double cy;
        double radius;
    };

    // The discs of one list of items, for FindRun.
    struct Discs
    {
        std::vector<Disc> discs;
        // largest[k]: the index of the largest disc among discs[k..].
        std::vector<int> largest;
    };
    static Discs DiscsOf(const std::vector<Object2DRef>& items);

    // Finds the run of wedges and hairlines around one centre that starts at
    // items[begin]; returns its end, `begin` when that item is neither.
    // RunMerges tells whether it is to be drawn by DrawRun.
    int FindRun(const std::vector<Object2DRef>& items, int begin, const Discs& discs);
    bool RunMerges() const { return mRunMerges; }

    // Paints the run FindRun found last as ring sectors, leaving out those
    // that cannot reach `visible` (a box in the items' coordinates; none:
    // paint them all). Returns the box (in the items' coordinates) the whole
    // run may paint in; empty when the later disc hides the whole run.
    std::optional<QRectF> DrawRun(QPainter& painter, CPainterStyle& style, const std::optional<QRectF>& visible);

private:
    // A wedge or radial hairline seen as an interval of angles around the
    // run's centre. A hairline's angle and length are first found nearly
    // (MFastAngle, a square root), and made exact where a decision needs it.
    struct Sector
    {
        double outer = 0;
        double from = 0;  // radians, clockwise from three o'clock, from <= to
        double to = 0;
        RgbColor color = 0;
        bool hairline = false;
        bool exactOuter = true;  // outer is std::hypot's
        bool exactAngle = true;  // from and to come from std::atan2 and std::hypot
        // Hairlines: the line from the centre, and its width.
        double dx = 0;
        double dy = 0;
        double width = 0;
        // The bins it claims: claimLength from claimStart on, round the circle.
        int claimStart = 0;
        int claimLength = 0;
        // The radius in quarters, which tells looks apart.
        long quarters = 0;
    };

    // The angular grid of one DrawRun.
    struct Grid
    {
        int bins = 0;
        double binAngle = 0;
        double perBin = 0;  // 1 / binAngle
        // How far a near angle may lie from the exact one, in bins.
        double angleDoubt = 0;
        double pixel = 0;  // one device pixel in the items' units

        // How far a quotient `q` of a near angle by the bin angle may lie
        // from the exact one: the angle's doubt and a few roundings.
        double Doubt(double q) const { return angleDoubt + 1e-12 * std::abs(q); }
    };

    // The bins whose sectors may show: `count` from `first` on, round the circle.
    struct Shown
    {
        int first = 0;
        int count = 0;
    };

    static bool AsSector(const Object2D& object, Sector& sector, double& cx, double& cy);
    // The run's longest radius, every radius made exact first.
    double ExactLongest();
    static void MakeOuterExact(Sector& s);
    static void MakeExact(Sector& s);
    static void Approximate(Sector& s);
    // Whether `s` lies within one of `outer` in length.
    static bool SameRing(Sector& s, double outer);

    // Resolves the run on `grid`: which sector shows in each bin (mOwner).
    void Resolve(const Grid& grid);
    // Widens a hairline by the lines stacked under it and finds the bins it
    // claims; false, deciding nothing, where its near angle leaves a rounding
    // in doubt.
    bool PlaceHairline(Sector& s, const Grid& grid);
    static void PlaceSector(Sector& s, double from, double to, const Grid& grid);
    int BinOfHairlineMiddle(Sector& s, const Grid& grid);
    Shown ShownBins(const QRectF& visible, double outerMax, double overlap, const Grid& grid) const;

    int FindFree(int bin);
    void Claim(int from, int to, int owner);
    void DrawSector(QPainter& painter, double inner, double outer, double from, double to, double pixelsPerRadian);
    void DrawRing(QPainter& painter, const Sector& s, double inner) const;

    // What a run is resolved in. A dense ring needs megabytes, which would
    // be fresh pages for every picture: a thread keeps one set from drawing
    // to drawing, lent to one merge at a time.
    struct Buffers
    {
        std::vector<Sector> run;
        std::vector<int> owner;
        std::vector<int> nextFree;
        std::vector<int> stack;
        std::vector<int> stackBefore;
        QPolygonF polygon;
    };
    static Buffers* Borrow(std::unique_ptr<Buffers>& own);
    void GiveBack();

    std::unique_ptr<Buffers> mOwnBuffers;  // when the thread's are lent out
    Buffers* const mBuffers;
    // The run found last, its centre, and the radius within which a later
    // disc hides it.
    std::vector<Sector>& mRun;
    double mCx = 0;
    double mCy = 0;
    double mInner = 0;
    bool mRunMerges = false;
    double mThinnest = 0;  // the thinnest hairline's width
    double mLongest = 0;  // the longest radius, nearly
    // Per angular bin: the run's sector that shows there (-1: none), the next
    // bin no sector has taken yet, and the hairlines stacked there; and the
    // hairlines stacked in the bins before each.
    std::vector<int>& mOwner;
    std::vector<int>& mNextFree;
    std::vector<int>& mStack;
    std::vector<int>& mStackBefore;
    int mClaimed = 0;  // bins taken so far
    QPolygonF& mPolygon;
};
