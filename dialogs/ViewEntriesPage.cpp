/*
 * Builds the entry page: a grid of captioned controls in a group box, a row of Add, Mod and Remove
 * buttons, a separator, and the entry list taking the remaining height. The list's column widths
 * and column roles are set from one table of headings, so the colour column ends up last whether
 * or not the type column is present. The page only lays out widgets; the wizard connects and fills
 * them through the public pointers.
 */
#include "dialogs/ViewEntriesPage.h"

#include "dialogs/AKeyPushButton.h"
#include "dialogs/ViewConfigListBox.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// A caption and its control in a row of the grid; the caption names the
// control for screen readers.
template <typename Control>
Control* AddRow(QGridLayout& grid, int row, const char* caption, Control* control)
{
    auto* label = new QLabel(QString::fromLatin1(caption));
    // The label is created without a parent, and adding it to the grid reparents it to the grid's
    // widget.
    label->setBuddy(control);
    control->setAccessibleName(QString::fromLatin1(caption));
    grid.addWidget(label, row, 0);
    grid.addWidget(control, row, 1);
    return control;
}

}  // namespace

ViewEntriesPage::ViewEntriesPage(IDialogServices& services, bool withType, QWidget* parent) : QWidget(parent)
{
    auto* entry = new QGroupBox(this);
    entry->setObjectName(QStringLiteral("GroupBox1"));
    auto* grid = new QGridLayout(entry);
    FilePopup = AddRow(*grid, 0, "File:", new QComboBox);
    FilePopup->setObjectName(QStringLiteral("FilePopup"));
    ClassPopup = AddRow(*grid, 1, "Class:", new QComboBox);
    ClassPopup->setObjectName(QStringLiteral("ClassPopup"));
    LegendEdit = AddRow(*grid, 2, "Legend name:", new QLineEdit);
    LegendEdit->setObjectName(QStringLiteral("LegendEdit"));
    PlacementPopup = AddRow(*grid, 3, "Placement:", new QComboBox);
    PlacementPopup->setObjectName(QStringLiteral("PlacementPopup"));
    if (withType) {
        TypePopup = AddRow(*grid, 4, "Type:", new QComboBox);
        TypePopup->setObjectName(QStringLiteral("TypePopup"));
    }
    grid->setColumnStretch(1, 1);
    // Both popups can hold names of any length; sizing them to a minimum content length stops a
    // long name from widening the page.
    for (QComboBox* popup : {FilePopup, ClassPopup})
        popup->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    AddButton = new AKeyPushButton(QStringLiteral("&Add"), this);
    AddButton->setObjectName(QStringLiteral("AddButton"));
    SetButton = new AKeyPushButton(QStringLiteral("&Mod"), this);
    SetButton->setObjectName(QStringLiteral("SetButton"));
    RemoveButton = new AKeyPushButton(QStringLiteral("&Remove"), this);
    RemoveButton->setObjectName(QStringLiteral("RemoveButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(AddButton);
    buttons->addWidget(SetButton);
    buttons->addStretch(1);
    buttons->addWidget(RemoveButton);
    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    ConfigListBox = new ViewConfigListBox(services, this);
    ConfigListBox->setObjectName(QStringLiteral("ConfigListBox"));
    QStringList headings = {QStringLiteral("File#"), QStringLiteral("Class"), QStringLiteral("Legend name"),
                            QStringLiteral("Placement")};
    // A width of -1 marks the column that stretches (the legend name); the rest are fixed widths
    // in pixels.
    QList<int> widths = {35, 40, -1, 70};
    if (withType) {
        headings += QStringLiteral("Type");
        widths += 50;
    }
    headings += QStringLiteral("Color");
    widths += 50;
    ConfigListBox->setHeaderLabels(headings);
    ConfigListBox->header()->setStretchLastSection(false);
    for (int column = 0; column < widths.size(); ++column) {
        if (widths[column] < 0)
            ConfigListBox->header()->setSectionResizeMode(column, QHeaderView::Stretch);
        else
            ConfigListBox->setColumnWidth(column, widths[column]);
    }
    // SelectConfig in the wizard reads a row back by these same positions: 0 file number, 1 class,
    // 2 legend, 3 placement.
    ConfigListBox->SetFileNoColumn(0);
    ConfigListBox->SetClassColumn(1);
    ConfigListBox->SetLegendColumn(2);
    ConfigListBox->SetPlacementColumn(3);
    // Colour is the last column: index 4 without the type column, 5 with it.
    ConfigListBox->SetColorColumn(int(widths.size()) - 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(entry);
    layout->addLayout(buttons);
    layout->addWidget(separator);
    layout->addWidget(ConfigListBox, 1);
}
