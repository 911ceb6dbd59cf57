#pragma once

#include <QAbstractTableModel>

class CFileData;

// The data rows of a data file as a table for Qt's item views: one column
// per table column headed by its title, one row per data row. It reads the
// data file's table in place, so a million rows cost no copy; Refresh after
// the data file's table, separator or heading option changed.
class CFileDataTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // Cells longer than this are shown cut, with an ellipsis: a line of
    // hundreds of megabytes would otherwise stall the list's drawing.
    static constexpr int kLongestShownText = 1024;

    explicit CFileDataTableModel(QObject* parent = nullptr);

    // The data file shown, or none; it must outlive its showing.
    void SetData(const CFileData* data);
    void Refresh();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    static QString ShownText(const QString& text);

private:
    const CFileData* mData = nullptr;
};
