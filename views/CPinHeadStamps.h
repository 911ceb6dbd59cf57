#pragma once

#include "views/ExactKey.h"

#include <QImage>

#include <unordered_map>

class OvalShape;
class QPainter;

// Pin heads from stamps. A crowded circular map draws tens of thousands of
// small ellipses, each a path fill and a stroke for the painter. On a 32-bit
// image, under a transform that only moves and scales evenly, a head is drawn
// once for each look and each sixteenth of a pixel of placement (the spacing
// at which pins already count as the same spot, see CStackedPins) into a
// small stamp, and the stamp is copied wherever that head goes. Compositing
// the stamp gives what painting the ellipse gives, to the rounding of one
// blend.
class CPinHeadStamps
{
public:
    // Stamps are used only where `painter` allows them.
    explicit CPinHeadStamps(const QPainter& painter);

    // Copies `head` from its stamp; false when it must be painted as it is.
    bool DrawHead(QPainter& painter, const OvalShape& head);

private:
    // A head's size, pen and colours on the device, and its phase.
    using StampKey = ExactKey<7>;

    const bool mStampsFit;
    std::unordered_map<StampKey, QImage, StampKey::Hash> mStamps;
};
