#pragma once

#include <QSize>

#include <utility>

class CViewConfig;
class IPrinterGraphics;

// Printing a view page by page onto an open printer: the pages the user
// chose, each scaled by one scale that fits a page into the printer's area.
namespace MPrintPages {

// The 0-based indices of the first and last page to print for the pages the
// print dialog chose (counted from 1): from max(first - 1, 0) to the chosen
// last, cut at the map's last page.
std::pair<int, int> PageRange(int firstChosen, int lastChosen, int pageCount);
// The scale that fits a page of the map into the printer's area: by the
// height when the page is relatively taller than the area, else by the width.
double PrintScale(const QSize& page, const QSize& printable);
// Draws the chosen pages, each on a page of its own; every page group gets
// its scale and place back. Returns how many pages were printed.
int Print(CViewConfig& view, IPrinterGraphics& printer);

}  // namespace MPrintPages
