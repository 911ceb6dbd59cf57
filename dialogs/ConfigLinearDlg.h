#pragma once

#include "dialogs/ViewWizardDlg.h"

class CLinearViewConfig;
class LinearOptionsPage;

// The linear view wizard: entries above or below the axis, as rectangles,
// ovals or arrows, then title, marker names, legend heading, genome length,
// the range shown and the scale.
class ConfigLinearDlg : public ViewWizardDlg
{
    Q_OBJECT

public:
    explicit ConfigLinearDlg(IDialogServices& services, QWidget* parent = nullptr);

    LinearOptionsPage* OptionsPage() const { return mOptionsPage; }

protected:
    QLineEdit* TitleEdit() const override;
    void LoadOptions() override;
    void AddEntry(CFileData* file, const QString& className, const QString& legendName, int placement) override;
    void SetEntry(int row, CFileData* file, const QString& className, const QString& legendName,
                  int placement) override;
    void EntryChanged() override;
    void RowSelected(int row) override;
    void ProjectSet() override;
    CViewInputCheck CheckInput() override;
    QLineEdit* Field(CViewInputCheck::Field field) const override;

private:
    CLinearViewConfig* Linear() const;
    void PlacementChosen(int side);
    int ChosenType() const;
    void MarkerNamesAllowed();

    LinearOptionsPage* mOptionsPage;
};
