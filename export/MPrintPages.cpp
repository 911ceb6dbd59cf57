/*
 * Prints a view through an IPrinterGraphics. PageRange turns the dialog's 1-based choice into
 * 0-based indices, and PrintScale picks one scale for all pages. Print then draws each page's
 * group, placed and scaled by StPageGroupPlacement, with NewPage between pages.
 */
#include "export/MPrintPages.h"

#include "export/StPageGroupPlacement.h"
#include "views/CSceneRenderer.h"
#include "views/CViewConfig.h"
#include "views/IPrinterGraphics.h"

#include <algorithm>

namespace MPrintPages {

std::pair<int, int> PageRange(int firstChosen, int lastChosen, int pageCount)
{
    // E.g. a choice of 2 to 10 on a 5-page map gives {1, 4}; last never goes below 0, so an empty
    // map yields {first, 0}.
    const int first = std::max(firstChosen - 1, 0);
    const int last = std::max(std::min(lastChosen - 1, pageCount - 1), 0);
    return {first, last};
}

double PrintScale(const QSize& page, const QSize& printable)
{
    if (page.isEmpty() || printable.isEmpty())
        return 1;
    const double pageShape = double(page.width()) / page.height();
    const double areaShape = double(printable.width()) / printable.height();
    // A 100 × 200 page in a 400 × 400 area has shape 0.5 < 1, so it scales by height: 400 / 200 =
    // 2.
    return pageShape < areaShape ? double(printable.height()) / page.height()
                                 : double(printable.width()) / page.width();
}

int Print(CViewConfig& view, IPrinterGraphics& printer)
{
    const auto [first, last] = PageRange(printer.FirstPage(), printer.LastPage(), view.PageCount());
    const double scale = PrintScale(QSize(view.PageWidth(), view.PageHeight()), QSize(printer.Width(), printer.Height()));
    int printed = 0;
    for (int page = first; page <= last; ++page) {
        const Group2DRef group = view.GetImage(page);
        // A page without a group is skipped and not counted.
        if (!group)
            continue;
        {
            // The inner block restores the group's placement before the next page begins.
            const StPageGroupPlacement placed(*group, view, page, scale);
            CSceneRenderer::DrawObject(printer.Painter(), *group, 0, 0);
        }
        ++printed;
        // No NewPage follows the last page, so no blank sheet is added.
        if (page < last)
            printer.NewPage();
    }
    return printed;
}

}  // namespace MPrintPages
