/*
 * Holds a vector picture as stripes, each a group of shapes with a top and height, and paints only
 * the stripes meeting a band of rows. NewImage appends a stripe and makes it current for Append;
 * the index accessors take a negative index as the current stripe. On a raster painter that passes
 * TilesFit, each stripe paints from a cached ARGB tile holding one run of rendered rows, checked
 * against the group's stamp and kept within a byte budget. TileJobs, RenderJob and AdoptJob split
 * that rendering so rows rendered from job data are copied into tiles later.
 */
#include "linear/CStripedVectorImage.h"

#include "views/CSceneRenderer.h"
#include "views/MRasterDevice.h"
#include "views/StRenderCancel.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>
#include <tuple>
#include <utility>

namespace {

// Pixels kept around a stripe's painted area: antialiasing reaches two.
constexpr int kTileMargin = 3;
// QImage and the raster engine keep sides below this.
constexpr double kLargestTileSide = 32767;

}

// DrawBand, DrawShapes and TileJobs stop at the first stripe whose top lies below their band, so
// later stripes are reached only if tops rise with index.
Group2DRef CStripedVectorImage::NewImage(int top, int height)
{
    auto group = std::make_shared<Group2D>();
    mGroup.push_back(group);
    mTop.push_back(top);
    mHeight.push_back(height);
    mLastIndex = Count() - 1;
    mLastGroup = group;
    return group;
}

// A negative index stands for the current stripe, the one last made by NewImage or chosen by
// SetCurrent.
size_t CStripedVectorImage::Resolve(int index) const
{
    const int resolved = index < 0 ? mLastIndex : index;
    Q_ASSERT(resolved >= 0 && resolved < Count());
    return size_t(resolved);
}

Group2DRef CStripedVectorImage::NthImage(int index) const
{
    // The caller may change the group.
    const size_t i = Resolve(index);
    // Because the group may change through the returned reference, its tile is dropped; the next
    // draw measures and renders it again.
    DropTile(i);
    return mGroup[i];
}

void CStripedVectorImage::Append(Object2DRef shape)
{
    // Before NewImage has made any stripe, the shape is discarded.
    if (!mLastGroup)
        return;
    // The current stripe's tile would no longer match its shapes.
    DropTile(size_t(mLastIndex));
    mLastGroup->Append(std::move(shape));
}

void CStripedVectorImage::Draw(QPainter& g, int x, int y, int height) const
{
    // The band is picture rows y to y + height, widened to 64 bits so the sum cannot overflow int.
    DrawBand(g, x, y, y, qint64(y) + height);
}

void CStripedVectorImage::DrawBand(QPainter& g, int x, int y, qint64 bandTop, qint64 bandBottom) const
{
    // Tiles need a positive budget and a painter whose pixels they can reproduce exactly;
    // otherwise every stripe's shapes are drawn directly.
    const bool useTiles = mTileBudget > 0 && TilesFit(g);
    // The picture rows landing on the device (or its clip).
    qint64 rowsTop = 0;
    qint64 rowsBottom = 0;
    if (useTiles) {
        QRect shown = MRasterDevice::DeviceArea(g).value_or(QRectF()).toAlignedRect();
        if (g.hasClipping())
            shown &= g.deviceTransform().mapRect(g.clipBoundingRect()).toAlignedRect();
        // Stripes are drawn shifted by -y and the painter adds dy, so device row d shows picture
        // row d + y - dy. With y 1000, dy 50 and device rows 0 to 599, picture rows 950 to 1549
        // are needed.
        const qint64 shift = qint64(y) - qint64(g.deviceTransform().dy());
        rowsTop = shown.top() + shift;
        // QRect's bottom is inclusive, hence the + 1 for an exclusive end.
        rowsBottom = shown.bottom() + 1 + shift;
    }
    // Marks this pass: tiles used in it have lastUse equal to mDrawCount, which MakeRoom never
    // evicts.
    ++mDrawCount;
    for (size_t i = 0; i < mGroup.size(); ++i) {
        if (mTop[i] > bandBottom)
            break;
        if (qint64(mTop[i]) + mHeight[i] < bandTop)
            continue;
        if (!useTiles) {
            CSceneRenderer::DrawObject(g, *mGroup[i], -x, -y);
            continue;
        }
        // No tile means no painted area, too large for the budget or a side limit, no room, or a
        // failed render; the shapes are drawn instead.
        const Tile* tile = TileOf(i, rowsTop, rowsBottom);
        if (tile == nullptr) {
            CSceneRenderer::DrawObject(g, *mGroup[i], -x, -y);
            continue;
        }
        // Only the rendered run is copied. TileOf extended it to cover every row the device shows,
        // so rows outside it would not be visible anyway.
        if (tile->validTop < tile->validBottom) {
            const QRectF rows(0, tile->validTop, tile->image.width(), tile->validBottom - tile->validTop);
            // The tile's origin is in picture coordinates; subtracting x and y places it as
            // DrawObject with -x, -y would.
            g.drawImage(QPointF(double(tile->origin.x()) - x, double(tile->origin.y()) + tile->validTop - y),
                        tile->image, rows);
        }
    }
}

// Draws every stripe meeting the band from its shapes, with no offset or tiles, and stops early
// when StRenderCancel reports a request.
void CStripedVectorImage::DrawShapes(QPainter& g, double top, double bottom) const
{
    for (size_t i = 0; i < mGroup.size(); ++i) {
        if (mTop[i] > bottom || StRenderCancel::Requested())
            break;
        if (double(mTop[i]) + mHeight[i] >= top)
            CSceneRenderer::DrawObject(g, *mGroup[i]);
    }
}

// Renders tile rows top to bottom into a separate image and copies them in; an empty range
// succeeds, and only a failed image allocation returns false.
bool CStripedVectorImage::RenderRows(const Group2D& group, Tile& tile, int top, int bottom)
{
    if (top >= bottom)
        return true;
    const QImage rows = RenderBand(group, tile.origin, tile.image.width(), top, bottom);
    if (rows.isNull())
        return false;
    // Both images share format and width, so one scanline's bytes copy whole.
    for (int row = 0; row < rows.height(); ++row)
        std::memcpy(tile.image.scanLine(top + row), rows.constScanLine(row), size_t(rows.bytesPerLine()));
    return true;
}

bool CStripedVectorImage::TilesFit(const QPainter& g)
{
    // Source-over painting is associative: shapes painted on a transparent
    // tile and the tile painted on the device give the pixels painting the
    // shapes on the device gives, as long as the tile's pixels are the
    // device's pixels and each shape would be painted whole and unfaded.
    const QPaintDevice* device = g.device();
    // Only the raster engine on an image, pixmap or widget is accepted, with device pixel ratio 1,
    // full opacity and source-over.
    if (device == nullptr || !g.isActive() || g.paintEngine() == nullptr
        || g.paintEngine()->type() != QPaintEngine::Raster)
        return false;
    const int type = device->devType();
    if (type != QInternal::Image && type != QInternal::Pixmap && type != QInternal::Widget)
        return false;
    if (device->devicePixelRatio() != 1 || g.opacity() != 1
        || g.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const QTransform& toDevice = g.deviceTransform();
    // Translation only, by whole pixels, so each tile pixel lands on exactly one device pixel.
    if (toDevice.type() > QTransform::TxTranslate || toDevice.dx() != std::round(toDevice.dx())
        || toDevice.dy() != std::round(toDevice.dy()))
        return false;
    // A clip through part of a pixel would cover each shape partly: not the same.
    if (g.hasClipping()) {
        const QRectF clip = toDevice.mapRect(g.clipBoundingRect());
        if (clip != QRectF(clip.toAlignedRect()))
            return false;
    }
    // Keeps dy far enough from the int limits for the row-shift arithmetic in DrawBand.
    return std::abs(toDevice.dy()) < INT_MAX / 2;
}

// Returns the stripe's tile record, dropping one whose stamp no longer matches the group.
// operator[] creates an empty record, with a null stamp group, for a stripe not met before.
CStripedVectorImage::Tile& CStripedVectorImage::RecordOf(size_t index) const
{
    const auto found = mTiles.find(index);
    if (found != mTiles.end() && found->second.stamp != GroupStamp::Of(*mGroup[index]))
        DropTile(index);
    return mTiles[index];
}

CStripedVectorImage::Tile& CStripedVectorImage::CurrentTile(size_t index) const
{
    const Group2D& group = *mGroup[index];
    Tile& tile = RecordOf(index);
    // A fresh record: the stripe is measured once here and its result kept until the stamp
    // changes.
    if (tile.stamp.group == nullptr) {
        tile.stamp = GroupStamp::Of(group);
        tile.drawShapes = !TileShape(group, mTileBudget, tile.origin, tile.size);
    }
    return tile;
}

bool CStripedVectorImage::TileShape(const Group2D& group, qint64 budget, QPoint& origin, QSize& size)
{
    const std::optional<QRectF> area = CSceneRenderer::PaintedArea(group);
    if (!area)
        return false;
    const double left = std::floor(area->left()) - kTileMargin;
    const double top = std::floor(area->top()) - kTileMargin;
    const double width = std::ceil(area->right()) + kTileMargin - left;
    const double height = std::ceil(area->bottom()) + kTileMargin - top;
    // Four bytes per premultiplied ARGB32 pixel.
    const double bytes = width * height * 4;
    if (width > kLargestTileSide || height > kLargestTileSide || bytes > double(budget)
        || std::abs(left) > INT_MAX / 2 || std::abs(top) > INT_MAX / 2)
        return false;
    origin = QPoint(int(left), int(top));
    size = QSize(int(width), int(height));
    return true;
}

bool CStripedVectorImage::AllocateTile(size_t index, Tile& tile, const QPoint& origin, const QSize& size) const
{
    const qint64 bytes = qint64(size.width()) * size.height() * 4;
    // Eviction happens before allocating, so the budget covers the new tile too.
    if (!MakeRoom(bytes))
        return false;  // the window holds too many: the next may not
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return false;  // out of memory: draw the shapes
    image.fill(Qt::transparent);
    tile.image = std::move(image);
    tile.origin = origin;
    // A new tile has no rendered rows yet (an empty run).
    tile.validTop = 0;
    tile.validBottom = 0;
    mTileBytes += tile.image.sizeInBytes();
    mHeld.push_back(index);
    return true;
}

// Clips the requested picture rows to the tile's rows, in tile coordinates. With origin y 100,
// height 50 and rows 120 to 400, the result is 20 to 50; with no overlap it is (0, 0).
std::pair<int, int> CStripedVectorImage::NeededRows(const QPoint& origin, int height, qint64 rowsTop,
                                                    qint64 rowsBottom)
{
    const qint64 top = std::max<qint64>(rowsTop - origin.y(), 0);
    const qint64 bottom = std::min<qint64>(rowsBottom - origin.y(), height);
    return top < bottom ? std::pair<int, int>(int(top), int(bottom)) : std::pair<int, int>(0, 0);
}

// Returns a tile whose rendered run covers every requested row, rendering only what is missing, or
// null when the stripe must be drawn as shapes.
const CStripedVectorImage::Tile* CStripedVectorImage::TileOf(size_t index, qint64 rowsTop, qint64 rowsBottom) const
{
    Tile& tile = CurrentTile(index);
    if (tile.drawShapes)
        return nullptr;
    if (tile.image.isNull() && !AllocateTile(index, tile, tile.origin, tile.size))
        return nullptr;
    tile.lastUse = mDrawCount;
    const Group2D& group = *mGroup[index];
    const auto [top, bottom] = NeededRows(tile.origin, tile.size.height(), rowsTop, rowsBottom);
    // Nothing of this stripe is visible; the tile is returned without rendering.
    if (top >= bottom)
        return &tile;
    if (tile.validTop >= tile.validBottom) {
        if (!RenderRows(group, tile, top, bottom))
            return nullptr;
        tile.validTop = top;
        tile.validBottom = bottom;
        return &tile;
    }
    // The rendered rows stay one run: a gap is rendered with what is needed.
    if (!RenderRows(group, tile, std::min(top, tile.validTop), tile.validTop))
        return nullptr;
    // validTop moves only after the render above it succeeded, so a failure leaves the recorded
    // run accurate.
    tile.validTop = std::min(top, tile.validTop);
    if (!RenderRows(group, tile, tile.validBottom, std::max(bottom, tile.validBottom)))
        return nullptr;
    tile.validBottom = std::max(bottom, tile.validBottom);
    return &tile;
}

// Plans, on the calling thread, the rendering still missing for stripes meeting the rows. Each job
// carries the group pointer, stamp and budget, so AdoptJob can tell whether the stripe changed
// meanwhile.
std::vector<CStripedVectorImage::TileJob> CStripedVectorImage::TileJobs(qint64 rowsTop, qint64 rowsBottom) const
{
    std::vector<TileJob> jobs;
    if (mTileBudget <= 0)
        return jobs;
    for (size_t i = 0; i < mGroup.size(); ++i) {
        // The row range is exclusive at rowsBottom here, so strict tests differ from DrawBand's.
        if (mTop[i] >= rowsBottom)
            break;
        if (qint64(mTop[i]) + mHeight[i] <= rowsTop)
            continue;
        const Group2D& group = *mGroup[i];
        TileJob job;
        job.index = i;
        job.group = mGroup[i];
        job.stamp = GroupStamp::Of(group);
        job.budget = mTileBudget;
        job.rowsTop = rowsTop;
        job.rowsBottom = rowsBottom;
        // A stripe not met yet: the worker finds the tile's place, which
        // means measuring every shape of it.
        const auto found = mTiles.find(i);
        if (found == mTiles.end() || found->second.stamp != job.stamp) {
            jobs.push_back(std::move(job));
            continue;
        }
        const Tile& tile = found->second;
        if (tile.drawShapes)
            continue;
        const auto [top, bottom] = NeededRows(tile.origin, tile.size.height(), rowsTop, rowsBottom);
        const bool rendered = !tile.image.isNull() && tile.validTop < tile.validBottom;
        if (top >= bottom || (rendered && top >= tile.validTop && bottom <= tile.validBottom))
            continue;
        job.shapeKnown = true;
        job.origin = tile.origin;
        job.size = tile.size;
        if (!rendered) {
            jobs.push_back(std::move(job));
            continue;
        }
        // Only what extends the rendered run.
        if (top < tile.validTop) {
            TileJob above = job;
            above.rowsTop = qint64(tile.origin.y()) + top;
            above.rowsBottom = qint64(tile.origin.y()) + tile.validTop;
            jobs.push_back(std::move(above));
        }
        if (bottom > tile.validBottom) {
            job.rowsTop = qint64(tile.origin.y()) + tile.validBottom;
            job.rowsBottom = qint64(tile.origin.y()) + bottom;
            jobs.push_back(std::move(job));
        }
    }
    return jobs;
}

// Works only on the job's own data: measures the tile's place if unknown, then renders the needed
// rows. A failed render leaves job.rows null, which AdoptJob refuses.
void CStripedVectorImage::RenderJob(TileJob& job)
{
    if (!job.group)
        return;
    if (!job.shapeKnown) {
        job.drawShapes = !TileShape(*job.group, job.budget, job.origin, job.size);
        job.shapeKnown = true;
        if (job.drawShapes)
            return;
    }
    std::tie(job.top, job.bottom) = NeededRows(job.origin, job.size.height(), job.rowsTop, job.rowsBottom);
    if (job.top < job.bottom)
        job.rows = RenderBand(*job.group, job.origin, job.size.width(), job.top, job.bottom);
}

QImage CStripedVectorImage::RenderBand(const Group2D& group, const QPoint& origin, int width, int top, int bottom)
{
    // On an image of those rows alone: under a clip the painter rounds the
    // edges of shapes differently.
    QImage rows(width, bottom - top, QImage::Format_ARGB32_Premultiplied);
    if (rows.isNull())
        return rows;
    rows.fill(Qt::transparent);
    QPainter painter(&rows);
    // Shifts the shapes so tile row top lands on image row 0.
    CSceneRenderer::DrawObject(painter, group, -double(origin.x()), -(double(origin.y()) + top));
    return rows;
}

// Copies a job's rows into its stripe's tile when the stripe is still the same group with the same
// stamp and budget; false otherwise.
bool CStripedVectorImage::AdoptJob(const TileJob& job) const
{
    if (job.index >= mGroup.size() || mGroup[job.index] != job.group || !job.shapeKnown)
        return false;
    if (GroupStamp::Of(*job.group) != job.stamp || job.budget != mTileBudget)
        return false;
    // The place found on the worker saves the GUI thread from measuring.
    Tile& tile = RecordOf(job.index);
    if (tile.stamp.group == nullptr) {
        tile.stamp = job.stamp;
        tile.drawShapes = job.drawShapes;
        tile.origin = job.origin;
        tile.size = job.size;
    }
    // Refuses rows rendered for a different tile shape or of the wrong size, so the scanline copy
    // stays inside the tile.
    if (tile.drawShapes || job.drawShapes || tile.origin != job.origin || tile.size != job.size || job.rows.isNull()
        || job.rows.height() != job.bottom - job.top || job.rows.width() != tile.size.width())
        return false;
    if (tile.image.isNull() && !AllocateTile(job.index, tile, tile.origin, tile.size))
        return false;
    // The rendered rows stay one run: rows apart from it are not kept.
    const bool empty = tile.validTop >= tile.validBottom;
    // Rows touching the run's ends, such as job.bottom equal to validTop, are still accepted.
    if (!empty && (job.bottom < tile.validTop || job.top > tile.validBottom))
        return false;
    for (int row = 0; row < job.rows.height(); ++row)
        std::memcpy(tile.image.scanLine(job.top + row), job.rows.constScanLine(row), size_t(job.rows.bytesPerLine()));
    tile.validTop = empty ? job.top : std::min(tile.validTop, job.top);
    tile.validBottom = empty ? job.bottom : std::max(tile.validBottom, job.bottom);
    // The adopted tile counts as used in the latest pass, so MakeRoom will not evict it before the
    // next draw.
    tile.lastUse = std::max(tile.lastUse, mDrawCount);
    return true;
}

// Evicts the least recently drawn tile not used in the current pass until the new bytes fit. It
// returns false once only current-pass tiles remain, including when nothing is held but the
// request alone exceeds the budget.
bool CStripedVectorImage::MakeRoom(qint64 bytes) const
{
    while (mTileBytes + bytes > mTileBudget) {
        auto oldest = mHeld.end();
        for (auto it = mHeld.begin(); it != mHeld.end(); ++it) {
            const quint64 use = mTiles[*it].lastUse;
            if (use < mDrawCount && (oldest == mHeld.end() || use < mTiles[*oldest].lastUse))
                oldest = it;
        }
        if (oldest == mHeld.end())
            return false;
        DropTile(*oldest);
    }
    return true;
}

void CStripedVectorImage::DropTile(size_t index) const
{
    if (mTiles.empty())
        return;  // while a picture is built
    const auto found = mTiles.find(index);
    if (found == mTiles.end())
        return;
    // Only tiles with an image count toward mTileBytes and appear in mHeld.
    if (!found->second.image.isNull()) {
        mTileBytes -= found->second.image.sizeInBytes();
        mHeld.erase(std::find(mHeld.begin(), mHeld.end(), index));
    }
    mTiles.erase(found);
}

void CStripedVectorImage::DropTiles() const
{
    mTiles.clear();
    mHeld.clear();
    mTileBytes = 0;
}

void CStripedVectorImage::SetTileBudget(qint64 bytes)
{
    // Whether a stripe fits depends on the budget: judge every one again.
    DropTiles();
    // A negative budget becomes 0, which turns tiles off in DrawBand and TileJobs.
    mTileBudget = std::max<qint64>(0, bytes);
}

int CStripedVectorImage::Height(int index) const
{
    return mHeight[Resolve(index)];
}

void CStripedVectorImage::SetHeight(int index, int value)
{
    const size_t i = Resolve(index);
    // The tile is dropped along with the height change.
    DropTile(i);
    mHeight[i] = value;
}

void CStripedVectorImage::SetCurrent(int index)
{
    if (mGroup.empty())
        return;
    // Unlike Resolve, a negative index here selects the last stripe, not the current one.
    mLastIndex = index < 0 ? Count() - 1 : int(Resolve(index));
    mLastGroup = mGroup[size_t(mLastIndex)];
}

int CStripedVectorImage::Top(int index) const
{
    return mTop[Resolve(index)];
}

void CStripedVectorImage::SetTop(int index, int value)
{
    const size_t i = Resolve(index);
    const int old = mTop[i];
    if (value == old)
        return;
    DropTile(i);
    mTop[i] = value;
    // The shapes move by the difference so the content follows its top; a top change from 100 to
    // 140 shifts the group's Y by 40. An unchanged top keeps the tile.
    mGroup[i]->SetY(mGroup[i]->Y() + (double(value) - old));
}
