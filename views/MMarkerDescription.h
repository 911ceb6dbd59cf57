#pragma once

#include <QString>

#include <vector>

class CMarkerData;
class CViewConfig;

// What the map window tells about the markers under the pointer: for each,
// its name, class and legend name, data file, start–end in bp (with the
// values and unit the file holds), length and direction. Read from the
// marker's data row, so a map that draws no names still tells them.
namespace MMarkerDescription {

// Markers described at most; the rest are counted.
inline constexpr int kListedMarkers = 10;

// A count or location grouped in thousands with commas, whatever the
// user's locale.
QString Number(qint64 value);

// The marker's name in its data file; empty when the file has no name
// column or the marker came from no data row.
QString Name(const CViewConfig& view, const CMarkerData& marker);

// One marker, a line per fact.
QString Describe(const CViewConfig& view, const CMarkerData& marker);

// Markers of the view's last build by index, in the given order: the first
// kListedMarkers described, separated by a blank line, then "and N more".
// Empty for no markers.
QString Describe(const CViewConfig& view, const std::vector<int>& markers);

}  // namespace MMarkerDescription
