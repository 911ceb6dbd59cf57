#pragma once

#include "views/Object2D.h"

// Paints one shape as the renderer paints it, for the strategies that decide
// whether a shape is painted at all (CSettledShapes).
class IShapePainter
{
public:
    virtual ~IShapePainter() = default;
    virtual void PaintShape(const Object2D& shape) = 0;
};
