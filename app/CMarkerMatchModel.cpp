/*
 * Presents a list of marker indices into a view's markers as a flat Qt list model. Each row's
 * display text gives the marker's name, its class name and its start-to-end span in base pairs.
 */
#include "app/CMarkerMatchModel.h"

#include "views/CViewConfig.h"
#include "views/MMarkerDescription.h"

CMarkerMatchModel::CMarkerMatchModel(QObject* parent) : QAbstractListModel(parent) {}

void CMarkerMatchModel::SetMatches(const CViewConfig* view, const std::vector<int>* matches)
{
    // Resetting around the swap makes attached views drop their old rows. Both pointers are
    // stored, not copied, so they must stay valid while the model uses them.
    beginResetModel();
    mView = view;
    mMatches = matches;
    endResetModel();
}

int CMarkerMatchModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !mView || !mMatches)
        return 0;
    return int(mMatches->size());
}

QVariant CMarkerMatchModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return QVariant();
    const int marker = (*mMatches)[size_t(index.row())];
    const std::vector<CMarkerData>& markers = mView->Markers();
    // An index outside the view's markers yields an empty value rather than a read past the
    // vector's end.
    if (marker < 0 || size_t(marker) >= markers.size())
        return QVariant();
    const CMarkerData& data = markers[size_t(marker)];
    using MMarkerDescription::Number;
    QString name = MMarkerDescription::Name(*mView, data);
    if (name.isEmpty())
        name = QStringLiteral("(no name)");
    // An Entry out of range leaves the class name empty, giving text such as "name — , 100–200
    // bp".
    const QString className = data.Entry >= 0 && data.Entry < mView->Count() ? mView->ClassName(data.Entry) : QString();
    return QStringLiteral("%1 \u2014 %2, %3\u2013%4 bp")
        .arg(name, className, Number(data.StartLocation), Number(data.EndLocation));
}
