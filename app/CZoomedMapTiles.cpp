/*
 * Caches a zoomed map as square tiles in device pixels, kTileSide on a side, keyed by column and
 * row and kept within kBudget bytes. Tiles that have gone unused longest are dropped first, and
 * tiles used in the current draw are never dropped. Draw paints the tiles it holds and renders
 * what is missing now as one patch, or leaves it for later. PatchJob and Jobs package the same
 * rendering for CTilePrefetcher, and their delivered pixels are cut into tiles by Keep. Reset and
 * Clear raise the epoch and replace the cancel flag, so work begun for an earlier drawing is
 * stopped and its results ignored.
 */
#include "app/CZoomedMapTiles.h"

#include "views/StRenderCancel.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

void CZoomedMapTiles::Reset(CViewConfig::PartDrawer drawer, double scale, const QSizeF& mapSize)
{
    Clear();
    mDrawer = std::move(drawer);
    // A scale of zero or below is taken as 1.
    mScale = scale > 0 ? scale : 1;
    // The device size is capped near 2e9 so that it fits in an int. For example, a 1000 by 500 map
    // at scale 2.5 becomes 2500 by 1250 pixels.
    mDeviceSize = QSize(int(std::min(std::ceil(mapSize.width() * mScale), 2.0e9)),
                        int(std::min(std::ceil(mapSize.height() * mScale), 2.0e9)));
}

void CZoomedMapTiles::Clear()
{
    mDrawer = nullptr;
    mPatch = QImage();
    mPatchArea = QRect();
    mTiles.clear();
    mBytes = 0;
    ++mEpoch;
    // Raises the flag that renders already under way were given, then makes a new one for later
    // jobs, so a stop meant for old work does not reach new work.
    mCancelled->store(true);
    mCancelled = std::make_shared<std::atomic<bool>>(false);
}

QImage CZoomedMapTiles::Render(const CViewConfig::PartDrawer& drawer, double scale, const QRect& area,
                               CTilePrefetcher* helpers, const std::atomic<bool>* cancelled)
{
    QImage pixels(area.size(), QImage::Format_RGB32);
    // An empty area, or a failed allocation, gives a null image, which is returned as it is.
    if (pixels.isNull())
        return pixels;
    pixels.fill(Qt::white);
    if (!drawer)
        return pixels;
    // Splitting needs helpers and at least kLeastBand rows per band, and small areas, under one
    // tile's worth of pixels, are drawn in one go.
    const int parts = helpers ? std::min(CTilePrefetcher::PartsTogether(), area.height() / kLeastBand) : 1;
    if (parts < 2 || qint64(area.width()) * area.height() < qint64(kTileSide) * kTileSide) {
        DrawPart(drawer, scale, area, pixels, cancelled);
        return pixels;
    }
    // Bands of rows, each drawn on a thread straight into its own rows of
    // the picture; rows drawn whole are the same whichever band draws them.
    uchar* const bits = pixels.bits();
    const qsizetype stride = pixels.bytesPerLine();
    std::vector<std::function<void()>> work;
    for (int i = 0; i < parts; ++i) {
        // Band edges come from integer division, so the bands cover every row with no gap or
        // overlap. For example, 1000 rows in 3 parts give rows 0–333, 333–666 and 666–1000.
        const int top = int(qint64(area.height()) * i / parts);
        const int bottom = int(qint64(area.height()) * (i + 1) / parts);
        const QRect band(area.left(), area.top() + top, area.width(), bottom - top);
        // Each band wraps its own rows of `pixels` without copying, so drawing writes straight
        // into the result. The drawer is captured by reference, which holds because RunTogether
        // returns only after every band has been drawn.
        work.push_back([&drawer, scale, band, rows = bits + top * stride, stride, cancelled] {
            QImage bandPixels(rows, band.width(), band.height(), stride, QImage::Format_RGB32);
            DrawPart(drawer, scale, band, bandPixels, cancelled);
        });
    }
    helpers->RunTogether(std::move(work));
    return pixels;
}

void CZoomedMapTiles::DrawPart(const CViewConfig::PartDrawer& drawer, double scale, const QRect& area, QImage& pixels,
                               const std::atomic<bool>* cancelled)
{
    const StRenderCancel cancel(cancelled);
    QPainter painter(&pixels);
    // The shift puts the area's top-left at the image's origin, and the drawer is given the area
    // in map units. For example, area (200,100,50,50) at scale 2 asks for (100,50,25,25).
    painter.translate(-area.left(), -area.top());
    painter.scale(scale, scale);
    drawer(painter, QRectF(area.left() / scale, area.top() / scale, area.width() / scale, area.height() / scale));
}

bool CZoomedMapTiles::TileRange(const QRect& area, int& firstColumn, int& lastColumn, int& firstRow,
                                int& lastRow) const
{
    // The area is first clipped to the map. right() and bottom() are inclusive, so an area from x
    // 0 to exactly kTileSide pixels wide ends in column 0, and one pixel more reaches column 1.
    const QRect within = area & QRect(QPoint(0, 0), mDeviceSize);
    if (within.isEmpty())
        return false;
    firstColumn = within.left() / kTileSide;
    lastColumn = within.right() / kTileSide;
    firstRow = within.top() / kTileSide;
    lastRow = within.bottom() / kTileSide;
    return true;
}

QRect CZoomedMapTiles::MissingArea(int firstColumn, int lastColumn, int firstRow, int lastRow,
                                   const std::unordered_set<quint64>* claimed) const
{
    // `|=` makes the bounding rectangle, so tiles missing in columns 0 and 2 give a rectangle that
    // also spans a tile already held in column 1.
    QRect missing;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const quint64 key = Key(column, row);
            if (!mTiles.count(key) && !(claimed && claimed->count(key)))
                missing |= QRect(column * kTileSide, row * kTileSide, kTileSide, kTileSide);
        }
    }
    return missing;
}

bool CZoomedMapTiles::Covers(const QRect& area) const
{
    int firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0;
    // An area entirely off the map counts as covered.
    if (!TileRange(area, firstColumn, lastColumn, firstRow, lastRow))
        return true;
    return MissingArea(firstColumn, lastColumn, firstRow, lastRow).isEmpty();
}

bool CZoomedMapTiles::Draw(QPainter& painter, const QRect& shown, CTilePrefetcher* helpers, bool mayLeaveMissing)
{
    int firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0;
    if (!mDrawer || !TileRange(shown, firstColumn, lastColumn, firstRow, lastRow))
        return true;
    // The draw counter marks tiles used in this draw; MakeRoom drops only tiles last used before
    // it.
    ++mDrawCount;
    // Tiles of this draw are never given up for it.
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const auto found = mTiles.find(Key(column, row));
            if (found != mTiles.end())
                found->second.lastUse = mDrawCount;
        }
    }
    // Only what is shown of the tiles not held is drawn now, which after a
    // zoom is a third of their area; the tiles are drawn ahead after.
    const QRect missing = MissingPart(shown);
    // `leave` is true only when the caller permits it and the patch does not already hold the
    // missing part. Otherwise the part is rendered now, on helpers when given, and becomes the new
    // patch.
    const bool leave = !PatchHolds(missing) && mayLeaveMissing;
    if (!PatchHolds(missing) && !leave) {
        mPatch = Render(mDrawer, mScale, missing, helpers);
        mPatchArea = mPatch.isNull() ? QRect() : missing;
        // The fresh patch is also cut into whatever whole tiles it contains.
        Keep(mPatch, mPatchArea);
    }
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const auto found = mTiles.find(Key(column, row));
            if (found != mTiles.end())
                painter.drawImage(QPoint(column * kTileSide, row * kTileSide) - shown.topLeft(), found->second.image);
        }
    }
    // The patch is drawn over the tiles, using only the part of it that covers what is missing.
    if (!missing.isEmpty() && PatchHolds(missing))
        painter.drawImage(missing.topLeft() - shown.topLeft(), mPatch, missing.translated(-mPatchArea.topLeft()));
    // false means part of the shown area was left undrawn.
    return !leave;
}

void CZoomedMapTiles::Keep(const QImage& pixels, const QRect& area)
{
    if (pixels.isNull())
        return;
    int firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0;
    if (!TileRange(area, firstColumn, lastColumn, firstRow, lastRow))
        return;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            // Tiles run from the first to the last one the area touches, so edge tiles only partly
            // inside the area are skipped. Tiles already held are skipped too.
            const QRect tile(column * kTileSide, row * kTileSide, kTileSide, kTileSide);
            // Only whole tiles: a tile cut short would show a seam.
            if (!area.contains(tile) || mTiles.count(Key(column, row)))
                continue;
            // Each tile is counted at 4 bytes a pixel (RGB32). If MakeRoom cannot free enough,
            // Keep stops and the remaining tiles are not stored.
            const qint64 bytes = qint64(kTileSide) * kTileSide * 4;
            MakeRoom(bytes);
            if (mBytes + bytes > kBudget)
                return;
            Tile& kept = mTiles[Key(column, row)];
            kept.image = pixels.copy(tile.translated(-area.topLeft()));
            kept.lastUse = mDrawCount;
            mBytes += kept.image.sizeInBytes();
        }
    }
}

// Each pass removes the tile with the oldest draw count by scanning every tile. It stops early
// once only tiles of the current draw are left.
void CZoomedMapTiles::MakeRoom(qint64 bytes)
{
    while (mBytes + bytes > kBudget) {
        auto oldest = mTiles.end();
        for (auto it = mTiles.begin(); it != mTiles.end(); ++it) {
            if (it->second.lastUse < mDrawCount && (oldest == mTiles.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        }
        if (oldest == mTiles.end())
            return;
        mBytes -= oldest->second.image.sizeInBytes();
        mTiles.erase(oldest);
    }
}

QRect CZoomedMapTiles::MissingPart(const QRect& shown) const
{
    int firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0;
    if (!TileRange(shown, firstColumn, lastColumn, firstRow, lastRow))
        return QRect();
    // The bounding rectangle of the missing tiles, clipped to the shown area and the map, so that
    // only visible pixels are rendered.
    return MissingArea(firstColumn, lastColumn, firstRow, lastRow) & shown & QRect(QPoint(0, 0), mDeviceSize);
}

std::optional<CTilePrefetcher::Job> CZoomedMapTiles::PatchJob(const QRect& shown, CTilePrefetcher* helpers)
{
    const QRect missing = MissingPart(shown);
    if (!mDrawer || PatchHolds(missing))
        return std::nullopt;
    auto pixels = std::make_shared<QImage>();
    CTilePrefetcher::Job job;
    // Not a tile's key: a patch is wanted besides the tiles of its place.
    job.key = ~quint64(0);
    job.render = [pixels, drawer = mDrawer, scale = mScale, missing, helpers, cancelled = mCancelled] {
        *pixels = Render(drawer, scale, missing, helpers, cancelled.get());
    };
    job.deliver = [this, pixels, missing, epoch = mEpoch] {
        // An epoch changed by Clear or Reset, or a failed render, leaves the current patch alone.
        if (epoch != mEpoch || pixels->isNull())
            return;
        mPatch = *pixels;
        mPatchArea = missing;
        Keep(mPatch, mPatchArea);
    };
    return job;
}

std::vector<CTilePrefetcher::Job> CZoomedMapTiles::Jobs(const std::vector<QRect>& areas)
{
    std::vector<CTilePrefetcher::Job> jobs;
    if (!mDrawer)
        return jobs;
    // Neighbouring areas share rows or columns of tiles: each is drawn by
    // the first job that reaches it.
    std::unordered_set<quint64> claimed;
    for (const QRect& area : areas) {
        int firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0;
        if (!TileRange(area, firstColumn, lastColumn, firstRow, lastRow))
            continue;
        const QRect missing = MissingArea(firstColumn, lastColumn, firstRow, lastRow, &claimed);
        if (missing.isEmpty())
            continue;
        for (int row = missing.top() / kTileSide; row <= missing.bottom() / kTileSide; ++row) {
            for (int column = missing.left() / kTileSide; column <= missing.right() / kTileSide; ++column)
                claimed.insert(Key(column, row));
        }
        // Shared by the worker that draws and the window that keeps.
        auto pixels = std::make_shared<QImage>();
        CTilePrefetcher::Job job;
        // The key is the top-left tile of the job's rectangle, which is enough for CTilePrefetcher
        // to avoid drawing it again while the job is under way.
        job.key = Key(missing.left() / kTileSide, missing.top() / kTileSide);
        job.render = [pixels, drawer = mDrawer, scale = mScale, missing, cancelled = mCancelled] {
            *pixels = Render(drawer, scale, missing, nullptr, cancelled.get());
        };
        job.deliver = [this, pixels, missing, epoch = mEpoch] {
            if (epoch == mEpoch)
                Keep(*pixels, missing);
        };
        jobs.push_back(std::move(job));
    }
    return jobs;
}
