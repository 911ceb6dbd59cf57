#pragma once

#include "views/Object2D.h"

#include <QRectF>
#include <QRgb>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

class QPainter;

// Which pixels of the image being painted are known to hold which colour, for
// CSettledShapes. A pixel holds a colour when it shows it to within
// kTolerance levels of 255 over any background: opaque, or on a
// premultiplied image so nearly opaque that what may show through keeps it
// within. A transparent pixel holds no colour.
//
// One per thread (ForThisThread), reused from call to call; only rows marked
// since the last use are cleared. The small members are inline: they run for
// every row of every stacked shape.
class CSettledPixels
{
public:
    static constexpr int kTolerance = 2;

    static CSettledPixels& ForThisThread();

    // Follows the image `painter` paints on, from scratch; false (and not
    // active) for anything else.
    bool Attach(QPainter& painter);
    void Detach()
    {
        mActive = false;
        mBits = nullptr;
    }

    bool Active() const { return mActive; }
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    int ClampX(double x) const { return int(std::clamp(x, 0.0, double(mWidth))); }
    int ClampY(double y) const { return int(std::clamp(y, 0.0, double(mHeight))); }

    // A small number for `color` in this record; kNoColorId once too many
    // colours were seen (then nothing is remembered for it).
    quint8 IdOf(RgbColor color)
    {
        if (color == mLastColor)
            return mLastId;
        return NewIdOf(color);
    }

    // Whether the pixels x0 .. x1 - 1 of row y (within the image) hold `color`.
    bool RunHolds(int y, int x0, int x1, quint8 id, RgbColor color)
    {
        quint8* held = mHeld.data() + size_t(y) * size_t(mWidth);
        if (id != kNoColorId && AllEqual(held + x0, x1 - x0, id))
            return true;
        const QRgb* line = reinterpret_cast<const QRgb*>(mBits + qsizetype(y) * mStride);
        for (int x = x0; x < x1; ++x) {
            if (held[x] == id && id != kNoColorId)
                continue;
            if (!Near(line[x], color))
                return false;
            if (id != kNoColorId) {
                held[x] = id;
                Mark(y);
            }
        }
        return true;
    }

    // After a shape of colour `id` was painted over row y, x0 .. x1 - 1:
    // pixels known to hold another colour are known no more.
    void RunPainted(int y, int x0, int x1, quint8 id)
    {
        if (y < mMarkedTop || y >= mMarkedBottom)
            return;
        quint8* held = mHeld.data() + size_t(y) * size_t(mWidth);
        for (int x = x0; x < x1; ++x)
            held[x] = held[x] == id ? id : kUnknown;
    }

    // After anything else was painted in the device box.
    void Forget(const QRectF& deviceBox);
    void ForgetAll() { ClearMarked(); }

private:
    static constexpr quint8 kUnknown = 0;
    static constexpr quint8 kNoColorId = 255;

    quint8 NewIdOf(RgbColor color);

    bool Near(QRgb pixel, RgbColor color) const
    {
        const int deficit = 255 - qAlpha(pixel);
        if (deficit != 0 && (!mPremultiplied || deficit > kTolerance))
            return false;
        const auto holds = [deficit](int value, int wanted) {
            return value >= wanted - kTolerance && value + deficit <= wanted + kTolerance;
        };
        return holds(qRed(pixel), int((color >> 16) & 0xFF)) && holds(qGreen(pixel), int((color >> 8) & 0xFF))
            && holds(qBlue(pixel), int(color & 0xFF));
    }

    static bool AllEqual(const quint8* bytes, int count, quint8 id)
    {
        const quint64 pattern = quint64(id) * 0x0101010101010101ull;
        int i = 0;
        quint64 differ = 0;
        for (; i + 8 <= count; i += 8) {
            quint64 chunk = 0;
            std::memcpy(&chunk, bytes + i, 8);
            differ |= chunk ^ pattern;
        }
        for (; i < count; ++i)
            differ |= quint64(bytes[i] ^ id);
        return differ == 0;
    }

    void Mark(int y)
    {
        mMarkedTop = std::min(mMarkedTop, y);
        mMarkedBottom = std::max(mMarkedBottom, y + 1);
    }

    void ClearMarked();

    bool mActive = false;
    bool mPremultiplied = false;
    std::vector<quint8> mHeld;
    int mWidth = 0;
    int mHeight = 0;
    const uchar* mBits = nullptr;
    qsizetype mStride = 0;
    int mMarkedTop = INT_MAX;
    int mMarkedBottom = INT_MIN;
    std::vector<RgbColor> mColors;
    RgbColor mLastColor = 0xFFFFFFFFu;
    quint8 mLastId = kNoColorId;
};
