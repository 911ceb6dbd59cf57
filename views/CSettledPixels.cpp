/*
 * Keeps, for each thread, a byte per pixel of the 32-bit image a painter draws on, naming which
 * small colour id that pixel is known to hold. Attach binds the record to an image, first clearing
 * rows marked by the previous use; NewIdOf hands out ids; Forget and ClearMarked return pixels to
 * unknown after painting the record cannot follow.
 */
#include "views/CSettledPixels.h"

#include "views/MPaintedArea.h"
#include "views/MRasterDevice.h"

#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

// Larger images are not followed: the record takes a byte a pixel.
constexpr qint64 kMostPixels = qint64(1) << 26;

}

CSettledPixels& CSettledPixels::ForThisThread()
{
    thread_local CSettledPixels settled;
    return settled;
}

bool CSettledPixels::Attach(QPainter& painter)
{
    if (!MRasterDevice::PaintsPlainlyOn32BitImage(painter))
        return false;
    const auto* image = static_cast<const QImage*>(painter.device());
    const qint64 pixels = qint64(image->width()) * image->height();
    if (pixels <= 0 || pixels > kMostPixels)
        return false;
    // Must run before mWidth is replaced, since ClearMarked finds the marked rows with the
    // previous image's width.
    ClearMarked();
    // The buffer only grows; a smaller image uses its front, already all unknown after
    // ClearMarked.
    if (mHeld.size() < size_t(pixels))
        mHeld.assign(size_t(pixels), kUnknown);
    mPremultiplied = image->format() == QImage::Format_ARGB32_Premultiplied;
    mWidth = image->width();
    mHeight = image->height();
    mBits = image->constBits();
    mStride = image->bytesPerLine();
    mColors.clear();
    mLastColor = 0xFFFFFFFFu;
    mLastId = kNoColorId;
    mActive = true;
    return true;
}

quint8 CSettledPixels::NewIdOf(RgbColor color)
{
    quint8 id = kNoColorId;
    for (size_t i = 0; i < mColors.size(); ++i) {
        if (mColors[i] == color) {
            id = quint8(i + 1);
            break;
        }
    }
    // Ids run from 1 to 254, as 0 means unknown and 255 none; a colour found nowhere is still
    // cached, so repeats skip the search.
    if (id == kNoColorId && mColors.size() < kNoColorId - 1) {
        mColors.push_back(color);
        id = quint8(mColors.size());
    }
    mLastColor = color;
    mLastId = id;
    return id;
}

void CSettledPixels::Forget(const QRectF& deviceBox)
{
    if (!mActive)
        return;
    if (!MPaintedArea::IsFinite(deviceBox)) {
        ForgetAll();
        return;
    }
    // A box left edge of 10.3 gives x0 = 8: rounded outward, then two pixels of margin.
    const int x0 = ClampX(std::floor(deviceBox.left()) - 2);
    const int x1 = ClampX(std::ceil(deviceBox.right()) + 2);
    const int y0 = ClampY(std::floor(deviceBox.top()) - 2);
    const int y1 = ClampY(std::ceil(deviceBox.bottom()) + 2);
    if (x0 >= x1)
        return;
    // Only marked rows can hold anything but unknown.
    for (int y = std::max(y0, mMarkedTop); y < std::min(y1, mMarkedBottom); ++y)
        std::memset(mHeld.data() + size_t(y) * size_t(mWidth) + size_t(x0), kUnknown, size_t(x1 - x0));
}

void CSettledPixels::ClearMarked()
{
    if (mMarkedTop < mMarkedBottom)
        std::memset(mHeld.data() + size_t(mMarkedTop) * size_t(mWidth), kUnknown,
                    size_t(mMarkedBottom - mMarkedTop) * size_t(mWidth));
    mMarkedTop = INT_MAX;
    mMarkedBottom = INT_MIN;
}
