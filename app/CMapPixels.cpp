#include "app/CMapPixels.h"

#include "linear/CLinearViewConfig.h"
#include "views/CViewConfig.h"

#include <QPainter>

#include <cmath>

void CMapPixels::SetView(CViewConfig* view, qreal devicePixelRatio)
{
    // Whatever was being drawn ahead was for the map before.
    mPrefetcher.Stop();
    mView = view;
    mRatio = devicePixelRatio;
    mWhole = QImage();
    if (!mView)
        return;
    const qint64 width = qint64(std::ceil(mView->ViewWidth() * mRatio));
    const qint64 height = qint64(std::ceil(mView->ViewHeight() * mRatio));
    if (width < 1 || height < 1 || width * height > kWholeMapPixels)
        return;
    mWhole = QImage(int(width), int(height), QImage::Format_RGB32);
    if (mWhole.isNull())
        return;  // no memory for it: drawn part by part instead
    mWhole.setDevicePixelRatio(mRatio);
    mWhole.fill(Qt::white);
    QPainter painter(&mWhole);
    mView->DrawImage(painter, 0, 0);
}

void CMapPixels::Draw(QPainter& painter, int left, int top, const QSize& visible)
{
    if (!mView)
        return;
    if (!mWhole.isNull()) {
        const QRectF source(left * mRatio, top * mRatio, visible.width() * mRatio, visible.height() * mRatio);
        painter.drawImage(QRectF(0, 0, visible.width(), visible.height()), mWhole, source);
        return;
    }
    painter.save();
    painter.setClipRect(QRect(QPoint(0, 0), visible));
    mView->DrawImage(painter, -left, -top);
    painter.restore();
}

const CStripedVectorImage* CMapPixels::TiledImage() const
{
    // Tiles serve painting at one pixel per map unit.
    if (!mWhole.isNull() || mRatio != 1)
        return nullptr;
    const auto* linear = dynamic_cast<const CLinearViewConfig*>(mView);
    return linear ? linear->StripedImage() : nullptr;
}

void CMapPixels::PrefetchAround(int top, const QSize& visible)
{
    const CStripedVectorImage* image = TiledImage();
    if (!image || visible.isEmpty())
        return;
    // Below first, where a reader goes, then above.
    const qint64 below = qint64(top) + visible.height();
    const qint64 reach = qint64(kPrefetchWindows) * visible.height();
    std::vector<CStripedVectorImage::TileJob> jobs = image->TileJobs(below, below + reach);
    std::vector<CStripedVectorImage::TileJob> above = image->TileJobs(std::max<qint64>(0, top - reach), top);
    // Nearest first above too.
    jobs.insert(jobs.end(), std::make_move_iterator(above.rbegin()), std::make_move_iterator(above.rend()));
    mPrefetcher.Submit(image, std::move(jobs));
}
