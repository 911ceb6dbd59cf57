/*
 * Reads and writes a control's own cursor as an optional; Qt sets WA_SetCursor on setCursor and
 * clears it on unsetCursor, so the two functions round-trip.
 */
#include "dialogs/MControlCursor.h"

#include <QWidget>

namespace MControlCursor {

std::optional<QCursor> Cursor(const QWidget& control)
{
    if (!control.testAttribute(Qt::WA_SetCursor))
        return std::nullopt;
    return control.cursor();
}

void SetCursor(QWidget& control, const std::optional<QCursor>& cursor)
{
    if (cursor)
        control.setCursor(*cursor);
    else
        control.unsetCursor();
}

}  // namespace MControlCursor
