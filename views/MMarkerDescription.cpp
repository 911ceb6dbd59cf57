/*
 * Builds the tooltip text for markers from the view's data files. Cell reads the marker's data row
 * at the column a role is set to, falling back to an empty string. Describe writes one line per
 * fact for a marker, and the list form joins at most kListedMarkers such blocks.
 */
#include "views/MMarkerDescription.h"

#include "core/CFileData.h"
#include "core/CTable.h"
#include "views/CMarkerData.h"
#include "views/CViewConfig.h"

#include <QLocale>
#include <QStringList>

#include <cstdlib>

namespace MMarkerDescription {

QString Number(qint64 value)
{
    // Grouped as a reader of long genome positions expects, whatever the
    // user's locale: the tooltip is read next to the map's own numbers.
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale.toString(value);
}

namespace {

// The cell of the marker's data row, as the file holds it.
QString Cell(const CViewConfig& view, const CMarkerData& marker, int role)
{
    // Entry and Row are checked against the view and the table before any lookup, and a role with
    // a negative column gives an empty cell.
    const CFileData* file = marker.Entry >= 0 && marker.Entry < view.Count() ? view.File(marker.Entry) : nullptr;
    const CTable* table = file ? file->Table() : nullptr;
    const int column = file ? file->Config(role) : -1;
    if (!table || marker.Row < 0 || marker.Row >= table->RowCount() || column < 0
        || column >= table->ColumnCount())
        return QString();
    return QString::fromUtf8(table->ItemUtf8(marker.Row, column));
}

QString DirectionText(int32_t direction)
{
    switch (direction) {
    case 0:
        return QStringLiteral("forward");
    case 1:
        return QStringLiteral("reverse");
    default:
        return QStringLiteral("not given");
    }
}

}  // namespace

QString Name(const CViewConfig& view, const CMarkerData& marker)
{
    return Cell(view, marker, CFileData::kRoleName);
}

QString Describe(const CViewConfig& view, const CMarkerData& marker)
{
    QStringList lines;
    const QString name = Name(view, marker);
    lines << (name.isEmpty() ? QStringLiteral("(no name)") : name);
    const bool hasEntry = marker.Entry >= 0 && marker.Entry < view.Count();
    if (hasEntry) {
        lines << QStringLiteral("Class: ") + view.ClassName(marker.Entry);
        lines << QStringLiteral("Legend: ") + view.LegendName(marker.Entry);
    }
    const CFileData* file = hasEntry ? view.File(marker.Entry) : nullptr;
    if (file)
        lines << QStringLiteral("File: ") + file->Name();

    QString location = QStringLiteral("Location: %1\u2013%2 bp")
                           .arg(Number(marker.StartLocation), Number(marker.EndLocation));
    // For kbp files the raw start and end cells are shown beside the bp values the marker holds.
    if (file && file->Unit() == CFileData::kUnitKbp) {
        location += QStringLiteral(" (%1\u2013%2 kbp in the file)")
                        .arg(Cell(view, marker, CFileData::kRoleStart), Cell(view, marker, CFileData::kRoleEnd));
    } else if (file) {
        location += QStringLiteral(" (bp in the file)");
    }
    lines << location;
    // Inclusive on both ends and independent of order: start 100, end 199 gives 100 bp, as does
    // start 199, end 100; widened to qint64 before subtracting.
    const qint64 length = std::llabs(qint64(marker.EndLocation) - marker.StartLocation) + 1;
    lines << QStringLiteral("Length: %1 bp").arg(Number(length));
    lines << QStringLiteral("Direction: ") + DirectionText(marker.Direction);
    return lines.join(QLatin1Char('\n'));
}

QString Describe(const CViewConfig& view, const std::vector<int>& markers)
{
    QStringList blocks;
    const std::vector<CMarkerData>& all = view.Markers();
    int listed = 0;
    for (int index : markers) {
        if (listed == kListedMarkers)
            break;
        // Out-of-range indices are skipped without taking up a listed slot.
        if (index < 0 || size_t(index) >= all.size())
            continue;
        blocks << Describe(view, all[size_t(index)]);
        ++listed;
    }
    if (blocks.isEmpty())
        return QString();
    QString text = blocks.join(QStringLiteral("\n\n"));
    // Counts every given index not described: 12 valid indices give ten blocks and "and 2 more".
    const qint64 more = qint64(markers.size()) - listed;
    if (more > 0)
        text += QStringLiteral("\n\nand %1 more").arg(Number(more));
    return text;
}

}  // namespace MMarkerDescription
