#pragma once

#include "app/CTilePrefetcher.h"
#include "views/CViewConfig.h"

#include <QImage>
#include <QRect>
#include <QSizeF>

#include <atomic>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class QPainter;

// The pixels of a map zoomed in or out (or shown on a screen of another
// pixel ratio), as square tiles of the zoomed map kept within a memory
// budget, the least recently shown given up first. The tiles are of one
// scale at a time: a new zoom starts afresh. Tiles missing from a part shown
// are drawn together in one pass from the map's vector picture, so that the
// map's shapes are walked once per change of zoom or scroll, not once per
// tile; Jobs has the parts around drawn ahead on other threads.
class CZoomedMapTiles
{
public:
    static constexpr int kTileSide = 256;
    static constexpr qint64 kBudget = qint64(128) << 20;
    // Fewest rows of a band drawn on a thread of its own.
    static constexpr int kLeastBand = 64;

    // Starts afresh: the map of mapSize units drawn by the drawer at `scale`
    // device pixels per map unit.
    void Reset(CViewConfig::PartDrawer drawer, double scale, const QSizeF& mapSize);
    void Clear();
    bool Active() const { return bool(mDrawer); }
    double Scale() const { return mScale; }
    // The whole zoomed map in device pixels.
    QSize DeviceSize() const { return mDeviceSize; }

    // Paints the zoomed map's device pixels `shown` with their top left on
    // the painter's origin (the painter in device pixels). What no tile holds
    // is drawn, on the helpers' threads too where given, unless
    // mayLeaveMissing: then it is left unpainted and false returned.
    bool Draw(QPainter& painter, const QRect& shown, CTilePrefetcher* helpers = nullptr, bool mayLeaveMissing = false);
    // Jobs that draw the tiles of each area not held yet, an area a job;
    // their pixels are kept only while the tiles are of the same scale.
    std::vector<CTilePrefetcher::Job> Jobs(const std::vector<QRect>& areas);
    // A job that draws what Draw would draw of `shown` now (in bands on the
    // helpers too) and hands it over as Draw's own; none when nothing is
    // missing there.
    std::optional<CTilePrefetcher::Job> PatchJob(const QRect& shown, CTilePrefetcher* helpers);

    // Whether every tile of the device rectangle (within the map) is held.
    bool Covers(const QRect& area) const;
    int TileCount() const { return int(mTiles.size()); }
    qint64 Bytes() const { return mBytes; }
    // The map drawn at the scale into a bitmap of the device rectangle; what
    // every tile is cut from. Drawn in bands on the helpers' threads too
    // where given; null when out of memory. Once `cancelled` is set, the
    // drawing stops early and what it gives is not to be shown.
    static QImage Render(const CViewConfig::PartDrawer& drawer, double scale, const QRect& area,
                         CTilePrefetcher* helpers = nullptr, const std::atomic<bool>* cancelled = nullptr);

private:
    struct Tile
    {
        QImage image;
        quint64 lastUse = 0;
    };

    static void DrawPart(const CViewConfig::PartDrawer& drawer, double scale, const QRect& area, QImage& pixels,
                         const std::atomic<bool>* cancelled);
    static quint64 Key(int column, int row) { return (quint64(quint32(row)) << 32) | quint32(column); }
    // The tiles meeting a device rectangle, within the map.
    bool TileRange(const QRect& area, int& firstColumn, int& lastColumn, int& firstRow, int& lastRow) const;
    // The device rectangle of the tiles of the range not held (nor claimed).
    QRect MissingArea(int firstColumn, int lastColumn, int firstRow, int lastRow,
                      const std::unordered_set<quint64>* claimed = nullptr) const;
    // Whether the last patch has the missing part (none missing: it has).
    bool PatchHolds(const QRect& missing) const { return missing.isEmpty() || mPatchArea.contains(missing); }
    // What of `shown` (within the map) lies on tiles not held.
    QRect MissingPart(const QRect& shown) const;
    // Keeps the tiles of a drawn rectangle that are not held yet.
    void Keep(const QImage& pixels, const QRect& area);
    void MakeRoom(qint64 bytes);

    CViewConfig::PartDrawer mDrawer;
    double mScale = 1;
    QSize mDeviceSize;
    // Tells the jobs of an earlier start from those of this one, and calls
    // off those still drawing.
    quint64 mEpoch = 0;
    std::shared_ptr<std::atomic<bool>> mCancelled = std::make_shared<std::atomic<bool>>(false);
    quint64 mDrawCount = 0;
    std::unordered_map<quint64, Tile> mTiles;
    // The last part drawn for want of tiles, until they are drawn ahead.
    QImage mPatch;
    QRect mPatchArea;
    qint64 mBytes = 0;
};
