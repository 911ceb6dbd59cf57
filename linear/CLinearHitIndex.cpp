/*
 * Answers which markers lie under a point of a striped map. Clear empties the index and Add
 * collects boxes in their stripe's coordinates. Finish must come before any look-up: it copies
 * each stripe's top and height, sorts the boxes by stripe and then left edge, and builds
 * per-stripe start offsets and running rightmost edges. MarkersAt and Outline only read these
 * arrays.
 */
#include "linear/CLinearHitIndex.h"

#include "linear/CStripedVectorImage.h"

#include <algorithm>

void CLinearHitIndex::Clear()
{
    mBoxes.clear();
    mFirstBox.clear();
    mStripeTop.clear();
    mStripeHeight.clear();
    mRightmost.clear();
}

void CLinearHitIndex::Add(int stripe, const QRectF& box, int marker)
{
    mBoxes.push_back({float(box.left()), float(box.top()), float(box.right()), float(box.bottom()), marker, stripe});
}

void CLinearHitIndex::Finish(const CStripedVectorImage& image)
{
    const int stripes = image.Count();
    mStripeTop.resize(size_t(stripes));
    mStripeHeight.resize(size_t(stripes));
    for (int i = 0; i < stripes; ++i) {
        mStripeTop[size_t(i)] = image.Top(i);
        mStripeHeight[size_t(i)] = image.Height(i);
    }
    // By stripe, and within a stripe by left edge; markers come in location
    // order, so most stripes are in order already.
    std::stable_sort(mBoxes.begin(), mBoxes.end(), [](const Box& a, const Box& b) {
        return a.stripe != b.stripe ? a.stripe < b.stripe : a.left < b.left;
    });
    // Every entry starts at the box count, so a stripe without boxes, and the extra end slot, both
    // mark an empty range at the end.
    mFirstBox.assign(size_t(stripes) + 1, int32_t(mBoxes.size()));
    mRightmost.resize(mBoxes.size());
    // Walking backwards leaves each stripe's slot holding the index of its first box. Stripe
    // numbers outside 0..stripes are clamped into slot 0 or the end slot.
    for (size_t i = mBoxes.size(); i-- > 0;)
        mFirstBox[size_t(std::clamp(mBoxes[i].stripe, 0, stripes))] = int32_t(i);
    // An empty stripe takes the next stripe's start, so mFirstBox[s]..mFirstBox[s+1] is always
    // stripe s's range. E.g. boxes in stripes 0, 0, 2 of 3 give {0,3,2,3}, which becomes
    // {0,2,2,3}.
    for (int s = stripes - 1; s >= 0; --s)
        mFirstBox[size_t(s)] = std::min(mFirstBox[size_t(s)], mFirstBox[size_t(s) + 1]);
    // mRightmost[i] is the largest right edge among the boxes of i's stripe up to i. Because lefts
    // ascend, MarkersAt can stop walking left once this falls short of the point.
    for (size_t i = 0; i < mBoxes.size(); ++i) {
        const bool first = i == 0 || mBoxes[i - 1].stripe != mBoxes[i].stripe;
        mRightmost[i] = first ? mBoxes[i].right : std::max(mRightmost[i - 1], mBoxes[i].right);
    }
}

std::vector<int> CLinearHitIndex::MarkersAt(const QPointF& point, double tolerance) const
{
    std::vector<int> found;
    // The stripes whose rows meet the point's height, tolerance included.
    for (size_t s = 0; s < mStripeTop.size(); ++s) {
        const double top = mStripeTop[s] - tolerance;
        const double bottom = mStripeTop[s] + mStripeHeight[s] + tolerance;
        if (point.y() < top || point.y() > bottom || s + 1 >= mFirstBox.size())
            continue;
        // Boxes are in stripe coordinates, so only y is moved into them.
        const double y = point.y() - mStripeTop[s];
        const auto begin = mBoxes.begin() + mFirstBox[s];
        const auto end = mBoxes.begin() + mFirstBox[s + 1];
        // Boxes beginning right of the point cannot hold it; walk back from
        // there while some box before still reaches it.
        auto it = std::upper_bound(begin, end, point.x() + tolerance,
                                   [](double x, const Box& box) { return x < double(box.left); });
        while (it != begin) {
            --it;
            if (double(mRightmost[size_t(it - mBoxes.begin())]) < point.x() - tolerance)
                break;
            if (double(it->right) >= point.x() - tolerance && double(it->top) <= y + tolerance
                && double(it->bottom) >= y - tolerance)
                found.push_back(it->marker);
        }
    }
    // Descending marker index. unique then leaves once a marker that was found through several
    // boxes or stripes.
    std::sort(found.begin(), found.end(), std::greater<int>());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

QPainterPath CLinearHitIndex::Outline(int marker) const
{
    QPainterPath path;
    for (const Box& box : mBoxes) {
        // Boxes of a stripe unknown to the last Finish have no top and are left out.
        if (box.marker != marker || box.stripe < 0 || size_t(box.stripe) >= mStripeTop.size())
            continue;
        path.addRect(QRectF(QPointF(box.left, box.top), QPointF(box.right, box.bottom))
                         .translated(0, mStripeTop[size_t(box.stripe)]));
    }
    return path;
}
