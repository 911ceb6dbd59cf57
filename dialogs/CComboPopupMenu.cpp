/*
 * Forwards each popup-menu call straight to the referenced combo box, which must outlive this
 * object.
 */
#include "dialogs/CComboPopupMenu.h"

#include <QComboBox>

void CComboPopupMenu::DeleteAllRows()
{
    mPopup.clear();
}

void CComboPopupMenu::AddRow(const QString& text)
{
    mPopup.addItem(text);
}

void CComboPopupMenu::SetListIndex(int row)
{
    mPopup.setCurrentIndex(row);
}
