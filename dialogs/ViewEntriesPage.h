#pragma once

#include <QWidget>

class AKeyPushButton;
class IDialogServices;
class QComboBox;
class QLineEdit;
class ViewConfigListBox;

// Page 0 of both view wizards: the entry being edited (file, class, legend
// name, placement and, for linear views, the marker type), the buttons that
// add, change and remove it, and the list of the view's entries.
class ViewEntriesPage : public QWidget
{
    Q_OBJECT

public:
    // Column headings of the entry list; with a type popup when withType.
    ViewEntriesPage(IDialogServices& services, bool withType, QWidget* parent = nullptr);

    QComboBox* FilePopup;
    QComboBox* ClassPopup;
    QLineEdit* LegendEdit;
    QComboBox* PlacementPopup;
    QComboBox* TypePopup = nullptr;
    AKeyPushButton* AddButton;
    AKeyPushButton* SetButton;
    AKeyPushButton* RemoveButton;
    ViewConfigListBox* ConfigListBox;
};
