/*
 * Builds page 2 of the import wizard: a group of two separator buttons, the heading check box and
 * a preview list stacked vertically, exposed as public pointers for the wizard to wire and fill.
 */
#include "dialogs/ImportPreviewPage.h"

#include "dialogs/AKeyCheckBox.h"
#include "dialogs/AKeyRadioButton.h"
#include "dialogs/MTableViewSetup.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QTreeView>
#include <QVBoxLayout>

ImportPreviewPage::ImportPreviewPage(QWidget* parent) : QWidget(parent)
{
    auto* group = new QGroupBox(QStringLiteral("Choose the delimiter that separates your fields"), this);
    group->setObjectName(QStringLiteral("ChooseDelimiterGroupBox"));
    // Both separator buttons are children of the same group box, and neither is checked here.
    TabDelimiterRadioButton = new AKeyRadioButton(QStringLiteral("&Tab"), group);
    TabDelimiterRadioButton->setObjectName(QStringLiteral("TabDelimiterRadioButton"));
    CommaDelimiterRadioButton = new AKeyRadioButton(QStringLiteral("Co&mma"), group);
    CommaDelimiterRadioButton->setObjectName(QStringLiteral("CommaDelimiterRadioButton"));
    auto* groupLayout = new QHBoxLayout(group);
    groupLayout->addWidget(TabDelimiterRadioButton);
    groupLayout->addSpacing(24);
    groupLayout->addWidget(CommaDelimiterRadioButton);
    groupLayout->addStretch(1);

    FirstRowTitleCheckBox = new AKeyCheckBox(QStringLiteral("First &row contains field names"), this);
    FirstRowTitleCheckBox->setObjectName(QStringLiteral("FirstRowTitleCheckBox"));

    PreviewDataListBox = new QTreeView(this);
    PreviewDataListBox->setObjectName(QStringLiteral("PreviewDataListBox"));
    PreviewDataListBox->setAccessibleName(QStringLiteral("Preview"));
    // The preview list is configured by MTableViewSetup; this page only places it.
    MTableViewSetup::SetupPreviewList(*PreviewDataListBox);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 6);
    layout->setSpacing(10);
    layout->addWidget(group);
    layout->addWidget(FirstRowTitleCheckBox);
    // Stretch factor 1 gives the preview all extra height, while the group and check box keep
    // their natural size.
    layout->addWidget(PreviewDataListBox, 1);
}
