#pragma once

#include "app/CTilePrefetcher.h"
#include "app/CZoomedMapTiles.h"

#include <QImage>
#include <QRect>

class CStripedVectorImage;
class CViewConfig;
class QPainter;

// Draws parts of a view's map for its window, fast on maps of any size and
// at any zoom.
//
// A map not much larger than a window (a circular map, say) at its own size
// is drawn whole once into a bitmap at the screen's pixel ratio;
// every part of it is then a copy. A tall map (a linear map) at its own size
// is drawn part by part from its vector image, whose stripes keep rendered
// tiles. Any other zoom, or a screen of another pixel ratio, is served by
// square tiles of the zoomed map (CZoomedMapTiles). In either tiled case
// PrefetchAround has the parts next to the visible one drawn ahead on
// threads of their own, so that scrolling by a line or a page lands on tiles
// that are ready. Where drawing a window of the zoomed map now would keep
// the user waiting (CostlyToDrawNow), the window may leave it to those
// threads and show something else meanwhile.
class CMapPixels
{
public:
    // Largest map kept as one bitmap, in device pixels: drawing it whole
    // must cost little more than drawing a window of it.
    static constexpr qint64 kWholeMapPixels = 4000000;
    // How many window heights below (and above) are drawn in advance.
    static constexpr int kPrefetchWindows = 3;
    // Markers a window may show and still be drawn while the user waits:
    // some 50 ms of drawing a dense map.
    static constexpr qint64 kMarkersDrawnAtOnce = 8000;

    // The view whose map is drawn (its image built) at the zoom; null for
    // none. Drops everything drawn for the one before.
    void SetView(CViewConfig* view, qreal devicePixelRatio, double zoom = 1);
    // Draws the part of the zoomed map with its top left at (left, top)
    // onto the painter's origin. With mayLeaveMissing, zoomed tiles not
    // drawn yet are left for the threads drawing ahead (see PrefetchAround)
    // and their pixels untouched; false when some were left.
    bool Draw(QPainter& painter, int left, int top, const QSize& visible, bool mayLeaveMissing = false);
    // Has the parts next to the visible one drawn ahead of time; the
    // visible one's own tiles first when shownFirst, else last.
    void PrefetchAround(int left, int top, const QSize& visible, bool shownFirst = false);
    // Whether a window of the zoomed map shows so many markers that drawing
    // it now would keep the user waiting: their share of the map's area
    // times their number.
    bool CostlyToDrawNow(const QSize& visible) const;
    void SetMarkersDrawnAtOnce(qint64 markers) { mMarkersDrawnAtOnce = markers; }
    // Waits until nothing is drawn ahead any more: the map's shapes may then
    // change (for an export, say).
    void StopPrefetching();
    qreal Ratio() const { return mRatio; }
    // Parts still being drawn ahead.
    int PrefetchOutstanding() const { return mPrefetcher.Outstanding(); }
    // The tiled picture of a tall map at its own size and ratio 1, or null.
    const CStripedVectorImage* TiledImage() const;
    const CZoomedMapTiles& ZoomedTiles() const { return mZoomed; }
    CTilePrefetcher& Prefetcher() { return mPrefetcher; }

private:
    // The device pixels of the zoomed map a part of the window shows.
    QRect DeviceArea(int left, int top, const QSize& visible) const;

    CViewConfig* mView = nullptr;
    qreal mRatio = 1;
    double mZoom = 1;
    qint64 mMarkersDrawnAtOnce = kMarkersDrawnAtOnce;
    QImage mWhole;
    // Declared before the prefetcher: its jobs hand pixels to the tiles.
    CZoomedMapTiles mZoomed;
    CTilePrefetcher mPrefetcher;
};
