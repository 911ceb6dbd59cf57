/*
 * Builds the widgets of the import wizard's field page and nothing else; the import dialog
 * connects them and fills in their text. A tab widget holds a Config tab and a Data tab. The
 * Config tab has the column list, a grid of kRoleRowCount role rows, a unit popup and a tips box.
 * Each role row has set and unset buttons, a caption and a label for the assigned column. The Data
 * tab holds a tree view that gets its model later. Role captions, keys and tips come from one
 * fixed table indexed by row number.
 */
#include "dialogs/ImportFieldsPage.h"

#include "dialogs/AKeyPushButton.h"
#include "dialogs/MKeyAcceleration.h"
#include "dialogs/MTableViewSetup.h"
#include "dialogs/MWizardFrame.h"
#include "dialogs/TipsTextbox.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QStringList>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// caption carries the '&' mnemonic, and a trailing '*' marks a required role. key is the letter
// given to the row's set button. tip holds the lines of the row's tip.
struct RoleText {
    const char* caption;
    const char* key;
    QStringList tip;
};

// Callers pass rows 0 to kRoleRowCount - 1, since the array is indexed directly. The entries are
// in row order: Start, End, Class, Direction, Name.
const RoleText& Role(int row)
{
    // A function-local static is built once, on first use. The array size is tied to
    // kRoleRowCount, so a sixth initializer would not compile.
    static const RoleText roles[ImportFieldsPage::kRoleRowCount] = {
        {"&Start:*", "S",
         {"Marker start Location", "Data type: Numeric", "Change of a unit is more possible than the next PopupMenu",
          "ex. 120, 130, 140"}},
        {"&End:*", "E",
         {"Marker end Location", "Data type: Numeric", "Change of a unit is more possible than the next PopupMenu",
          "ex. 150, 160, 170"}},
        {"Cl&ass:*", "A", {"Marker class", "Data type: String", "ex. 1, 2, 3"}},
        {"&Direction:", "D", {"Marker direction", "Data type: String", "ex. +, - or 0, 1"}},
        {"&Name:", "N", {"Marker name", "Data type: String", "ex. dnaA, dnaB, dnaC"}},
    };
    return roles[row];
}

}  // namespace

// The table holds plain char literals, so they are read as Latin-1.
QString ImportFieldsPage::RoleCaption(int row)
{
    return QString::fromLatin1(Role(row).caption);
}

QString ImportFieldsPage::RoleTip(int row)
{
    // For example, row 2 gives "Marker class\nData type: String\nex. 1, 2, 3", shown on three
    // lines in the tips box.
    return Role(row).tip.join(QLatin1Char('\n'));
}

ImportFieldsPage::ImportFieldsPage(QWidget* parent) : QWidget(parent)
{
    ConfigTab = new QTabWidget(this);
    ConfigTab->setObjectName(QStringLiteral("ConfigTab"));
    ConfigTab->setAccessibleName(QStringLiteral("Field options"));

    auto* config = new QWidget;
    DataListBox = new QListWidget(config);
    DataListBox->setObjectName(QStringLiteral("DataListBox"));
    DataListBox->setAccessibleName(QStringLiteral("Fields"));
    DataListBox->setMinimumWidth(150);

    auto* roles = new QGridLayout;
    roles->setHorizontalSpacing(6);
    roles->setVerticalSpacing(8);
    for (int row = 0; row < kRoleRowCount; ++row) {
        RoleRow& r = Rows[size_t(row)];
        // The accessible names of the buttons and the label are built from this text. It is the
        // caption after MKeyAcceleration::PlainCaption, with every ':' removed.
        const QString plain = MKeyAcceleration::PlainCaption(RoleCaption(row)).remove(QLatin1Char(':'));
        r.SetButton = new AKeyPushButton(QStringLiteral(">"), config);
        // Only the set button answers to the row's letter; the unset button gets no key.
        r.SetButton->AccelerationKey = QString::fromLatin1(Role(row).key);
        r.SetButton->setObjectName(QStringLiteral("SetButton%1").arg(row));
        r.SetButton->setAccessibleName(QStringLiteral("Set ") + plain);
        r.SetButton->setFixedWidth(32);
        r.UnsetButton = new AKeyPushButton(QStringLiteral("<"), config);
        r.UnsetButton->setObjectName(QStringLiteral("UnsetButton%1").arg(row));
        r.UnsetButton->setAccessibleName(QStringLiteral("Unset ") + plain);
        r.UnsetButton->setFixedWidth(32);
        r.SetCaption = new QLabel(RoleCaption(row), config);
        r.SetCaption->setObjectName(QStringLiteral("SetCaption%1").arg(row));
        // The caption's mnemonic moves focus to the set button.
        r.SetCaption->setBuddy(r.SetButton);
        r.SelectedText = new QLabel(config);
        r.SelectedText->setObjectName(QStringLiteral("SelectedText%1").arg(row));
        r.SelectedText->setAccessibleName(plain);
        r.SelectedText->setFrameShape(QFrame::StyledPanel);
        r.SelectedText->setFrameShadow(QFrame::Sunken);
        r.SelectedText->setMinimumWidth(140);
        // The label can be selected with the mouse, so the column title can be copied, but it
        // cannot be edited.
        r.SelectedText->setTextInteractionFlags(Qt::TextSelectableByMouse);
        roles->addWidget(r.SetButton, row, 0);
        roles->addWidget(r.UnsetButton, row, 1);
        roles->addWidget(r.SetCaption, row, 2);
        roles->addWidget(r.SelectedText, row, 3);
    }
    auto* unitCaption = new QLabel(QStringLiteral("Unit:"), config);
    UnitPopup = new QComboBox(config);
    UnitPopup->setObjectName(QStringLiteral("UnitPopup"));
    UnitPopup->setAccessibleName(QStringLiteral("Unit:"));
    UnitPopup->addItems({QStringLiteral("bp"), QStringLiteral("kbp")});
    unitCaption->setBuddy(UnitPopup);
    // The unit row sits below the last role row, in the caption and value columns.
    roles->addWidget(unitCaption, kRoleRowCount, 2);
    roles->addWidget(UnitPopup, kRoleRowCount, 3, Qt::AlignLeft);
    // Only the value column stretches, so the assigned-column labels take any extra width.
    roles->setColumnStretch(3, 1);

    // The tips box is placed in the layout through its parent widget, the container that
    // MWizardFrame::AddTips puts it in.
    ConfigTipsText = MWizardFrame::AddTips(*config, QStringLiteral("ConfigTips"), 4);
    ConfigTipsText->setAccessibleName(QStringLiteral("Field tips"));

    auto* right = new QVBoxLayout;
    right->addLayout(roles);
    right->addWidget(ConfigTipsText->parentWidget(), 1);
    auto* configLayout = new QHBoxLayout(config);
    // The column list and the role area share the width in a 1:2 ratio.
    configLayout->addWidget(DataListBox, 1);
    configLayout->addLayout(right, 2);
    ConfigTab->addTab(config, QStringLiteral("Config"));

    auto* dataTab = new QWidget;
    DataViewList = new QTreeView(dataTab);
    DataViewList->setObjectName(QStringLiteral("DataViewList"));
    DataViewList->setAccessibleName(QStringLiteral("Data"));
    // No model is set here. The import dialog attaches one the first time the Data tab is shown.
    MTableViewSetup::SetupPreviewList(*DataViewList);
    auto* dataLayout = new QVBoxLayout(dataTab);
    dataLayout->addWidget(DataViewList);
    ConfigTab->addTab(dataTab, QStringLiteral("Data"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(ConfigTab);
}
