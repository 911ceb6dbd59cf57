#include "dialogs/MTableViewSetup.h"

#include "dialogs/MListBoxExt.h"

#include <QHeaderView>
#include <QTreeView>

namespace MTableViewSetup {

void SetupPreviewList(QTreeView& list)
{
    list.setRootIsDecorated(false);
    list.setItemsExpandable(false);
    // Rows of one height: the list then never measures a million rows.
    list.setUniformRowHeights(true);
    list.setSelectionMode(QAbstractItemView::NoSelection);
    list.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    list.header()->setDefaultSectionSize(80);
    list.header()->setStretchLastSection(false);
    list.header()->setSectionResizeMode(QHeaderView::Interactive);
    MListBoxExt::ColumnSortDirectionAll(list, 0);
}

}  // namespace MTableViewSetup
