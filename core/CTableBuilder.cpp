/*
 * Collects table rows one at a time into slab storage through CTable::AssignRow, narrowing each
 * column's type as rows arrive. The overload taking separate cells packs them into scratch buffers
 * and hands them to the offset-based overload. MoveInto then passes rows, slabs and types to a
 * CTable and resets the builder for another table.
 */
#include "core/CTableBuilder.h"

#include "core/MTextFile.h"

#include <cstring>

CTableBuilder::CTableBuilder(int titleRows)
    : mTitleRows(titleRows)
{
}

void CTableBuilder::AddRow(QByteArrayView cellBytes, const quint32* cellEnds, int count)
{
    Q_ASSERT(count > 0);
    if (mRows.empty()) {
        mColumns = count;
        mTypes.fill(MTextFile::kDataTypeUndetermined, count);
    }
    Q_ASSERT(count == mColumns);
    // The rows already held count against the title rows: with titleRows 1 the first row is
    // skipped and every later row types its columns.
    if (qsizetype(mRows.size()) >= mTitleRows) {
        quint32 begin = 0;
        for (int c = 0; c < count; ++c) {
            const quint32 end = cellEnds[c];
            // A column that is text stays text, so its later cells are not scanned.
            if (mTypes[c] != MTextFile::kDataTypeText) {
                const QByteArrayView cell(cellBytes.data() + begin, qsizetype(end - begin));
                mTypes[c] = MTextFile::IsDigitsOnly(cell) ? MTextFile::kDataTypeInteger : MTextFile::kDataTypeText;
            }
            begin = end;
        }
    }
    const QByteArrayView rowText(cellBytes.data(), qsizetype(cellEnds[count - 1]));
    mRows.emplace_back();
    CTable::AssignRow(mRows.back(), mFill, rowText, cellEnds, count);
}

void CTableBuilder::AddRow(const QByteArrayView* cells, int count)
{
    qsizetype total = 0;
    for (int c = 0; c < count; ++c)
        total += cells[c].size();
    mCellBytes.resize(total);
    mCellEnds.resize(size_t(count));
    char* out = mCellBytes.data();
    quint32 end = 0;
    for (int c = 0; c < count; ++c) {
        // An empty cell adds no bytes: cells "ab", "", "c" give ends 2, 2, 3.
        if (!cells[c].isEmpty())
            std::memcpy(out + end, cells[c].data(), size_t(cells[c].size()));
        end += quint32(cells[c].size());
        mCellEnds[size_t(c)] = end;
    }
    AddRow(mCellBytes, mCellEnds.data(), count);
}

void CTableBuilder::MoveInto(CTable& table)
{
    // The old rows go before the slabs that hold their cells.
    table.mRows = std::move(mRows);
    table.mSlabs = std::move(mFill.slabs);
    table.mColumnDataType = std::move(mTypes);
    mRows.clear();
    // A fresh fill makes the next table start again with the smallest slab.
    mFill = CTable::SlabFill();
    mTypes.clear();
    mColumns = 0;
}
