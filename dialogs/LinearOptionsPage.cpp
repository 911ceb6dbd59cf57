/*
 * Builds the linear view wizard's options page: one untitled group box whose grid holds rows 0 to
 * 7, with captions in column 0, controls in column 1 and units in column 2, plus a nested Locate
 * box for the range. The wizard reads and fills the public pointers.
 */
#include "dialogs/LinearOptionsPage.h"

#include "dialogs/AKeyCheckBox.h"
#include "dialogs/MOptionsLayout.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

LinearOptionsPage::LinearOptionsPage(QWidget* parent) : QWidget(parent)
{
    auto* options = new QGroupBox(this);
    options->setObjectName(QStringLiteral("GroupBox4"));
    auto* grid = new QGridLayout(options);
    // CaptionedField fills a whole row, so the check boxes below go in column 1, under the title
    // field rather than under its caption.
    TitleEdit = MOptionsLayout::CaptionedField(*grid, 0, QStringLiteral("View Title:"), QStringLiteral("TitleEdit"));
    TitleCheckBox = new AKeyCheckBox(QStringLiteral("Draw &View Title"), options);
    TitleCheckBox->setObjectName(QStringLiteral("TitleCheckBox"));
    grid->addWidget(TitleCheckBox, 1, 1);
    MarkerNameCheckBox = new AKeyCheckBox(QStringLiteral("Show &marker names"), options);
    MarkerNameCheckBox->setObjectName(QStringLiteral("MarkerNameCheckBox"));
    grid->addWidget(MarkerNameCheckBox, 2, 1);
    LegendTitleCheckBox = new AKeyCheckBox(QStringLiteral("Legend &Title:"), options);
    LegendTitleCheckBox->setObjectName(QStringLiteral("LegendTitleCheckBox"));
    LegendTitleEdit = new QLineEdit(options);
    LegendTitleEdit->setObjectName(QStringLiteral("LegendTitleEdit"));
    LegendTitleEdit->setAccessibleName(QStringLiteral("Legend title"));
    // The legend check box takes the caption column beside its field, so the field's accessible
    // name is set by hand instead of through CaptionedField.
    grid->addWidget(LegendTitleCheckBox, 3, 0);
    grid->addWidget(LegendTitleEdit, 3, 1);
    auto* separator = new QFrame(options);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    // The separator spans all three columns between the view settings and the genome length.
    grid->addWidget(separator, 4, 0, 1, 3);
    LengthEdit = MOptionsLayout::CaptionedField(*grid, 5, QStringLiteral("Genome Length:"),
                                                QStringLiteral("LengthEdit"), QStringLiteral("bp"));

    auto* locate = new QGroupBox(QStringLiteral("Locate"), options);
    locate->setObjectName(QStringLiteral("LocateGroupBox"));
    auto* range = new QGridLayout(locate);
    StartEdit = MOptionsLayout::CaptionedField(*range, 0, QStringLiteral("Start:"), QStringLiteral("StartEdit"),
                                               QStringLiteral("bp"));
    EndEdit = MOptionsLayout::CaptionedField(*range, 1, QStringLiteral("End"), QStringLiteral("EndEdit"),
                                             QStringLiteral("bp"));
    range->setColumnStretch(1, 1);
    // The Locate box has its own grid and sits in row 6 across all three columns; its column 1
    // stretch widens the Start and End fields.
    grid->addWidget(locate, 6, 0, 1, 3);

    auto* scaleCaption = new QLabel(QStringLiteral("Scale:"), options);
    ScalePopup = new QComboBox(options);
    ScalePopup->setObjectName(QStringLiteral("ScalePopup"));
    ScalePopup->setAccessibleName(QStringLiteral("Scale:"));
    scaleCaption->setBuddy(ScalePopup);
    // The scale row is built by hand because CaptionedField makes only text fields; the popup gets
    // no items here.
    grid->addWidget(scaleCaption, 7, 0);
    grid->addWidget(ScalePopup, 7, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("bp"), options), 7, 2);
    grid->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    // Zero margins and the trailing stretch keep the group box flush with the page and at its top.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(options);
    layout->addStretch(1);
}
