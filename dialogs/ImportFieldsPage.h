#pragma once

#include <QWidget>

#include <array>

class AKeyPushButton;
class QComboBox;
class QLabel;
class QListWidget;
class QTabWidget;
class QTreeView;
class TipsTextbox;

// Page 3 of the import wizard: which column plays which role, and the unit
// of the locations. A "Data" tab shows the table once more.
class ImportFieldsPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRoleRowCount = 5;

    // One role: its caption, the title of the column assigned to it, and
    // the buttons that assign and unassign the column selected in the list.
    struct RoleRow {
        QLabel* SetCaption = nullptr;
        QLabel* SelectedText = nullptr;
        AKeyPushButton* SetButton = nullptr;
        AKeyPushButton* UnsetButton = nullptr;
    };

    explicit ImportFieldsPage(QWidget* parent = nullptr);

    // The caption of a role row ("&Start:*"), and its tip lines.
    static QString RoleCaption(int row);
    static QString RoleTip(int row);

    QTabWidget* ConfigTab;
    QListWidget* DataListBox;
    std::array<RoleRow, kRoleRowCount> Rows;
    QComboBox* UnitPopup;
    TipsTextbox* ConfigTipsText;
    QTreeView* DataViewList;
};
