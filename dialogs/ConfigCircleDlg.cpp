/*
 * Ties the circular view wizard to its options page and its CCircleViewConfig. LoadOptions copies
 * the view's values into the page through MCircleViewRules::InputFromView. CheckInput gathers the
 * page into an OptionsInput and hands it to MCircleViewRules::StoreOptions, and Field maps the
 * field a check reports back to the line edit to point at. Entries reach the view through its Add
 * and Set.
 */
#include "dialogs/ConfigCircleDlg.h"

#include "dialogs/AKeyCheckBox.h"
#include "dialogs/AKeyRadioButton.h"
#include "dialogs/CircleOptionsPage.h"
#include "views/CCircleViewConfig.h"
#include "views/MCircleViewRules.h"
#include "views/MViewRules.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>


ConfigCircleDlg::ConfigCircleDlg(IDialogServices& services, QWidget* parent)
    : ViewWizardDlg(services, false, new CircleOptionsPage, QStringLiteral("Config Circle View"),
                    QStringLiteral("ConfigCircleView: "), parent)
{
    setObjectName(QStringLiteral("ConfigCircleDlg"));
    // findChild finds the page only once the base class has made it a descendant of this dialog;
    // every later use dereferences mOptionsPage unchecked.
    mOptionsPage = findChild<CircleOptionsPage*>();
    // The window title is refreshed only when editing of the title ends, not on each keystroke.
    connect(mOptionsPage->TitleEdit, &QLineEdit::editingFinished, this, &ConfigCircleDlg::UpdateWindowTitle);
    // The check boxes take effect at once, so the preview shows them.
    ConnectPreviewSwitch(mOptionsPage->TitleCheckBox, &CViewConfig::SetDrawTitle);
    ConnectPreviewSwitch(mOptionsPage->LegendTitleCheckBox, &CViewConfig::SetDrawLegendTitle);
}

CCircleViewConfig* ConfigCircleDlg::Circle() const
{
    // mData is taken to be a CCircleViewConfig; the static cast does not check it.
    return static_cast<CCircleViewConfig*>(mData);
}

QLineEdit* ConfigCircleDlg::TitleEdit() const
{
    return mOptionsPage->TitleEdit;
}

void ConfigCircleDlg::LoadOptions()
{
    const MCircleViewRules::OptionsInput input = MCircleViewRules::InputFromView(*Circle());
    CircleOptionsPage* page = mOptionsPage;
    page->LengthEdit->setText(input.mGenomeLength);
    page->TitleCheckBox->setChecked(input.mDrawTitle);
    page->LegendTitleCheckBox->setChecked(input.mDrawLegendTitle);
    page->LegendTitleEdit->setText(input.mLegendTitle);
    page->ScaleCheckBox->setChecked(input.mDrawScale);
    // The group is set explicitly because setChecked emits toggled only on a change, so an
    // unchanged check box would leave the group's state as it was.
    page->ScaleGroupBox->setEnabled(input.mDrawScale);
    page->ScaleDividesRadioButton->setChecked(input.mScaleByDivides);
    page->ScaleLengthRadioButton->setChecked(!input.mScaleByDivides);
    page->ScaleDividesPopup->setCurrentIndex(MCircleViewRules::ScaleDividesRow(input.mScaleDivides));
    page->ScaleLengthEdit->setText(input.mScaleLength);
}

void ConfigCircleDlg::AddEntry(CFileData* file, const QString& className, const QString& legendName, int placement)
{
    // New entries get kNewEntryColor, while SetEntry keeps the row's current draw colour.
    mData->Add(file, className, legendName, placement, kNewEntryColor);
}

void ConfigCircleDlg::SetEntry(int row, CFileData* file, const QString& className, const QString& legendName,
                               int placement)
{
    mData->Set(row, file, className, legendName, placement, mData->DrawColor(row));
}

CViewInputCheck ConfigCircleDlg::CheckInput()
{
    CircleOptionsPage* page = mOptionsPage;
    MCircleViewRules::OptionsInput input;
    input.mTitle = page->TitleEdit->text();
    input.mDrawTitle = page->TitleCheckBox->isChecked();
    input.mDrawLegendTitle = page->LegendTitleCheckBox->isChecked();
    input.mLegendTitle = page->LegendTitleEdit->text();
    input.mGenomeLength = page->LengthEdit->text();
    input.mDrawScale = page->ScaleCheckBox->isChecked();
    input.mScaleByDivides = page->ScaleDividesRadioButton->isChecked();
    // With no popup row chosen the divides count is 0, left for StoreOptions to judge.
    input.mScaleDivides = page->ScaleDividesPopup->currentIndex() >= 0
                              ? page->ScaleDividesPopup->currentText().toInt()
                              : 0;
    input.mScaleLength = page->ScaleLengthEdit->text();
    const CViewInputCheck check = MCircleViewRules::StoreOptions(*Circle(), input);
    // A scale length is checked with the scale off too; its field cannot take
    // the focus then, so the switch that opens it does.
    if (check.mField == CViewInputCheck::kScaleLengthField && !page->ScaleGroupBox->isEnabled())
        page->ScaleCheckBox->setFocus(Qt::OtherFocusReason);
    return check;
}

QLineEdit* ConfigCircleDlg::Field(CViewInputCheck::Field field) const
{
    switch (field) {
    case CViewInputCheck::kTitleField:
        return mOptionsPage->TitleEdit;
    case CViewInputCheck::kLegendTitleField:
        return mOptionsPage->LegendTitleEdit;
    case CViewInputCheck::kGenomeLengthField:
        return mOptionsPage->LengthEdit;
    case CViewInputCheck::kScaleLengthField:
        // No field is returned while the scale group is disabled, since its field cannot take the
        // focus; CheckInput has focused ScaleCheckBox instead.
        return mOptionsPage->ScaleGroupBox->isEnabled() ? mOptionsPage->ScaleLengthEdit : nullptr;
    // Any other field code has no line edit on this page.
    default:
        return nullptr;
    }
}
