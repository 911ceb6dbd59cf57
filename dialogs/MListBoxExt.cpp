#include "dialogs/MListBoxExt.h"

#include <QHeaderView>
#include <QTreeView>

namespace MListBoxExt {

// Any positive direction sorts ascending and any negative descending, always by column 0;
// switching off also hides the sort indicator and makes the header unclickable.
void ColumnSortDirectionAll(QTreeView& list, int direction)
{
    if (direction == 0) {
        list.setSortingEnabled(false);
        list.header()->setSortIndicatorShown(false);
        list.header()->setSectionsClickable(false);
        return;
    }
    list.setSortingEnabled(true);
    list.sortByColumn(0, direction > 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
}

}  // namespace MListBoxExt
