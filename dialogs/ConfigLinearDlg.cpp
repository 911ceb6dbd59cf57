/*
 * Configures a linear view inside the shared view wizard. The constructor hands a new
 * LinearOptionsPage to ViewWizardDlg, finds it again among its children, and wires the title edit,
 * the placement popup, the list's row setup and three preview check boxes. LoadOptions copies the
 * view's settings into the page through MLinearViewRules::InputFromView. CheckInput gathers every
 * page field into an OptionsInput for MLinearViewRules::StoreOptions, and Field maps the field
 * named in the result back to its line edit. New and edited entries take their type from
 * ChosenType, which combines the placement popup with the type popup.
 */
#include "dialogs/ConfigLinearDlg.h"

#include "dialogs/AKeyCheckBox.h"
#include "dialogs/CComboPopupMenu.h"
#include "dialogs/LinearOptionsPage.h"
#include "dialogs/MEditFieldExt.h"
#include "dialogs/MPopupMenuExt.h"
#include "dialogs/ViewConfigListBox.h"
#include "dialogs/ViewEntriesPage.h"
#include "linear/CLinearViewConfig.h"
#include "linear/MLinearViewRules.h"
#include "project/CProject.h"
#include "views/MViewRules.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// The entries list shows each row's type name in this column. RowSelected reads that text back to
// reselect the type popup.
constexpr int kTypeColumn = 4;

}  // namespace

ConfigLinearDlg::ConfigLinearDlg(IDialogServices& services, QWidget* parent)
    : ViewWizardDlg(services, true, new LinearOptionsPage, QStringLiteral("Config Linear View"),
                    QStringLiteral("ConfigLinearView: "), parent)
{
    setObjectName(QStringLiteral("ConfigLinearDlg"));
    // The page is created inside the base-class initializer, so the pointer is recovered by
    // searching this dialog's children. findChild returns the first LinearOptionsPage it finds.
    mOptionsPage = findChild<LinearOptionsPage*>();
    mOptionsPage->ScalePopup->addItems(MLinearViewRules::ScaleLabels());
    connect(mOptionsPage->TitleEdit, &QLineEdit::editingFinished, this, &ConfigLinearDlg::UpdateWindowTitle);
    connect(EntriesPage()->PlacementPopup, &QComboBox::currentIndexChanged, this, &ConfigLinearDlg::PlacementChosen);
    connect(EntriesPage()->ConfigListBox, &ViewConfigListBox::SetupListRow, this, [this](int row) {
        // mData can be null before a view is loaded, and the list can ask for a row the view does
        // not hold. Either case leaves the type column unset.
        if (mData && row < mData->Count())
            EntriesPage()->ConfigListBox->topLevelItem(row)->setText(kTypeColumn, Linear()->TypeName(row));
    });
    // The check boxes take effect at once, so the preview shows them.
    ConnectPreviewSwitch(mOptionsPage->TitleCheckBox, &CViewConfig::SetDrawTitle);
    ConnectPreviewSwitch(mOptionsPage->MarkerNameCheckBox, &CLinearViewConfig::SetDrawMarkerNames);
    ConnectPreviewSwitch(mOptionsPage->LegendTitleCheckBox, &CViewConfig::SetDrawLegendTitle);
}

// This is an unchecked cast. It holds only while the base's mData is a CLinearViewConfig or null.
CLinearViewConfig* ConfigLinearDlg::Linear() const
{
    return static_cast<CLinearViewConfig*>(mData);
}

QLineEdit* ConfigLinearDlg::TitleEdit() const
{
    return mOptionsPage->TitleEdit;
}

void ConfigLinearDlg::ProjectSet()
{
    MarkerNamesAllowed();
}

// Besides disabling the box, this clears the view's stored flag, so a view loaded with names on
// stops drawing them once they are not allowed.
void ConfigLinearDlg::MarkerNamesAllowed()
{
    // Names can be drawn only when some data file has a name column.
    const bool allowed = mProject && mProject->MakerNameAssigned();
    mOptionsPage->MarkerNameCheckBox->setEnabled(allowed);
    // Without a view there is no stored flag to clear, and Linear() would be null.
    if (!allowed && mData) {
        Linear()->SetDrawMarkerNames(false);
        mOptionsPage->MarkerNameCheckBox->setChecked(false);
    }
}

// The order matters. Names are allowed or refused first, then the type popup is filled, then
// PlacementChosen forces the popup to match the current side, and only then are the view's values
// copied in.
void ConfigLinearDlg::LoadOptions()
{
    MarkerNamesAllowed();
    // The view fills the entries page's type popup through this CComboPopupMenu wrapper around it.
    CComboPopupMenu types(*EntriesPage()->TypePopup);
    Linear()->SetupTypePopup(types);
    PlacementChosen(EntriesPage()->PlacementPopup->currentIndex());
    const MLinearViewRules::OptionsInput input = MLinearViewRules::InputFromView(*Linear());
    LinearOptionsPage* page = mOptionsPage;
    page->LengthEdit->setText(input.mGenomeLength);
    page->TitleCheckBox->setChecked(input.mDrawTitle);
    page->LegendTitleCheckBox->setChecked(input.mDrawLegendTitle);
    page->MarkerNameCheckBox->setChecked(input.mDrawMarkerNames);
    page->LegendTitleEdit->setText(input.mLegendTitle);
    page->StartEdit->setText(input.mStart);
    page->EndEdit->setText(input.mEnd);
    page->ScalePopup->setCurrentIndex(input.mScaleIndex);
}

// On a side where the type cannot be chosen, the popup is set to the type TypeForSide gives and
// then disabled. On other sides it stays enabled at its current index.
void ConfigLinearDlg::PlacementChosen(int side)
{
    // Upper markers are bars without a type.
    QComboBox* types = EntriesPage()->TypePopup;
    const bool selectable = MLinearViewRules::TypeSelectable(side);
    if (!selectable)
        types->setCurrentIndex(MLinearViewRules::TypeForSide(side, types->currentIndex()));
    types->setEnabled(selectable);
}

// Entries take the type from TypeForSide rather than from the popup alone, so a side with a forced
// type always gets that type.
int ConfigLinearDlg::ChosenType() const
{
    return MLinearViewRules::TypeForSide(EntriesPage()->PlacementPopup->currentIndex(),
                                         EntriesPage()->TypePopup->currentIndex());
}

void ConfigLinearDlg::AddEntry(CFileData* file, const QString& className, const QString& legendName, int placement)
{
    // A new entry gets kNewEntryColor. SetEntry instead keeps the colour the row already has.
    Linear()->Add(file, className, legendName, placement, ChosenType(), kNewEntryColor);
}

void ConfigLinearDlg::SetEntry(int row, CFileData* file, const QString& className, const QString& legendName,
                               int placement)
{
    Linear()->Set(row, file, className, legendName, placement, ChosenType(), mData->DrawColor(row));
}

// After entries change, the End field is refilled from the view's EndLocate.
void ConfigLinearDlg::EntryChanged()
{
    MEditFieldExt::SetIntegerValue(*mOptionsPage->EndEdit, Linear()->EndLocate());
}

// The popup is matched by the type text in the row, not by an index.
void ConfigLinearDlg::RowSelected(int row)
{
    const QTreeWidgetItem* item = EntriesPage()->ConfigListBox->topLevelItem(row);
    MPopupMenuExt::SelectWithString(*EntriesPage()->TypePopup, item->text(kTypeColumn));
}

// Every field is read each time. StoreOptions both checks and stores the values, and the
// CViewInputCheck it returns names the field at fault, which Field turns into its line edit.
CViewInputCheck ConfigLinearDlg::CheckInput()
{
    LinearOptionsPage* page = mOptionsPage;
    MLinearViewRules::OptionsInput input;
    input.mTitle = page->TitleEdit->text();
    input.mDrawTitle = page->TitleCheckBox->isChecked();
    input.mDrawMarkerNames = page->MarkerNameCheckBox->isChecked();
    input.mDrawLegendTitle = page->LegendTitleCheckBox->isChecked();
    input.mLegendTitle = page->LegendTitleEdit->text();
    input.mGenomeLength = page->LengthEdit->text();
    input.mStart = page->StartEdit->text();
    input.mEnd = page->EndEdit->text();
    input.mScaleIndex = page->ScalePopup->currentIndex();
    return MLinearViewRules::StoreOptions(*Linear(), input);
}

// Fields that have no line edit on this page give nullptr.
QLineEdit* ConfigLinearDlg::Field(CViewInputCheck::Field field) const
{
    switch (field) {
    case CViewInputCheck::kTitleField:
        return mOptionsPage->TitleEdit;
    case CViewInputCheck::kLegendTitleField:
        return mOptionsPage->LegendTitleEdit;
    case CViewInputCheck::kGenomeLengthField:
        return mOptionsPage->LengthEdit;
    case CViewInputCheck::kStartField:
        return mOptionsPage->StartEdit;
    case CViewInputCheck::kEndField:
        return mOptionsPage->EndEdit;
    default:
        return nullptr;
    }
}
