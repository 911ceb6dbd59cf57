/*
 * Implements the image-format sheet, whose constructor builds three radio buttons, a file-type
 * popup and OK/Cancel, wires them, and loads the last choice from the preferences through Open.
 * OpenDialog mirrors mFormat and mFileType into the controls, runs the sheet, and writes the
 * choice back to the preferences only when OK ended it. mCancel records which button hid the
 * sheet, and Escape and Return are routed to those same buttons. FileFilter and FileExt are
 * derived from the stored format and type.
 */
#include "dialogs/SaveImageDlg.h"

#include "dialogs/AKeyPushButton.h"
#include "dialogs/AKeyRadioButton.h"
#include "dialogs/IDialogServices.h"
#include "export/MImageExport.h"
#include "storage/CPreferences.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

SaveImageDlg::SaveImageDlg(IDialogServices& services, CPreferences& preferences, QWidget* parent)
    : AKeyWindow(parent, Qt::Sheet | Qt::Dialog), mServices(services), mPreferences(preferences)
{
    setWindowTitle(QStringLiteral("Select Image Format"));
    setObjectName(QStringLiteral("SaveImageDlg"));
    mLowResRBtn = new AKeyRadioButton(QStringLiteral("&Low resolution Bitmap Image"), this);
    mLowResRBtn->setObjectName(QStringLiteral("LowResRBtn"));
    mHighResRBtn = new AKeyRadioButton(QStringLiteral("&High resolution Bitmap Image"), this);
    mHighResRBtn->setObjectName(QStringLiteral("HighResRBtn"));
    mVectorRBtn = new AKeyRadioButton(QStringLiteral("&Vector Image"), this);
    mVectorRBtn->setObjectName(QStringLiteral("VectorRBtn"));
    mFileTypePopup = new QComboBox(this);
    mFileTypePopup->setObjectName(QStringLiteral("FileTypePopup"));
    mFileTypePopup->setAccessibleName(QStringLiteral("Bitmap file type"));
    mCancelBtn = new AKeyPushButton(QStringLiteral("&Cancel"), this);
    mCancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    mOKBtn = new AKeyPushButton(QStringLiteral("&OK"), this);
    mOKBtn->setObjectName(QStringLiteral("OKBtn"));
    mOKBtn->setDefault(true);

    auto* choices = new QGridLayout;
    choices->setVerticalSpacing(12);
    choices->addWidget(mLowResRBtn, 0, 0);
    choices->addWidget(mHighResRBtn, 1, 0);
    choices->addWidget(mVectorRBtn, 2, 0);
    // The popup spans the rows of the two bitmap choices and is centred between them, since only
    // bitmaps have a file type.
    choices->addWidget(mFileTypePopup, 0, 1, 2, 1, Qt::AlignVCenter);
    choices->setColumnStretch(0, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(mCancelBtn);
    buttons->addWidget(mOKBtn);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 14, 20, 14);
    layout->addLayout(choices);
    layout->addStretch(1);
    layout->addLayout(buttons);
    resize(385, 186);

    connect(mLowResRBtn, &QRadioButton::clicked, this, [this] { FormatChosen(0); });
    connect(mHighResRBtn, &QRadioButton::clicked, this, [this] { FormatChosen(1); });
    connect(mVectorRBtn, &QRadioButton::clicked, this, [this] { FormatChosen(2); });
    // Row 1 is PNG and any other row is PICT, matching the order in which Open adds the items.
    connect(mFileTypePopup, &QComboBox::currentIndexChanged, this, [this](int row) {
        mFileType = row == 1 ? MImageExport::kPngFileType : MImageExport::kPictFileType;
    });
    connect(mOKBtn, &QPushButton::clicked, this, [this] {
        mCancel = false;
        hide();
    });
    connect(mCancelBtn, &QPushButton::clicked, this, [this] {
        mCancel = true;
        hide();
    });
    // The stored choice is read here, when the sheet is built.
    Open();
}

void SaveImageDlg::Open()
{
    const QString formatKey = QString::fromLatin1(CPreferences::kSaveImageFormat);
    const QString typeKey = QString::fromLatin1(CPreferences::kSaveImageFileType);
    mFormat = 0;
    // Any stored format other than 1 or 2 falls back to 0, so a missing or out-of-range value
    // gives the low-resolution bitmap.
    if (mPreferences.HasKey(formatKey)) {
        const int stored = mPreferences.Value(formatKey).toInt();
        if (stored == 1 || stored == 2)
            mFormat = stored;
    }
    {
        // Signals are blocked so that clearing and refilling the popup does not fire
        // currentIndexChanged and overwrite mFileType before it is read below.
        const QSignalBlocker quiet(mFileTypePopup);
        mFileTypePopup->clear();
        mFileTypePopup->addItems({QStringLiteral("PICT"), QStringLiteral("PNG")});
    }
    // Any stored type other than PNG reads as PICT; with no stored type, PNG is the default.
    if (mPreferences.HasKey(typeKey))
        mFileType = mPreferences.Value(typeKey).toString() == MImageExport::kPngFileType ? MImageExport::kPngFileType
                                                                                         : MImageExport::kPictFileType;
    else
        mFileType = MImageExport::kPngFileType;
}

void SaveImageDlg::FormatChosen(int format)
{
    mFormat = format;
    // A vector image is always a picture of its own kind.
    mFileTypePopup->setEnabled(format != 2);
}

bool SaveImageDlg::OpenDialog(QWidget*)
{
    // The sheet counts as cancelled until OK is clicked, so ending it any other way reports a
    // cancel.
    mCancel = true;
    AKeyRadioButton* chosen = mFormat == 1 ? mHighResRBtn : mFormat == 2 ? mVectorRBtn : mLowResRBtn;
    chosen->setChecked(true);
    {
        // setCurrentIndex fires the popup's change handler, which rewrites mFileType; the value is
        // saved first and put back afterwards so the handler cannot replace it.
        const QString type = mFileType;
        mFileTypePopup->setCurrentIndex(type == MImageExport::kPngFileType ? 1 : 0);
        mFileType = type;
    }
    mFileTypePopup->setEnabled(mFormat != 2);
    // mCancel is set by whichever button hid the sheet.
    mServices.RunModal(*this);
    close();
    if (mCancel)
        return false;
    // The choice is stored only on OK, so the next sheet that is built starts from it.
    mPreferences.SetValue(QString::fromLatin1(CPreferences::kSaveImageFormat), mFormat);
    mPreferences.SetValue(QString::fromLatin1(CPreferences::kSaveImageFileType), mFileType);
    return true;
}

QString SaveImageDlg::FileFilter() const
{
    return MImageExport::FileFilter(mFormat, mFileType);
}

QString SaveImageDlg::FileExt() const
{
    return MImageExport::FileExt(mFormat, mFileType);
}

// Escape and Return click the buttons, so keyboard and mouse take the same path through mCancel
// and hide.
void SaveImageDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        mCancelBtn->click();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        mOKBtn->click();
        return;
    }
    AKeyWindow::keyPressEvent(event);
}
