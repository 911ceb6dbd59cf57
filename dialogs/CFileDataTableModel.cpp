/*
 * Shows a data file's table through Qt's model interface without copying cells: counts and
 * headings come from the data file, and each cell is read from its table on demand. Both SetData
 * and Refresh bracket their change with begin/endResetModel, so attached views drop every cached
 * row.
 */
#include "dialogs/CFileDataTableModel.h"

#include "core/CFileData.h"
#include "core/CTable.h"

CFileDataTableModel::CFileDataTableModel(QObject* parent) : QAbstractTableModel(parent)
{
}

void CFileDataTableModel::SetData(const CFileData* data)
{
    beginResetModel();
    mData = data;
    endResetModel();
}

void CFileDataTableModel::Refresh()
{
    beginResetModel();
    endResetModel();
}

int CFileDataTableModel::rowCount(const QModelIndex& parent) const
{
    // A child index, or no data file at all, gives an empty model.
    return parent.isValid() || !mData ? 0 : mData->RowCount();
}

int CFileDataTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !mData ? 0 : mData->ColumnCount();
}

QString CFileDataTableModel::ShownText(const QString& text)
{
    if (text.size() <= kLongestShownText)
        return text;
    return text.left(kLongestShownText) + QChar(0x2026);
}

QVariant CFileDataTableModel::data(const QModelIndex& index, int role) const
{
    if (!mData || !index.isValid() || role != Qt::DisplayRole)
        return QVariant();
    const CTable* table = mData->Table();
    if (!table)
        return QString();
    // Only as much of a long cell is decoded as can be shown.
    QByteArrayView bytes = table->ItemUtf8(index.row() + mData->FirstDataRow(), index.column());
    // A UTF-8 character takes at most 4 bytes, so a cell longer than 1024 characters still decodes
    // from 4100 bytes to more than 1024, and ShownText cuts it; a sequence broken at the cut lies
    // past the shown part.
    const qsizetype enough = qsizetype(kLongestShownText) * 4 + 4;
    if (bytes.size() > enough)
        bytes = bytes.first(enough);
    return ShownText(QString::fromUtf8(bytes));
}

QVariant CFileDataTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!mData || role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    return ShownText(mData->Heading(section));
}
