#pragma once

#include <QAbstractListModel>

#include <vector>

class CViewConfig;

// The matches of a find as the find bar lists them, a row a marker: name,
// class and location. Rows are made as the list shows them, so a million
// matches cost their indices only.
class CMarkerMatchModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit CMarkerMatchModel(QObject* parent = nullptr);

    // The view whose markers the indices name, and the matches.
    void SetMatches(const CViewConfig* view, const std::vector<int>* matches);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    const CViewConfig* mView = nullptr;
    const std::vector<int>* mMatches = nullptr;
};
