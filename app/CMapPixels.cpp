#include "app/CMapPixels.h"

#include "linear/CLinearViewConfig.h"
#include "views/CViewConfig.h"

#include <QPainter>

#include <cmath>

void CMapPixels::SetView(CViewConfig* view, qreal devicePixelRatio, double zoom)
{
    // Whatever was being drawn ahead was for the map before.
    mPrefetcher.Stop();
    mView = view;
    mRatio = devicePixelRatio;
    mZoom = zoom > 0 ? zoom : 1;
    mWhole = QImage();
    mZoomed.Clear();
    if (!mView)
        return;
    const double scale = mRatio * mZoom;
    const qint64 width = qint64(std::ceil(mView->ViewWidth() * scale));
    const qint64 height = qint64(std::ceil(mView->ViewHeight() * scale));
    if (width < 1 || height < 1)
        return;
    // Zoomed in or out, a window shows a part of the map: only that part is
    // drawn, in tiles, however small the map; a map too dense to draw whole
    // at once is not kept waiting for.
    if (mZoom == 1 && width * height <= kWholeMapPixels) {
        mWhole = QImage(int(width), int(height), QImage::Format_RGB32);
        if (!mWhole.isNull()) {
            mWhole.setDevicePixelRatio(mRatio);
            mWhole.fill(Qt::white);
            QPainter painter(&mWhole);
            mView->DrawImage(painter, 0, 0);
            return;
        }
        // No memory for it: drawn part by part instead.
    }
    if (!TiledImage())
        mZoomed.Reset(mView->MakePartDrawer(), scale, QSizeF(mView->ViewWidth(), mView->ViewHeight()));
}

QRect CMapPixels::DeviceArea(int left, int top, const QSize& visible) const
{
    return QRect(int(std::lround(left * mRatio)), int(std::lround(top * mRatio)),
                 int(std::ceil(visible.width() * mRatio)), int(std::ceil(visible.height() * mRatio)));
}

bool CMapPixels::Draw(QPainter& painter, int left, int top, const QSize& visible, bool mayLeaveMissing)
{
    if (!mView)
        return true;
    if (!mWhole.isNull()) {
        const QRectF source(left * mRatio, top * mRatio, visible.width() * mRatio, visible.height() * mRatio);
        painter.drawImage(QRectF(0, 0, visible.width(), visible.height()), mWhole, source);
        return true;
    }
    if (mZoomed.Active()) {
        painter.save();
        // Tiles land on whole device pixels, whatever the screen's ratio.
        painter.setWorldTransform(QTransform::fromScale(1 / mRatio, 1 / mRatio));
        const bool complete =
            mZoomed.Draw(painter, DeviceArea(left, top, visible), &mPrefetcher, mayLeaveMissing);
        painter.restore();
        return complete;
    }
    painter.save();
    painter.setClipRect(QRect(QPoint(0, 0), visible));
    mView->DrawImage(painter, -left, -top);
    painter.restore();
    return true;
}

bool CMapPixels::CostlyToDrawNow(const QSize& visible) const
{
    if (!mView || !mZoomed.Active())
        return false;
    const double mapArea = double(mView->ViewWidth()) * mView->ViewHeight() * mZoom * mZoom;
    if (!(mapArea > 0))
        return false;
    const double shown = std::min(1.0, double(visible.width()) * visible.height() / mapArea);
    return shown * double(mView->Markers().size()) > double(mMarkersDrawnAtOnce);
}

void CMapPixels::StopPrefetching()
{
    mPrefetcher.StopAndWait();
}

const CStripedVectorImage* CMapPixels::TiledImage() const
{
    // Stripe tiles serve painting at one pixel per map unit.
    if (!mWhole.isNull() || mRatio != 1 || mZoom != 1)
        return nullptr;
    const auto* linear = dynamic_cast<const CLinearViewConfig*>(mView);
    return linear ? linear->StripedImage() : nullptr;
}

void CMapPixels::PrefetchAround(int left, int top, const QSize& visible, bool shownFirst)
{
    if (visible.isEmpty())
        return;
    if (mZoomed.Active()) {
        // Below first, where a reader goes, then above, right and left.
        const QRect shown = DeviceArea(left, top, visible);
        // Where what is shown is left to these threads, it is drawn at once
        // on the helpers; else its tiles come last.
        std::vector<QRect> areas;
        for (int step = 1; step <= kPrefetchWindows; ++step)
            areas.push_back(shown.translated(0, step * shown.height()));
        for (int step = 1; step <= kPrefetchWindows; ++step)
            areas.push_back(shown.translated(0, -step * shown.height()));
        areas.push_back(shown.translated(shown.width(), 0));
        areas.push_back(shown.translated(-shown.width(), 0));
        if (!shownFirst)
            areas.push_back(shown);
        mPrefetcher.Submit(&mZoomed, mZoomed.Jobs(areas));
        if (shownFirst) {
            if (std::optional<CTilePrefetcher::Job> job = mZoomed.PatchJob(shown, &mPrefetcher))
                mPrefetcher.SubmitUrgent(&mZoomed, std::move(*job));
        }
        return;
    }
    const CStripedVectorImage* image = TiledImage();
    if (!image)
        return;
    // Below first, where a reader goes, then above, nearest first.
    const qint64 below = qint64(top) + visible.height();
    const qint64 reach = qint64(kPrefetchWindows) * visible.height();
    std::vector<CStripedVectorImage::TileJob> stripeJobs = image->TileJobs(below, below + reach);
    std::vector<CStripedVectorImage::TileJob> above = image->TileJobs(std::max<qint64>(0, top - reach), top);
    stripeJobs.insert(stripeJobs.end(), std::make_move_iterator(above.rbegin()), std::make_move_iterator(above.rend()));
    std::vector<CTilePrefetcher::Job> jobs;
    jobs.reserve(stripeJobs.size());
    for (CStripedVectorImage::TileJob& stripeJob : stripeJobs) {
        // The job holds its group, which nobody changes once a map is built.
        auto shared = std::make_shared<CStripedVectorImage::TileJob>(std::move(stripeJob));
        CTilePrefetcher::Job job;
        job.key = shared->index;
        job.render = [shared] { CStripedVectorImage::RenderJob(*shared); };
        job.deliver = [image, shared] { image->AdoptJob(*shared); };
        jobs.push_back(std::move(job));
    }
    mPrefetcher.Submit(image, std::move(jobs));
}
