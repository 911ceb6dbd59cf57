/*
 * Implements the two-page view wizard, with page 0 editing the view's entries, page 1 holding the
 * caller's options page, and a preview canvas beside them drawing the view. The caller first calls
 * SetProject, which loads the files and fills the file popup, then SetData, which binds the list,
 * placements, title and options to the view. Add, Mod and Remove change the view through AddEntry,
 * SetEntry and Remove, then refresh the list, preview and buttons. Finish checks the input and
 * hides the window with mCanceled cleared, while Cancel, Escape and the hidden OK leave it set;
 * closing detaches the list and canvas.
 */
#include "dialogs/ViewWizardDlg.h"

#include "core/CFileData.h"
#include "dialogs/AKeyPushButton.h"
#include "dialogs/CComboPopupMenu.h"
#include "dialogs/CViewPreviewCanvas.h"
#include "dialogs/IDialogServices.h"
#include "dialogs/MEditFieldExt.h"
#include "dialogs/MPopupMenuExt.h"
#include "dialogs/MWizardFrame.h"
#include "dialogs/TipsTextbox.h"
#include "dialogs/ViewConfigListBox.h"
#include "dialogs/ViewEntriesPage.h"
#include "project/CProject.h"
#include "project/MNewView.h"
#include "views/CViewConfig.h"
#include "views/MViewRules.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

const QString kEntriesTip = QStringLiteral(
    "A detailed setup of a marker in this view is carried out.\n"
    "Please choose and add \u201CLegend name\u201D/\u201CPlacement\u201D/\u201CType\u201D to make it correspond in "
    "the class of each file.\n"
    "Click \u201CColor\u201D in the listbox, you can change the color which displays the marker.");
const QString kOptionsTip = QStringLiteral("Please setup these option for displays.");

}  // namespace

ViewWizardDlg::ViewWizardDlg(IDialogServices& services, bool withType, QWidget* optionsPage,
                             const QString& initialTitle, const QString& titlePrefix, QWidget* parent)
    : AKeyWindow(parent, Qt::Dialog), mServices(services), mTitlePrefix(titlePrefix)
{
    setWindowTitle(initialTitle);

    // The tips box belongs to the window and is laid out at the top below, through its parent
    // widget.
    mTipsText = MWizardFrame::AddTips(*this, QStringLiteral("Tips"), 3);

    mConfigPagePanel = new QStackedWidget(this);
    mConfigPagePanel->setObjectName(QStringLiteral("ConfigPagePanel"));
    // The page is created without a parent; addWidget on the stacked widget reparents it.
    mEntriesPage = new ViewEntriesPage(services, withType);
    mConfigPagePanel->addWidget(mEntriesPage);
    mConfigPagePanel->addWidget(optionsPage);
    mPreviewCanvas = new CViewPreviewCanvas(this);
    mPreviewCanvas->setObjectName(QStringLiteral("PreviewCanvas"));

    const MWizardFrame::Buttons buttons = MWizardFrame::AddButtons(*this);
    mBackButton = buttons.back;
    mNextButton = buttons.next;
    mFinishButton = buttons.finish;
    mFinishButton->setDefault(true);
    mCancelButton = buttons.cancel;
    // Never shown; it would lie where Finish is.
    mOKButton = new AKeyPushButton(QStringLiteral("&OK"), this);
    mOKButton->setObjectName(QStringLiteral("OKButton"));
    mOKButton->hide();
    buttons.row->insertWidget(buttons.row->indexOf(mFinishButton) + 1, mOKButton);

    auto* middle = new QHBoxLayout;
    middle->addWidget(mConfigPagePanel, 1);
    middle->addWidget(mPreviewCanvas, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mTipsText->parentWidget());
    layout->addLayout(middle, 1);
    layout->addLayout(buttons.row);
    resize(705, 495);

    ViewEntriesPage* page = mEntriesPage;
    connect(mNextButton, &QPushButton::clicked, this, [this] { ShowPage(1); });
    connect(mBackButton, &QPushButton::clicked, this, [this] { ShowPage(0); });
    connect(mFinishButton, &QPushButton::clicked, this, &ViewWizardDlg::Finish);
    connect(mCancelButton, &QPushButton::clicked, this, &ViewWizardDlg::Cancel);
    // OK is never shown; pressed anyway it ends the wizard as a cancel.
    connect(mOKButton, &QPushButton::clicked, this, &QWidget::hide);
    connect(page->FilePopup, &QComboBox::currentIndexChanged, this, &ViewWizardDlg::FilePopupSelect);
    connect(page->ClassPopup, &QComboBox::currentIndexChanged, this, &ViewWizardDlg::ClassPopupSelect);
    connect(page->AddButton, &QPushButton::clicked, this, &ViewWizardDlg::AddConfig);
    connect(page->SetButton, &QPushButton::clicked, this, [this] {
        if (mEntriesPage->ConfigListBox->SelectedRow() >= 0)
            SetConfig(mEntriesPage->ConfigListBox->SelectedRow());
    });
    connect(page->RemoveButton, &QPushButton::clicked, this, [this] {
        if (mEntriesPage->ConfigListBox->SelectedRow() >= 0)
            RemoveConfig(mEntriesPage->ConfigListBox->SelectedRow());
    });
    // Selection drives both the enabling of Mod and Remove and the loading of the chosen entry
    // into the controls above the list.
    connect(page->ConfigListBox, &QTreeWidget::itemSelectionChanged, this, [this] {
        UpdateEntryButtons();
        if (mEntriesPage->ConfigListBox->SelectedRow() >= 0)
            SelectConfig(mEntriesPage->ConfigListBox->SelectedRow());
    });
    connect(page->ConfigListBox, &ViewConfigListBox::ColorChanged, this, &ViewWizardDlg::UpdatePreview);
    // This runs last, once every button exists, since ShowPage sets their state.
    Initialize();
}

ViewWizardDlg::~ViewWizardDlg() = default;

void ViewWizardDlg::Initialize()
{
    mData = nullptr;
    mProject = nullptr;
    mCanceled = true;
    UpdateEntryButtons();
    ShowPage(0);
}

int ViewWizardDlg::CurrentPage() const
{
    return mConfigPagePanel->currentIndex();
}

void ViewWizardDlg::ShowPage(int page)
{
    mConfigPagePanel->setCurrentIndex(page);
    SetWindowStatus();
}

void ViewWizardDlg::SetWindowStatus()
{
    const bool entries = CurrentPage() == 0;
    mBackButton->setEnabled(!entries);
    mNextButton->setVisible(entries);
    // Next stays disabled until the view has at least one entry, so the options page cannot be
    // reached with an empty list.
    mNextButton->setEnabled(entries && mEntriesPage->ConfigListBox->topLevelItemCount() > 0);
    mFinishButton->setVisible(!entries);
    mFinishButton->setEnabled(!entries);
    mTipsText->setText(entries ? kEntriesTip : kOptionsTip);
}

void ViewWizardDlg::UpdateEntryButtons()
{
    const bool selected = mEntriesPage->ConfigListBox->SelectedRow() >= 0;
    mEntriesPage->SetButton->setEnabled(selected);
    mEntriesPage->RemoveButton->setEnabled(selected);
}

void ViewWizardDlg::SetProject(CProject* project)
{
    mProject = project;
    // With no project, the file list is emptied, which leaves both popups empty.
    mFile = project ? MNewView::FilesForViews(*project) : QList<CFileData*>();
    SetupFilePopup();
    ProjectSet();
}

void ViewWizardDlg::SetupFilePopup()
{
    ViewEntriesPage* page = mEntriesPage;
    // The file popup's signal is blocked while it is refilled; FilePopupSelect is then called
    // directly, once, for the first file.
    const QSignalBlocker blockFiles(page->FilePopup);
    page->FilePopup->clear();
    page->ClassPopup->clear();
    page->LegendEdit->clear();
    // Items read like "1: name", numbered from 1 as the list's File# column is.
    for (int i = 0; i < mFile.size(); ++i)
        page->FilePopup->addItem(QString::number(i + 1) + QStringLiteral(": ") + mFile[i]->Name());
    page->FilePopup->setCurrentIndex(-1);
    if (!mFile.isEmpty()) {
        page->FilePopup->setCurrentIndex(0);
        FilePopupSelect(0);
    }
}

void ViewWizardDlg::FilePopupSelect(int index)
{
    ViewEntriesPage* page = mEntriesPage;
    {
        // Class popup signals are blocked while it is refilled, so ClassPopupSelect does not run
        // on the cleared state; it runs once, when index 0 is set after the block ends.
        const QSignalBlocker blockClasses(page->ClassPopup);
        page->ClassPopup->clear();
        page->LegendEdit->clear();
        mSelectedClass.clear();
        if (index < 0 || index >= mFile.size())
            return;
        // The file's own class list: no scan of its rows.
        const CFileData* file = mFile[index];
        for (int c = 0; c < file->ClassCount(); ++c)
            page->ClassPopup->addItem(file->ClassName(c));
        page->ClassPopup->setCurrentIndex(-1);
    }
    if (page->ClassPopup->count() > 0)
        page->ClassPopup->setCurrentIndex(0);
}

void ViewWizardDlg::ClassPopupSelect(int index)
{
    if (index < 0)
        return;
    const QString className = mEntriesPage->ClassPopup->itemText(index);
    // The legend follows the class only while it still equals the previous class name, ignoring
    // case, or both are empty. For example, legend "ori" after class "ORI" becomes the new class
    // name, but a legend the user typed is kept.
    if (mEntriesPage->LegendEdit->text().compare(mSelectedClass, Qt::CaseInsensitive) == 0)
        mEntriesPage->LegendEdit->setText(className);
    mSelectedClass = className;
}

void ViewWizardDlg::SetData(CViewConfig* view)
{
    mData = view;
    if (!mData)
        return;
    // The view fills the placement popup through this wrapper.
    CComboPopupMenu placements(*mEntriesPage->PlacementPopup);
    mData->SetupPlacementPopup(placements);
    // The project goes to the list before the view; each call rebuilds the list once both are set,
    // so SetProject must have run first.
    mEntriesPage->ConfigListBox->SetProject(mProject);
    mEntriesPage->ConfigListBox->SetData(mData);
    TitleEdit()->setText(mData->Name());
    UpdateWindowTitle();
    LoadOptions();
    mPreviewCanvas->SetView(mData);
    SetWindowStatus();
}

void ViewWizardDlg::SetEditMode(bool editMode)
{
    // Edit mode opens on the options page only when the view already has entries; otherwise the
    // wizard stays on the entries page.
    if (editMode && mEntriesPage->ConfigListBox->topLevelItemCount() > 0)
        ShowPage(1);
}

void ViewWizardDlg::UpdateWindowTitle()
{
    setWindowTitle(mTitlePrefix + TitleEdit()->text());
}

void ViewWizardDlg::UpdatePreview()
{
    mPreviewCanvas->update();
}

void ViewWizardDlg::AddConfig()
{
    ViewEntriesPage* page = mEntriesPage;
    const int fileIndex = page->FilePopup->currentIndex();
    // Without a file there is nothing to add.
    if (!mData || fileIndex < 0 || fileIndex >= mFile.size())
        return;
    // The placement is passed as its popup index.
    AddEntry(mFile[fileIndex], page->ClassPopup->currentText(), page->LegendEdit->text(),
             page->PlacementPopup->currentIndex());
    // AddData appends only the rows the view has gained, so it must run after AddEntry.
    page->ConfigListBox->AddData();
    // The genome length rises to the largest location of the entries' data.
    if (QLineEdit* length = Field(CViewInputCheck::kGenomeLengthField))
        MEditFieldExt::SetIntegerValue(
            *length, MViewRules::GenomeLengthFieldAfterAdd(MEditFieldExt::IntegerValue(*length), *mData));
    EntryChanged();
    UpdatePreview();
    SetWindowStatus();
}

void ViewWizardDlg::SetConfig(int row)
{
    ViewEntriesPage* page = mEntriesPage;
    const int fileIndex = page->FilePopup->currentIndex();
    if (!mData || fileIndex < 0 || fileIndex >= mFile.size() || row >= mData->Count())
        return;
    SetEntry(row, mFile[fileIndex], page->ClassPopup->currentText(), page->LegendEdit->text(),
             page->PlacementPopup->currentIndex());
    page->ConfigListBox->SetData(row);
    EntryChanged();
    UpdatePreview();
    SetWindowStatus();
}

void ViewWizardDlg::RemoveConfig(int row)
{
    if (!mData || row >= mData->Count())
        return;
    mData->Remove(row);
    // The list row is taken out and deleted to match the removed entry, so rows keep lining up
    // with the view's entries by position.
    delete mEntriesPage->ConfigListBox->takeTopLevelItem(row);
    UpdateEntryButtons();
    UpdatePreview();
    // SetWindowStatus disables Next again when the last entry has been removed.
    SetWindowStatus();
}

void ViewWizardDlg::SelectConfig(int row)
{
    ViewEntriesPage* page = mEntriesPage;
    const QTreeWidgetItem* item = page->ConfigListBox->topLevelItem(row);
    if (!item)
        return;
    // The File# cell holds the 1-based file number, so "3" selects popup index 2 and an empty cell
    // gives -1, which clears the popup. Changing the file reloads the class popup before the class
    // is chosen by name.
    const int fileIndex = item->text(0).toInt() - 1;
    if (fileIndex != page->FilePopup->currentIndex())
        page->FilePopup->setCurrentIndex(fileIndex);
    MPopupMenuExt::SelectWithString(*page->ClassPopup, item->text(1));
    page->LegendEdit->setText(item->text(2));
    MPopupMenuExt::SelectWithString(*page->PlacementPopup, item->text(3));
    RowSelected(row);
}

void ViewWizardDlg::Finish()
{
    const CViewInputCheck check = CheckInput();
    // A refused length shows the largest location of the entries' data.
    QLineEdit* length = Field(CViewInputCheck::kGenomeLengthField);
    if (check.mField == CViewInputCheck::kGenomeLengthField && length)
        MEditFieldExt::SetIntegerValue(*length, mData->MaximumLocate());
    UpdateWindowTitle();
    // On failure the wizard stays open: it beeps, shows the check's message and selects the
    // refused field's text so the user can retype it.
    if (!check.Passed()) {
        mServices.Beep();
        IDialogServices::Message box;
        box.text = check.mMessage;
        mServices.ShowMessage(this, box);
        if (QLineEdit* field = Field(check.mField))
            MEditFieldExt::SelectAll(*field, true);
        return;
    }
    // mCanceled is cleared only when the check passes, so callers read success from it after the
    // window hides.
    mCanceled = false;
    hide();
}

void ViewWizardDlg::Cancel()
{
    mCanceled = true;
    hide();
}

void ViewWizardDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        Cancel();
        return;
    }
    AKeyWindow::keyPressEvent(event);
}

void ViewWizardDlg::closeEvent(QCloseEvent* event)
{
    // The list lets go of the view and the project it showed.
    mEntriesPage->ConfigListBox->SetData(nullptr);
    mEntriesPage->ConfigListBox->SetProject(nullptr);
    mPreviewCanvas->SetView(nullptr);
    AKeyWindow::closeEvent(event);
}
