/*
 * Runs the three-page import wizard: file and format, separator and heading preview, then
 * assigning columns to roles. The dialog owns the CFileData being built, and one
 * CFileDataTableModel shows it in the preview list and, once asked for, in the Data tab. Next
 * loads the source on page 0 and fills the column list on page 1. Finish checks the data with
 * MImportRules::CheckFinish, clears mCanceled and closes, after which the owner reads mCanceled
 * and TakeData. mSetupPreviewNow mutes the separator and heading handlers while the code sets
 * those controls itself. The model is detached before the data it reads is replaced.
 */
#include "dialogs/ImportFileDlg.h"

#include "core/CFileData.h"
#include "core/CTable.h"
#include "core/MImportRules.h"
#include "dialogs/AKeyCheckBox.h"
#include "dialogs/AKeyPushButton.h"
#include "dialogs/AKeyRadioButton.h"
#include "dialogs/CFileDataTableModel.h"
#include "dialogs/IDialogServices.h"
#include "dialogs/ImportFieldsPage.h"
#include "dialogs/ImportFilePage.h"
#include "dialogs/ImportPreviewPage.h"
#include "dialogs/MDataFileBrowse.h"
#include "dialogs/MWizardFrame.h"
#include "dialogs/StMouseCursor.h"
#include "dialogs/TipsTextbox.h"
#include "views/CViewConfig.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// This dynamic property stores the row number on each of a role row's four widgets, so eventFilter
// can tell which row's tip to show.
const char* const kRoleRowProperty = "roleRow";

// Page 1 has a tip only when the file type is 1; otherwise it returns an empty string, which
// clears the tips box. Pages 2 and above share the field tip.
QString PageTip(int page, int fileType)
{
    switch (page) {
    case 0:
        return QStringLiteral("Please input the path or browse of a file which you want to import.\n"
                              "And choose the form of the file to import from a PopupMenu.");
    case 1:
        if (fileType != 1)
            return QString();
        return QStringLiteral("What delimiter separates you fields?\n"
                              "Select the appropriate delimiter and see how your text is affected in the preview "
                              "below.");
    default:
        return QStringLiteral("You can specify information about each of the fields you are importing.\n"
                              "Select fields in the area below.\n"
                              "You can modify field information in the \"Field Options\" area.");
    }
}

// Shown in the field tips box whenever the pointer is not over a role row.
const QString kConfigTip = QStringLiteral("Fields marked with a * are required.");

}  // namespace

ImportFileDlg::ImportFileDlg(IDialogServices& services, CPreferences& preferences, QWidget* parent)
    : AKeyWindow(parent, Qt::Dialog), mServices(services), mPreferences(preferences)
{
    setWindowTitle(QStringLiteral("Import"));
    setObjectName(QStringLiteral("ImportFileDlg"));

    mPreviewModel = new CFileDataTableModel(this);
    mImportPanel = new QStackedWidget(this);
    mImportPanel->setObjectName(QStringLiteral("ImportPanel"));
    mFilePage = new ImportFilePage;
    mPreviewPage = new ImportPreviewPage;
    mFieldsPage = new ImportFieldsPage;
    // Pages are added in the order 0, 1, 2, the indices that ShowPage, CurrentPage and
    // SetWindowStatus use.
    mImportPanel->addWidget(mFilePage);
    mImportPanel->addWidget(mPreviewPage);
    mImportPanel->addWidget(mFieldsPage);
    // The preview list has the model from the start. The Data tab gets it only on its first visit,
    // through SetupDataView.
    mPreviewPage->PreviewDataListBox->setModel(mPreviewModel);

    mTipsText = MWizardFrame::AddTips(*this, QStringLiteral("Tips"), 3);
    const MWizardFrame::Buttons buttons = MWizardFrame::AddButtons(*this);
    mBackButton = buttons.back;
    mNextButton = buttons.next;
    mFinishButton = buttons.finish;
    mCancelButton = buttons.cancel;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mImportPanel, 1);
    layout->addWidget(mTipsText->parentWidget());
    layout->addLayout(buttons.row);
    resize(600, 480);

    connect(mFilePage->FileBrowseButton, &QPushButton::clicked, this, &ImportFileDlg::Browse);
    // Next follows what is typed: a user who types the path needs no Browse.
    connect(mFilePage->FileNameEdit, &QLineEdit::textChanged, this, &ImportFileDlg::SetWindowStatus);
    connect(mFilePage->DirPathEdit, &QLineEdit::textChanged, this, &ImportFileDlg::SetWindowStatus);
    connect(mNextButton, &QPushButton::clicked, this, &ImportFileDlg::Next);
    connect(mBackButton, &QPushButton::clicked, this, &ImportFileDlg::Back);
    connect(mFinishButton, &QPushButton::clicked, this, &ImportFileDlg::Finish);
    connect(mCancelButton, &QPushButton::clicked, this, &ImportFileDlg::Cancel);
    // Tab maps to separator type 1 and comma to 2, the same values SetupPreviewData and
    // SeparatorChosen test. clicked fires only on user clicks, not on setChecked.
    connect(mPreviewPage->TabDelimiterRadioButton, &QRadioButton::clicked, this, [this] { SeparatorChosen(1); });
    connect(mPreviewPage->CommaDelimiterRadioButton, &QRadioButton::clicked, this, [this] { SeparatorChosen(2); });
    connect(mPreviewPage->FirstRowTitleCheckBox, &QCheckBox::toggled, this, &ImportFileDlg::HeadingToggled);
    connect(mFieldsPage->UnitPopup, &QComboBox::activated, this, &ImportFileDlg::UnitChosen);
    connect(mFilePage->FormatPopup, &QComboBox::activated, this, &ImportFileDlg::FormatChosen);
    connect(mFieldsPage->ConfigTab, &QTabWidget::currentChanged, this, [this](int tab) {
        // Index 1 is the Data tab. Its model is attached on the first visit after each preview
        // setup.
        if (tab == 1)
            SetupDataView();
    });
    connect(mFieldsPage->DataListBox, &QListWidget::itemDoubleClicked, this, [this] {
        // A double-click assigns the selected column to the emphasized row. Once the last row has
        // been set, mNextSetButton is kRoleRowCount and the user hears a beep instead.
        if (mNextSetButton >= ImportFieldsPage::kRoleRowCount)
            mServices.Beep();
        else
            DoSet(mNextSetButton);
    });
    for (int row = 0; row < ImportFieldsPage::kRoleRowCount; ++row) {
        const ImportFieldsPage::RoleRow& r = mFieldsPage->Rows[size_t(row)];
        connect(r.SetButton, &QPushButton::clicked, this, [this, row] { DoSet(row); });
        connect(r.UnsetButton, &QPushButton::clicked, this, [this, row] { DoUnset(row); });
        // All four widgets of a row are tagged and filtered, so hovering over any part of the row
        // shows its tip.
        for (QWidget* part : {static_cast<QWidget*>(r.SetCaption), static_cast<QWidget*>(r.SelectedText),
                              static_cast<QWidget*>(r.SetButton), static_cast<QWidget*>(r.UnsetButton)}) {
            part->setProperty(kRoleRowProperty, row);
            part->installEventFilter(this);
        }
    }
    mFieldsPage->ConfigTipsText->setText(kConfigTip);

    // Initialize starts with an empty CFileData on page 0.
    Initialize();
}

ImportFileDlg::~ImportFileDlg()
{
    // The model reads the data file: it lets go first.
    mPreviewModel->SetData(nullptr);
}

void ImportFileDlg::Initialize()
{
    mSetupPreviewNow = false;
    mDataViewLoaded = false;
    // Closing by any route other than Finish reports a cancel to the owner.
    mCanceled = true;
    SetData(std::make_unique<CFileData>());
    SetNextSetButton(0);
    ShowPage(0);
}

// The model is detached before mData is replaced, so it never refers to the destroyed object. Data
// that is already loaded skips straight to page 2 with its columns and roles filled in.
void ImportFileDlg::SetData(std::unique_ptr<CFileData> data)
{
    Q_ASSERT(data);
    mPreviewModel->SetData(nullptr);
    mData = std::move(data);
    mPreviewModel->SetData(mData.get());
    mFilePage->FileNameEdit->setText(mData->Name());
    mFilePage->DirPathEdit->setText(mData->DirPath());
    ShowFormat();
    if (mData->Loaded()) {
        SetupPreviewData();
        SetupColumnSelect();
        ShowPage(2);
    }
}

// Ownership goes to the caller. A fresh empty CFileData takes its place, so mData and the model
// are never left without data.
std::unique_ptr<CFileData> ImportFileDlg::TakeData()
{
    mPreviewModel->SetData(nullptr);
    std::unique_ptr<CFileData> data = std::move(mData);
    mData = std::make_unique<CFileData>();
    mPreviewModel->SetData(mData.get());
    return data;
}

int ImportFileDlg::CurrentPage() const
{
    return mImportPanel->currentIndex();
}

// Fills in the name and folder, then runs Next as if the user had clicked it. If loading fails,
// the error is reported and the wizard stays on page 0.
void ImportFileDlg::StartWithFile(const QString& path)
{
    const QFileInfo file(path);
    mFilePage->FileNameEdit->setText(file.fileName());
    mFilePage->DirPathEdit->setText(file.absolutePath());
    ShowPage(0);
    Next();
}

void ImportFileDlg::ShowFormat()
{
    // The blocker keeps setCurrentIndex from emitting the popup's signals while the index is set
    // from the data.
    const QSignalBlocker quiet(mFilePage->FormatPopup);
    mFilePage->FormatPopup->setCurrentIndex(MImportRules::FormatPopupIndex(*mData));
    // Separator, heading and unit belong to delimited text; annotation
    // files bring their own.
    const bool tableControls = MImportRules::TableControlsApply(*mData);
    mPreviewPage->TabDelimiterRadioButton->setEnabled(tableControls);
    mPreviewPage->CommaDelimiterRadioButton->setEnabled(tableControls);
    mPreviewPage->FirstRowTitleCheckBox->setEnabled(tableControls);
    mFieldsPage->UnitPopup->setEnabled(tableControls);
}

void ImportFileDlg::FormatChosen(int index)
{
    // The format is stored in the data first; ShowFormat then reselects the popup and enables or
    // disables the table controls to match.
    MImportRules::ChooseFormat(*mData, index);
    ShowFormat();
}

void ImportFileDlg::ShowPage(int page)
{
    mImportPanel->setCurrentIndex(page);
    // Every page change refreshes the tip and the button states.
    mTipsText->setText(PageTip(page, mData->FileType()));
    SetWindowStatus();
}

void ImportFileDlg::SetWindowStatus()
{
    switch (CurrentPage()) {
    case 0:
        mBackButton->setEnabled(false);
        mNextButton->setVisible(true);
        // Both name and folder must be non-blank after trimming. For example, a name of "  " keeps
        // Next disabled.
        mNextButton->setEnabled(!mFilePage->FileNameEdit->text().trimmed().isEmpty() &&
                                !mFilePage->DirPathEdit->text().trimmed().isEmpty());
        mFinishButton->setVisible(false);
        break;
    case 1:
        mBackButton->setEnabled(true);
        mNextButton->setVisible(true);
        mNextButton->setEnabled(true);
        mFinishButton->setVisible(false);
        break;
    default: {
        mBackButton->setEnabled(true);
        mNextButton->setVisible(false);
        mFinishButton->setVisible(true);
        // On the field page, Finish is enabled only once the required roles are assigned. It is
        // checked again on every set and unset.
        mFinishButton->setEnabled(MImportRules::RequiredRolesAssigned(*mData));
        break;
    }
    }
    mCancelButton->setEnabled(true);
}

void ImportFileDlg::SetFile()
{
    // With no file in the data, both fields are cleared rather than left holding stale text.
    if (mData->File()) {
        mFilePage->FileNameEdit->setText(mData->Name());
        mFilePage->DirPathEdit->setText(mData->DirPath());
    } else {
        mFilePage->FileNameEdit->clear();
        mFilePage->DirPathEdit->clear();
    }
    ShowFormat();
    SetWindowStatus();
}

void ImportFileDlg::Report(const QString& message, bool caution)
{
    mServices.Beep();
    IDialogServices::Message box;
    box.icon = caution ? IDialogServices::Icon::Caution : IDialogServices::Icon::Plain;
    // The first line becomes the message text and the rest the explanation. For example, "A\nB\nC"
    // gives text "A" and explanation "B\nC". A message with no newline has an empty explanation.
    box.text = message.section(QLatin1Char('\n'), 0, 0);
    box.explanation = message.section(QLatin1Char('\n'), 1);
    mServices.ShowMessage(this, box);
}

void ImportFileDlg::Browse()
{
    const QString message = MDataFileBrowse::BrowseFile(*mData, mServices, mPreferences, this);
    // An empty message means a file was chosen. The kUserCanceled text means the user backed out,
    // which is not reported.
    if (message.isEmpty())
        SetFile();
    else if (message != QLatin1String(CViewConfig::kUserCanceled))
        Report(message);
}

void ImportFileDlg::Next()
{
    // busy lives until the method returns, including the early return on error.
    StMouseCursor busy(mServices);
    if (CurrentPage() == 0) {
        // The table pointer is compared after loading, so the skipped-lines note appears only when
        // this load produced a different table.
        const CTable* before = mData->Table();
        const QString message = MImportRules::LoadSource(*mData, mFilePage->DirPathEdit->text(),
                                                         mFilePage->FileNameEdit->text());
        if (!message.isEmpty()) {
            Report(message);
            return;
        }
        ShowFormat();
        SetupPreviewData();
        ShowPage(1);
        // Lines of an annotation file that hold no feature are said, not hidden.
        const QString skipped = mData->SkippedLinesMessage();
        if (!skipped.isEmpty() && mData->Table() != before) {
            IDialogServices::Message note;
            note.icon = IDialogServices::Icon::Note;
            note.text = skipped;
            mServices.ShowMessage(this, note);
        }
    } else if (CurrentPage() == 1) {
        SetupColumnSelect();
        ShowPage(2);
    }
}

void ImportFileDlg::Back()
{
    // Back stops at page 0.
    if (CurrentPage() > 0)
        ShowPage(CurrentPage() - 1);
}

void ImportFileDlg::Finish()
{
    // A location the project file cannot hold is refused here, where the
    // user can still choose other columns.
    const QString message = MImportRules::CheckFinish(*mData);
    if (!message.isEmpty()) {
        Report(message, true);
        return;
    }
    // mCanceled is cleared only after the check passes, so a refused Finish leaves the dialog open
    // and still counted as cancelled.
    mCanceled = false;
    close();
}

void ImportFileDlg::Cancel()
{
    mCanceled = true;
    close();
}

void ImportFileDlg::keyPressEvent(QKeyEvent* event)
{
    // Escape goes through Cancel, so mCanceled is set. All other keys go to AKeyWindow.
    if (event->key() == Qt::Key_Escape) {
        Cancel();
        return;
    }
    AKeyWindow::keyPressEvent(event);
}

void ImportFileDlg::SetupPreviewData()
{
    // setChecked on the heading box emits toggled, so the flag keeps HeadingToggled from writing
    // the value back into the data.
    mSetupPreviewNow = true;
    mDataViewLoaded = false;
    mPreviewPage->FirstRowTitleCheckBox->setChecked(mData->HasHeading());
    mPreviewModel->Refresh();
    // The Data tab drops its model and mDataViewLoaded is reset, so the tab takes the model again
    // on its next visit.
    mFieldsPage->DataViewList->setModel(nullptr);
    if (mData->SeparatorType() == 1)
        mPreviewPage->TabDelimiterRadioButton->setChecked(true);
    else if (mData->SeparatorType() == 2)
        mPreviewPage->CommaDelimiterRadioButton->setChecked(true);
    mSetupPreviewNow = false;
}

void ImportFileDlg::SeparatorChosen(int separatorType)
{
    // Ignored while the code itself is setting the radio buttons.
    if (mSetupPreviewNow)
        return;
    StMouseCursor busy(mServices);
    const int before = mData->SeparatorType();
    // The choice is refused if ChooseSeparator fails or the data does not end up with the type
    // asked for. The radio buttons then go back to the previous type: comma if it was 2, tab
    // otherwise, with the guard set while they change.
    if (!MImportRules::ChooseSeparator(*mData, separatorType) || mData->SeparatorType() != separatorType) {
        mServices.Beep();
        mSetupPreviewNow = true;
        if (before == 2)
            mPreviewPage->CommaDelimiterRadioButton->setChecked(true);
        else
            mPreviewPage->TabDelimiterRadioButton->setChecked(true);
        mSetupPreviewNow = false;
        return;
    }
    // On success the preview is rebuilt, and the heading box and radio buttons are set from the
    // data again.
    SetupPreviewData();
}

void ImportFileDlg::HeadingToggled(bool hasHeading)
{
    if (mSetupPreviewNow)
        return;
    // The heading flag changes only how the same table is shown, so a model refresh is enough.
    mData->SetHasHeading(hasHeading);
    UpdateHeaderData();
}

void ImportFileDlg::UpdateHeaderData()
{
    // Both lists show the data file through the one model: its headings and
    // first row follow the option at once.
    mPreviewModel->Refresh();
}

void ImportFileDlg::SetupColumnSelect()
{
    QListWidget* list = mFieldsPage->DataListBox;
    list->clear();
    for (int column = 0; column < mData->ColumnCount(); ++column)
        list->addItem(mPreviewModel->headerData(column, Qt::Horizontal).toString());
    // CheckConfig runs before the assigned names are read for the labels.
    mData->CheckConfig();
    for (int row = 0; row < ImportFieldsPage::kRoleRowCount; ++row)
        mFieldsPage->Rows[size_t(row)].SelectedText->setText(mData->ConfigName(GetFileDataType(row)));
    // Any nonzero unit shows as the second item, kbp.
    mFieldsPage->UnitPopup->setCurrentIndex(mData->Unit() != 0 ? 1 : 0);
}

void ImportFileDlg::SetupDataView()
{
    // The model is set only once per preview setup. SetupPreviewData clears the flag again.
    if (mDataViewLoaded)
        return;
    mFieldsPage->DataViewList->setModel(mPreviewModel);
    mDataViewLoaded = true;
}

void ImportFileDlg::DoSet(int row)
{
    StMouseCursor busy(mServices);
    QListWidget* list = mFieldsPage->DataListBox;
    // Nothing happens without a selected column. The first selected item's row is used as the
    // column.
    if (list->selectedItems().isEmpty())
        return;
    const int column = list->row(list->selectedItems().constFirst());
    const int role = GetFileDataType(row);
    // A refused assignment is reported as a caution, and the row's label and emphasis stay as they
    // were.
    const QString message = MImportRules::AssignRole(*mData, role, column);
    if (!message.isEmpty()) {
        Report(message, true);
        return;
    }
    mFieldsPage->Rows[size_t(row)].SelectedText->setText(mData->ConfigName(role));
    SetWindowStatus();
    // Emphasis moves to the next row. After the last row it becomes kRoleRowCount, so no caption
    // is emphasized and a double-click beeps.
    SetNextSetButton(row + 1);
}

void ImportFileDlg::DoUnset(int row)
{
    if (mFieldsPage->DataListBox->selectedItems().isEmpty())
        return;
    // -1 marks the role as unassigned. Emphasis then returns to this row, so the next double-click
    // refills it.
    mData->SetConfig(GetFileDataType(row), -1);
    mFieldsPage->Rows[size_t(row)].SelectedText->clear();
    SetWindowStatus();
    SetNextSetButton(row);
}

void ImportFileDlg::SetNextSetButton(int row)
{
    auto emphasize = [this](int r, bool on) {
        // Out-of-range rows are ignored, so kRoleRowCount or a negative row emphasizes nothing.
        if (r < 0 || r >= ImportFieldsPage::kRoleRowCount)
            return;
        QLabel* caption = mFieldsPage->Rows[size_t(r)].SetCaption;
        QFont font = caption->font();
        font.setBold(on);
        font.setUnderline(on);
        caption->setFont(font);
    };
    emphasize(mNextSetButton, false);
    mNextSetButton = row;
    emphasize(mNextSetButton, true);
}

void ImportFileDlg::UnitChosen(int index)
{
    // The unit is looked up by the item's text ("bp" or "kbp"), not by its index.
    mData->SetUnit(MImportRules::UnitFromName(mFieldsPage->UnitPopup->itemText(index)));
}

bool ImportFileDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Enter shows the row's tip and Leave restores the general field tip. Widgets without the row
    // property are left alone.
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        const QVariant row = watched->property(kRoleRowProperty);
        if (row.isValid()) {
            mFieldsPage->ConfigTipsText->setText(event->type() == QEvent::Enter
                                                     ? ImportFieldsPage::RoleTip(row.toInt())
                                                     : kConfigTip);
        }
    }
    // The event is always passed on and never consumed here.
    return AKeyWindow::eventFilter(watched, event);
}
