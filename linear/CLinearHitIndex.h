#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <vector>

class CStripedVectorImage;

// Which markers of a linear map lie under a point, from the boxes the map
// drew them in: each piece of a marker in its row, its name beside it. The
// map records the boxes as it places the markers (in the row's own
// coordinates) and finishes the index once the rows have their places.
// Points and tolerances are in map units, so it holds at any zoom.
class CLinearHitIndex
{
public:
    void Clear();
    // A box of a marker in a row stripe, in the stripe's coordinates.
    void Add(int stripe, const QRectF& box, int marker);
    // Takes the rows' places and sorts the boxes for look-up.
    void Finish(const CStripedVectorImage& image);

    // Indices of the markers at the point, the one drawn last first.
    std::vector<int> MarkersAt(const QPointF& point, double tolerance) const;
    // Every box of the marker, in map units.
    QPainterPath Outline(int marker) const;

private:
    struct Box {
        float left;
        float top;
        float right;
        float bottom;
        int32_t marker;
        int32_t stripe;
    };

    std::vector<Box> mBoxes;
    // Per stripe: its first box, its top in the map, its height; and per
    // box, the rightmost right edge of its stripe's boxes so far.
    std::vector<int32_t> mFirstBox;
    std::vector<int32_t> mStripeTop;
    std::vector<int32_t> mStripeHeight;
    std::vector<float> mRightmost;
};
