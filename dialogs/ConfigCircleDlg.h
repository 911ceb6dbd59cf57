#pragma once

#include "dialogs/ViewWizardDlg.h"

class CCircleViewConfig;
class CircleOptionsPage;

// The circular view wizard: entries on rings and pin rows, then title,
// legend heading, genome length and scale.
class ConfigCircleDlg : public ViewWizardDlg
{
    Q_OBJECT

public:
    explicit ConfigCircleDlg(IDialogServices& services, QWidget* parent = nullptr);

    CircleOptionsPage* OptionsPage() const { return mOptionsPage; }

protected:
    QLineEdit* TitleEdit() const override;
    void LoadOptions() override;
    void AddEntry(CFileData* file, const QString& className, const QString& legendName, int placement) override;
    void SetEntry(int row, CFileData* file, const QString& className, const QString& legendName,
                  int placement) override;
    CViewInputCheck CheckInput() override;
    QLineEdit* Field(CViewInputCheck::Field field) const override;

private:
    CCircleViewConfig* Circle() const;

    CircleOptionsPage* mOptionsPage;
};
