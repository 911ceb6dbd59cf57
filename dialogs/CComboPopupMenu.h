#pragma once

#include "views/IPopupMenu.h"

class QComboBox;

// A combo box as the popup menu a view configuration fills with its
// placement or marker type names.
class CComboPopupMenu : public IPopupMenu
{
public:
    explicit CComboPopupMenu(QComboBox& popup) : mPopup(popup) {}

    void DeleteAllRows() override;
    void AddRow(const QString& text) override;
    void SetListIndex(int row) override;

private:
    QComboBox& mPopup;
};
