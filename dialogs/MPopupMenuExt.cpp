/*
 * Selects a popup's row by exact, case-sensitive text; a missing text sets index -1, clearing the
 * selection.
 */
#include "dialogs/MPopupMenuExt.h"

#include <QComboBox>

namespace MPopupMenuExt {

int SelectWithString(QComboBox& popup, const QString& text)
{
    const int row = popup.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    popup.setCurrentIndex(row);
    return row;
}

}  // namespace MPopupMenuExt
