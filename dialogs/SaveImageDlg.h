#pragma once

#include "dialogs/AKeyWindow.h"

class AKeyPushButton;
class AKeyRadioButton;
class CPreferences;
class IDialogServices;
class QComboBox;

// The sheet in which the user picks the kind of image a map is saved as: a
// bitmap at screen or at double resolution (PNG or PICT), or a vector
// picture. The last choice is remembered.
class SaveImageDlg : public AKeyWindow
{
    Q_OBJECT

public:
    SaveImageDlg(IDialogServices& services, CPreferences& preferences, QWidget* parent = nullptr);

    bool IsCanceled() const { return mCancel; }
    // Runs the sheet on the window; true when confirmed (the choice is then
    // remembered).
    bool OpenDialog(QWidget* window);
    // 0 low-resolution bitmap, 1 high-resolution bitmap, 2 vector.
    int Format() const { return mFormat; }
    QString FileFilter() const;
    QString FileExt() const;
    QString FileType() const { return mFileType; }

    AKeyRadioButton* LowResRBtn() const { return mLowResRBtn; }
    AKeyRadioButton* HighResRBtn() const { return mHighResRBtn; }
    AKeyRadioButton* VectorRBtn() const { return mVectorRBtn; }
    QComboBox* FileTypePopup() const { return mFileTypePopup; }
    AKeyPushButton* OKBtn() const { return mOKBtn; }
    AKeyPushButton* CancelBtn() const { return mCancelBtn; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Open();
    void FormatChosen(int format);

    IDialogServices& mServices;
    CPreferences& mPreferences;
    bool mCancel = true;
    int mFormat = 0;
    QString mFileType;

    AKeyRadioButton* mLowResRBtn;
    AKeyRadioButton* mHighResRBtn;
    AKeyRadioButton* mVectorRBtn;
    QComboBox* mFileTypePopup;
    AKeyPushButton* mCancelBtn;
    AKeyPushButton* mOKBtn;
};
