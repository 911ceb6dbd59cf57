#pragma once

#include "views/Object2D.h"

#include <QPolygonF>
#include <QRectF>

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
class CSectorMerge
{
public:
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

    // Paints the run FindRun found last as ring sectors. Returns the box (in
    // the scene's coordinates) it may have painted in; empty when the later
    // disc hides the whole run.
    std::optional<QRectF> DrawRun(QPainter& painter, CPainterStyle& style);

private:
    // A wedge or radial hairline seen as an interval of angles around a centre.
    struct Sector
    {
        double cx = 0;
        double cy = 0;
        double outer = 0;
        double from = 0;  // radians, clockwise from three o'clock, from <= to
        double to = 0;
        RgbColor color = 0;
        bool hairline = false;
        double width = 0;  // hairlines: the line's width
    };

    static bool AsSector(const Object2D& object, Sector& sector);
    int FindFree(int bin);
    void Claim(int from, int to, int owner);
    void DrawSector(QPainter& painter, double cx, double cy, double inner, double outer, double from, double to,
                    double pixelsPerRadian);
    static void DrawRing(QPainter& painter, const Sector& s, double inner);

    // The run found last and the radius within which a later disc hides it.
    std::vector<Sector> mRun;
    double mInner = 0;
    bool mRunMerges = false;
    // Per angular bin: the run's sector that shows there (-1: none), the next
    // bin no sector has taken yet, and the hairlines stacked there.
    std::vector<int> mOwner;
    std::vector<int> mNextFree;
    std::vector<int> mStack;
    QPolygonF mPolygon;
};
