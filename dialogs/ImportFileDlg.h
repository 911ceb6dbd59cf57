#pragma once

#include "dialogs/AKeyWindow.h"

#include <memory>

class AKeyPushButton;
class CFileData;
class CFileDataTableModel;
class CPreferences;
class IDialogServices;
class ImportFieldsPage;
class ImportFilePage;
class ImportPreviewPage;
class QStackedWidget;
class TipsTextbox;

// The three-page import wizard: page 1 locates a delimited text file, page 2
// chooses the separator and the heading option against a preview, page 3
// assigns columns to the roles start, end, class, direction and name and
// chooses the unit. It works on one data file and hands it back; nothing
// reaches a project before its owner takes the data file after Finish.
class ImportFileDlg : public AKeyWindow
{
    Q_OBJECT

public:
    ImportFileDlg(IDialogServices& services, CPreferences& preferences, QWidget* parent = nullptr);
    ~ImportFileDlg() override;

    // Makes the data file the wizard's and fills the controls from it; a
    // loaded one (a file being reconfigured) opens on page 3.
    void SetData(std::unique_ptr<CFileData> data);
    const CFileData& Data() const { return *mData; }
    // Hands the edited data file to the owner.
    std::unique_ptr<CFileData> TakeData();
    bool IsCanceled() const { return mCanceled; }

    // Points the wizard at a file and reads it, as if the user had typed its
    // name and folder and pressed Next (a file dropped on a window). On
    // failure the wizard stays on page 1 and has told the user why.
    void StartWithFile(const QString& path);

    // The page shown, 0 to 2.
    int CurrentPage() const;

    AKeyPushButton* BackButton() const { return mBackButton; }
    AKeyPushButton* NextButton() const { return mNextButton; }
    AKeyPushButton* FinishButton() const { return mFinishButton; }
    AKeyPushButton* CancelButton() const { return mCancelButton; }
    ImportFilePage* FilePage() const { return mFilePage; }
    ImportPreviewPage* PreviewPage() const { return mPreviewPage; }
    ImportFieldsPage* FieldsPage() const { return mFieldsPage; }
    TipsTextbox* TipsText() const { return mTipsText; }
    int NextSetButton() const { return mNextSetButton; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Initialize();
    void SetFile();
    void SetWindowStatus();
    void SetupPreviewData();
    void UpdateHeaderData();
    void SetupColumnSelect();
    void SetupDataView();
    int GetFileDataType(int row) const { return row; }
    void DoSet(int row);
    void DoUnset(int row);
    void SetNextSetButton(int row);

    void ShowPage(int page);
    void Browse();
    void Next();
    void Back();
    void Finish();
    void Cancel();
    void SeparatorChosen(int separatorType);
    void HeadingToggled(bool hasHeading);
    void UnitChosen(int index);
    void ShowFormat();
    void FormatChosen(int index);
    // Beeps and shows a message; a second line becomes the explanation.
    void Report(const QString& message, bool caution = false);

    IDialogServices& mServices;
    CPreferences& mPreferences;

    bool mSetupPreviewNow = false;
    std::unique_ptr<CFileData> mData;
    bool mDataViewLoaded = false;
    bool mCanceled = true;
    int mNextSetButton = 0;

    CFileDataTableModel* mPreviewModel = nullptr;
    QStackedWidget* mImportPanel = nullptr;
    ImportFilePage* mFilePage = nullptr;
    ImportPreviewPage* mPreviewPage = nullptr;
    ImportFieldsPage* mFieldsPage = nullptr;
    TipsTextbox* mTipsText = nullptr;
    AKeyPushButton* mBackButton = nullptr;
    AKeyPushButton* mNextButton = nullptr;
    AKeyPushButton* mFinishButton = nullptr;
    AKeyPushButton* mCancelButton = nullptr;
};
