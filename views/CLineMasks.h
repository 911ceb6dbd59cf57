#pragma once

#include "views/CurveShape.h"

#include <QPoint>
#include <QTransform>

#include <array>
#include <vector>

// The pixels a straight line, or an arrow of a few lines, inks on an image,
// for CSettledShapes. Found by painting the lines once, as the renderer
// paints them, at the same place within a pixel (to 1/64) on a scratch
// image, and kept for the next lines of that shape and place: a crowded
// linear map repeats a few arrow shapes thousands of times. One cache per
// thread (ForThisThread).
class CLineMasks
{
public:
    static constexpr int kMostLines = 3;
    using Lines = std::array<const CurveShape*, kMostLines>;

    // A row's run of inked pixels, relative to the mask's anchor pixel.
    struct Run
    {
        int dy;
        int dx0;
        int dx1;  // exclusive
    };

    static CLineMasks& ForThisThread();

    // The runs the first `count` lines (one colour and width) ink, relative
    // to `anchor`, the pixel of the first line's start; null for lines too
    // long or too wide to be followed. `device` only moves and scales
    // evenly. Valid until the next call.
    const std::vector<Run>* MaskOf(const Lines& lines, int count, const QTransform& device, QPoint& anchor);

private:
    struct Key
    {
        std::array<qint32, 2 + 4 * kMostLines> values{};
        bool operator==(const Key& other) const { return values == other.values; }
    };

    struct Slot
    {
        bool used = false;
        Key key;
        std::vector<Run> runs;
    };

    CLineMasks();
    static void Render(Slot& slot, const Key& key, const Lines& lines, int count, const QTransform& device, double ax,
                       double ay);

    std::vector<Slot> mSlots;
};
