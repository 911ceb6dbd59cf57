#pragma once

#include "core/CTable.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <vector>

// Fills a table row by row, as a file is read: rows go into the table's
// large slabs, and the columns are typed as they come (2 while every cell
// of the typed rows is digits only, an empty cell included; 8 once one is
// not; -1 when no typed row was added). The first row fixes the column
// count. Every reader of a data file builds its table through this, so all
// tables are stored and typed alike.
class CTableBuilder
{
public:
    // Rows from `titleRows` on type their columns.
    explicit CTableBuilder(int titleRows);

    // Adds a row of `count` cells whose well-formed UTF-8 bytes lie one after
    // another in `cellBytes`, cell i ending at `cellEnds[i]`. After the first
    // row, `count` must be the column count.
    void AddRow(QByteArrayView cellBytes, const quint32* cellEnds, int count);
    // Adds a row of these cells (well-formed UTF-8 each).
    void AddRow(const QByteArrayView* cells, int count);

    int RowCount() const { return int(mRows.size()); }
    int ColumnCount() const { return mColumns; }

    // Hands the rows and column types to `table`, replacing its content; the
    // builder is empty afterwards.
    void MoveInto(CTable& table);

private:
    int mTitleRows;
    int mColumns = 0;
    // Declared before the rows, which must go first.
    CTable::SlabFill mFill;
    std::vector<CTableRecord> mRows;
    QList<qint32> mTypes;
    // Scratch for AddRow(cells).
    QByteArray mCellBytes;
    std::vector<quint32> mCellEnds;
};
