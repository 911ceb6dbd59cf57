#pragma once

#include "app/CTilePrefetcher.h"

#include <QImage>
#include <QRect>

class CStripedVectorImage;
class CViewConfig;
class QPainter;

// Draws parts of a view's map for its window, fast on maps of any size.
//
// A map not much larger than a window (a circular map, say) is drawn whole
// once into a bitmap at the screen's pixel ratio; every part of it is then a
// copy. A tall map (a linear map) is drawn part by part from its vector
// image, whose stripes keep rendered tiles: a part drawn before costs a copy,
// and PrefetchAround has the parts next to the visible one drawn ahead on a
// thread of their own, so that scrolling by a line or a page lands on tiles
// that are ready.
class CMapPixels
{
public:
    // Largest map kept as one bitmap, in device pixels: drawing it whole
    // must cost little more than drawing a window of it.
    static constexpr qint64 kWholeMapPixels = 4000000;
    // How many window heights below (and above) are drawn in advance.
    static constexpr int kPrefetchWindows = 3;

    // The view whose map is drawn (its image built); null for none. Drops
    // everything drawn for the one before.
    void SetView(CViewConfig* view, qreal devicePixelRatio);
    // Draws the map part with its top left at (left, top) of the map onto
    // the painter's origin.
    void Draw(QPainter& painter, int left, int top, const QSize& visible);
    // Has the parts next to the visible one drawn ahead of time.
    void PrefetchAround(int top, const QSize& visible);
    bool HasWholeMap() const { return !mWhole.isNull(); }
    qreal Ratio() const { return mRatio; }
    // Parts still being drawn ahead.
    int PrefetchOutstanding() const { return mPrefetcher.Outstanding(); }
    // The tiled picture of a tall map at ratio 1, or null.
    const CStripedVectorImage* TiledImage() const;
    CTilePrefetcher& Prefetcher() { return mPrefetcher; }

private:
    CViewConfig* mView = nullptr;
    qreal mRatio = 1;
    QImage mWhole;
    CTilePrefetcher mPrefetcher;
};
