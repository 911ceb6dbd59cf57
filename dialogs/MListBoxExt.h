#pragma once

class QTreeView;

// Helpers for the list boxes of the windows (Qt item views with a header).
namespace MListBoxExt {

// Sets the sort direction of every column: 0 switches sorting off, 1 sorts
// ascending, -1 descending, by the first column.
void ColumnSortDirectionAll(QTreeView& list, int direction);

}  // namespace MListBoxExt
