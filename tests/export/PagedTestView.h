#pragma once

#include "views/CViewConfig.h"
#include "views/Group2D.h"
#include "views/RectShape.h"
#include "views/StringShape.h"

#include <memory>
#include <vector>

inline const RgbColor kPageColors[] = {0xE02010, 0x10C020, 0x2040F0, 0x808000};

// A view of pages of 300 x 200 units cut from one tall picture, the way a
// linear map pages: page p shows the picture from (PageLeft(p), PageTop(p)).
// Each page holds a band of 250 x 160 units at its top left, filled with the
// page's colour, and the page's name as text; each page has a group of its
// own, placed off the origin so that a forgotten restore shows.
class PagedTestView : public CViewConfig
{
public:
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 200;
    static constexpr int kBandWidth = 250;
    static constexpr int kBandHeight = 160;

    explicit PagedTestView(int pageCount) : CViewConfig(QStringLiteral("Test view")), mPageCount(pageCount)
    {
        for (int page = 0; page < pageCount; ++page) {
            auto band = std::make_shared<RectShape>();
            band->SetX(PageLeft(page) + kBandWidth / 2.0);
            band->SetY(PageTop(page) + kBandHeight / 2.0);
            band->SetWidth(kBandWidth);
            band->SetHeight(kBandHeight);
            band->SetFillColor(kPageColors[page % 4]);
            auto label = std::make_shared<StringShape>();
            label->SetText(QStringLiteral("Page %1").arg(page + 1));
            label->SetX(PageLeft(page) + kWidth / 2.0);
            label->SetY(PageTop(page) + 100);
            auto group = std::make_shared<Group2D>();
            group->Append(band);
            group->Append(label);
            group->SetX(3.5);
            group->SetY(-4);
            mGroups.push_back(group);
        }
    }

    int PageCount() const override { return mPageCount; }
    int32_t PageWidth() const override { return kWidth; }
    int32_t PageHeight() const override { return kHeight; }
    int32_t PageLeft(int page) const override { return 7 * page; }
    int32_t PageTop(int page) const override { return 20 + 215 * page; }
    Group2DRef GetImage(int page) const override { return mGroups.at(size_t(page)); }

    // Every page group still at its own scale and position.
    bool GroupsUntouched() const
    {
        for (const Group2DRef& group : mGroups) {
            if (group->Scale() != 1 || group->X() != 3.5 || group->Y() != -4)
                return false;
        }
        return true;
    }

private:
    int mPageCount;
    std::vector<Group2DRef> mGroups;
};
