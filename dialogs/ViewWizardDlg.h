#pragma once

#include "dialogs/AKeyWindow.h"
#include "views/CViewInputCheck.h"

#include <QCheckBox>
#include <QList>
#include <QString>

class AKeyPushButton;
class CFileData;
class CProject;
class CViewConfig;
class CViewPreviewCanvas;
class IDialogServices;
class QLineEdit;
class QStackedWidget;
class TipsTextbox;
class ViewEntriesPage;

// What the circular and the linear view wizards share: two pages, the
// entries of the view (page 0) and its options (page 1), a schematic preview
// beside them that follows every change, and Back, Next, Finish and Cancel.
// The wizard edits the view it is given in place; its caller decides what
// becomes of it (a new view dropped on cancel, an edited clone copied back
// on finish).
class ViewWizardDlg : public AKeyWindow
{
    Q_OBJECT

public:
    ~ViewWizardDlg() override;

    void SetProject(CProject* project);
    void SetData(CViewConfig* view);
    CViewConfig* Data() const { return mData; }
    bool IsCanceled() const { return mCanceled; }
    // On: opens on the options page when the view has entries.
    void SetEditMode(bool editMode);

    int CurrentPage() const;
    ViewEntriesPage* EntriesPage() const { return mEntriesPage; }
    CViewPreviewCanvas* PreviewCanvas() const { return mPreviewCanvas; }
    TipsTextbox* TipsText() const { return mTipsText; }
    AKeyPushButton* BackButton() const { return mBackButton; }
    AKeyPushButton* NextButton() const { return mNextButton; }
    AKeyPushButton* FinishButton() const { return mFinishButton; }
    AKeyPushButton* CancelButton() const { return mCancelButton; }

protected:
    // The colour of a new entry; the user picks colours in the list.
    static constexpr quint32 kNewEntryColor = 0xFF0000;

    ViewWizardDlg(IDialogServices& services, bool withType, QWidget* optionsPage, const QString& initialTitle,
                  const QString& titlePrefix, QWidget* parent);

    // What each kind of view adds.
    virtual QLineEdit* TitleEdit() const = 0;
    virtual void LoadOptions() = 0;
    virtual void AddEntry(CFileData* file, const QString& className, const QString& legendName, int placement) = 0;
    // Replaces the entry, keeping its colour.
    virtual void SetEntry(int row, CFileData* file, const QString& className, const QString& legendName,
                          int placement) = 0;
    virtual void EntryChanged() {}
    virtual void RowSelected(int) {}
    virtual void ProjectSet() {}
    // Stores the options page into the view and checks it (Finish then
    // shows the largest location in a refused length, and the title).
    virtual CViewInputCheck CheckInput() = 0;
    // The field a failed check selects.
    virtual QLineEdit* Field(CViewInputCheck::Field field) const = 0;

    void UpdatePreview();
    void UpdateWindowTitle();
    void SetWindowStatus();
    // A check box of the options page that takes effect at once, so that
    // the preview shows it: `set` stores it into the view.
    template <class View>
    void ConnectPreviewSwitch(QCheckBox* box, void (View::*set)(bool))
    {
        connect(box, &QCheckBox::toggled, this, [this, set](bool on) {
            if (mData) {
                (static_cast<View*>(mData)->*set)(on);
                UpdatePreview();
            }
        });
    }

    IDialogServices& mServices;
    CViewConfig* mData = nullptr;
    CProject* mProject = nullptr;

private:
    void Initialize();
    void SetupFilePopup();
    void FilePopupSelect(int index);
    void ClassPopupSelect(int index);
    void AddConfig();
    void SelectConfig(int row);
    void SetConfig(int row);
    void RemoveConfig(int row);
    void ShowPage(int page);
    void Finish();
    void Cancel();
    void UpdateEntryButtons();

    bool mCanceled = true;
    QString mSelectedClass;
    QList<CFileData*> mFile;
    QString mTitlePrefix;

    TipsTextbox* mTipsText = nullptr;
    QStackedWidget* mConfigPagePanel = nullptr;
    ViewEntriesPage* mEntriesPage = nullptr;
    CViewPreviewCanvas* mPreviewCanvas = nullptr;
    AKeyPushButton* mBackButton = nullptr;
    AKeyPushButton* mNextButton = nullptr;
    AKeyPushButton* mFinishButton = nullptr;
    AKeyPushButton* mCancelButton = nullptr;
    AKeyPushButton* mOKButton = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};
