#pragma once

#include "views/CViewConfig.h"
#include "views/Group2D.h"

// Remembers a page group's scale and position and puts them back when it goes
// out of scope, however the page's export ends: export only borrows the
// view's groups.
class StPageGroupPlacement
{
public:
    explicit StPageGroupPlacement(Group2D& group)
        : mGroup(group), mScale(group.Scale()), mX(group.X()), mY(group.Y())
    {
    }
    // Also places the group of the view's page at the scale, the page's
    // top-left corner on the origin.
    StPageGroupPlacement(Group2D& group, const CViewConfig& view, int page, double scale)
        : StPageGroupPlacement(group)
    {
        group.SetScale(scale);
        group.SetX(-view.PageLeft(page) * scale);
        group.SetY(-view.PageTop(page) * scale);
    }
    ~StPageGroupPlacement()
    {
        mGroup.SetScale(mScale);
        mGroup.SetX(mX);
        mGroup.SetY(mY);
    }
    StPageGroupPlacement(const StPageGroupPlacement&) = delete;
    StPageGroupPlacement& operator=(const StPageGroupPlacement&) = delete;

private:
    Group2D& mGroup;
    double mScale;
    double mX;
    double mY;
};
