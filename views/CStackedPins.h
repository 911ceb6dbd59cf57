#pragma once

#include "views/ExactKey.h"
#include "views/Object2D.h"

#include <QTransform>

#include <unordered_set>
#include <vector>

// Stacked pins drawn once. A dense circular map stacks thousands of pins (a
// line and a head) on the same few pixels. Of a run of pins, those that land
// within a sixteenth of a device pixel of each other in the same look are
// drawn once: the last, which is the one on top when all are painted in
// order. A sixteenth is finer than a pin's border, so where pins stand that
// close the borders of the stack still darken what lies between them.
class CStackedPins
{
public:
    // A pin: an unmoved group of a straight line and an oval head, as a
    // circular map draws a marker outside or inside its rings.
    static bool IsPin(const Object2D& object);

    // Of the pins items[pins[i]] (pins ascending), whether each is to be
    // drawn: only the last of those that look the same on the device.
    // Answers by i; valid until the next call.
    const std::vector<bool>& TopmostOfEachLook(const std::vector<Object2DRef>& items, const std::vector<int>& pins,
                                               const QTransform& device);

private:
    // Line ends and head centre to a sixteenth of a device pixel, and every
    // style value exactly.
    using PinLook = ExactKey<16>;

    static PinLook LookOf(const Object2D& pin, const QTransform& device);

    std::vector<bool> mDrawn;
    std::unordered_set<PinLook, PinLook::Hash> mLooks;
};
