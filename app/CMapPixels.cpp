#include "app/CMapPixels.h"

#include "views/CViewConfig.h"

#include <QPainter>

#include <cmath>

void CMapPixels::SetView(CViewConfig* view, qreal devicePixelRatio)
{
    mView = view;
    mRatio = devicePixelRatio;
    mWhole = QImage();
    mPrefetched.clear();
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

bool CMapPixels::Prefetch(int left, int top, const QSize& visible)
{
    if (!mView || !mWhole.isNull() || visible.isEmpty())
        return false;
    const int mapHeight = mView->ViewHeight();
    const int reach = kPrefetchWindows * visible.height();
    // Below first (where a reader goes), then above, nearest bands first.
    const int firstBelow = (top + visible.height()) / kPrefetchRows;
    const int lastBelow = std::min(mapHeight - 1, top + visible.height() + reach) / kPrefetchRows;
    const int lastAbove = top / kPrefetchRows - 1;
    const int firstAbove = std::max(0, top - reach) / kPrefetchRows;
    int band = -1;
    for (int b = firstBelow, a = lastAbove; band < 0 && (b <= lastBelow || a >= firstAbove); ++b, --a) {
        if (b <= lastBelow && b * kPrefetchRows < mapHeight && !mPrefetched.count(b))
            band = b;
        else if (a >= firstAbove && !mPrefetched.count(a))
            band = a;
    }
    if (band < 0)
        return false;
    mPrefetched.insert(band);
    // Drawing the band renders its stripes' tiles; the scratch pixels are
    // thrown away.
    const QSize size(visible.width(), kPrefetchRows);
    if (mScratch.size() != size * mRatio || mScratch.devicePixelRatio() != mRatio) {
        mScratch = QImage(size * mRatio, QImage::Format_ARGB32_Premultiplied);
        mScratch.setDevicePixelRatio(mRatio);
    }
    QPainter painter(&mScratch);
    Draw(painter, left, band * kPrefetchRows, size);
    return true;
}
