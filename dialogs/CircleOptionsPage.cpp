/*
 * Lays out the circular view wizard's first page and exposes its controls as public members for
 * the dialog to fill and read. A grid holds, row by row, the view title field, the draw-title
 * switch, the legend title switch with its field, and the genome length field. Below them sits the
 * scale switch beside a group holding a divides popup and a length field. The popup lists the
 * allowed divide counts with 10 preselected. Nothing here reads or writes a view.
 */
#include "dialogs/CircleOptionsPage.h"

#include "dialogs/AKeyCheckBox.h"
#include "dialogs/AKeyRadioButton.h"
#include "dialogs/MOptionsLayout.h"
#include "views/MCircleViewRules.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CircleOptionsPage::CircleOptionsPage(QWidget* parent) : QWidget(parent)
{
    auto* grid = new QGridLayout;
    // Rows 0 and 3 are built by MOptionsLayout::CaptionedField, which places its field in the grid
    // and returns it.
    TitleEdit = MOptionsLayout::CaptionedField(*grid, 0, QStringLiteral("View Title:"), QStringLiteral("TitleEdit"));
    TitleCheckBox = new AKeyCheckBox(QStringLiteral("Draw &View Title"), this);
    TitleCheckBox->setObjectName(QStringLiteral("TitleCheckBox"));
    grid->addWidget(TitleCheckBox, 1, 1);
    LegendTitleCheckBox = new AKeyCheckBox(QStringLiteral("Legend &Title:"), this);
    LegendTitleCheckBox->setObjectName(QStringLiteral("LegendTitleCheckBox"));
    LegendTitleEdit = new QLineEdit(QStringLiteral("Legend"), this);
    LegendTitleEdit->setObjectName(QStringLiteral("LegendTitleEdit"));
    LegendTitleEdit->setAccessibleName(QStringLiteral("Legend title"));
    grid->addWidget(LegendTitleCheckBox, 2, 0);
    grid->addWidget(LegendTitleEdit, 2, 1);
    LengthEdit = MOptionsLayout::CaptionedField(*grid, 3, QStringLiteral("Genome Length:"),
                                                QStringLiteral("LengthEdit"), QStringLiteral("bp"));

    ScaleCheckBox = new AKeyCheckBox(QStringLiteral("Scal&e:"), this);
    ScaleCheckBox->setObjectName(QStringLiteral("ScaleCheckBox"));
    ScaleGroupBox = new QGroupBox(this);
    ScaleGroupBox->setObjectName(QStringLiteral("ScaleGroupBox"));
    // Both radio buttons have ScaleGroupBox as parent, so Qt's auto-exclusivity makes them a
    // single choice.
    ScaleDividesRadioButton = new AKeyRadioButton(QStringLiteral("&Divides:"), ScaleGroupBox);
    ScaleDividesRadioButton->setObjectName(QStringLiteral("ScaleDividesRadioButton"));
    ScaleDividesPopup = new QComboBox(ScaleGroupBox);
    ScaleDividesPopup->setObjectName(QStringLiteral("ScaleDividesPopup"));
    ScaleDividesPopup->setAccessibleName(QStringLiteral("Divides"));
    for (int32_t divides : MCircleViewRules::ScaleDividesChoices())
        ScaleDividesPopup->addItem(QString::number(divides));
    // ScaleDividesRow turns a divide count into its popup row; 10 is the starting choice.
    ScaleDividesPopup->setCurrentIndex(MCircleViewRules::ScaleDividesRow(10));
    ScaleLengthRadioButton = new AKeyRadioButton(QStringLiteral("&Length:"), ScaleGroupBox);
    ScaleLengthRadioButton->setObjectName(QStringLiteral("ScaleLengthRadioButton"));
    ScaleLengthEdit = new QLineEdit(ScaleGroupBox);
    ScaleLengthEdit->setObjectName(QStringLiteral("ScaleLengthEdit"));
    ScaleLengthEdit->setAccessibleName(QStringLiteral("Scale length"));
    auto* scale = new QGridLayout(ScaleGroupBox);
    scale->addWidget(ScaleDividesRadioButton, 0, 0);
    scale->addWidget(ScaleDividesPopup, 0, 1, Qt::AlignLeft);
    scale->addWidget(ScaleLengthRadioButton, 1, 0);
    scale->addWidget(ScaleLengthEdit, 1, 1);
    scale->addWidget(new QLabel(QStringLiteral("bp"), ScaleGroupBox), 1, 2);
    scale->setColumnStretch(1, 1);
    grid->addWidget(ScaleCheckBox, 4, 0, Qt::AlignTop);
    grid->addWidget(ScaleGroupBox, 4, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    // The group follows its check box.
    ScaleGroupBox->setEnabled(false);
    connect(ScaleCheckBox, &QCheckBox::toggled, ScaleGroupBox, &QWidget::setEnabled);

    auto* layout = new QVBoxLayout(this);
    // Zero margins leave spacing to the wizard around the page, and the stretch keeps the grid at
    // the top.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(grid);
    layout->addStretch(1);
}
