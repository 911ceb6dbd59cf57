/*
 * Implements the project window, which owns one CProject and shows it as two lists, data files and
 * views, with their buttons, a hover status line and a menu bar. Buttons, list double-clicks and
 * menu commands all lead to the same handlers. These handlers call MProjectImport, MProjectEdit,
 * MNewView and MProjectFile, which return a message that is empty on success, and then update the
 * affected rows. Row i of each list stands for file or view i of the project, and every handler
 * that passes SelectedRow to the project relies on this. SetWindowStatus and
 * UpdateSelectionButtons both end in EnableMenuItems, so the menu items follow the buttons'
 * enabled states.
 */
#include "app/ProjectWdw.h"

#include "app/App.h"
#include "app/CMenuBar.h"
#include "app/DrawView.h"
#include "app/MProductInfo.h"
#include "core/CFileData.h"
#include "dialogs/AKeyPushButton.h"
#include "dialogs/ConfigCircleDlg.h"
#include "dialogs/ConfigLinearDlg.h"
#include "dialogs/IDialogServices.h"
#include "dialogs/MFileTypes.h"
#include "dialogs/MListBoxExt.h"
#include "dialogs/MProjectImport.h"
#include "dialogs/StMouseCursor.h"
#include "linear/CLinearViewConfig.h"
#include "project/CProject.h"
#include "project/MNewView.h"
#include "project/MProjectEdit.h"
#include "project/MProjectFile.h"
#include "project/MProjectMessage.h"
#include "views/CCircleViewConfig.h"
#include "views/CViewConfig.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Dynamic property holding a widget's hover text; eventFilter shows it on Enter and clears it on
// Leave, so only widgets given it in BuildControls affect the status line.
const char* const kStatusTextProperty = "statusText";

// Builds a flat, single-selection QTreeWidget used as a multi-column list; callers later replace
// the object name, but the accessible name set here stays.
QTreeWidget* NewListBox(const QStringList& headings, const QString& name, QWidget* parent)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setAccessibleName(name);
    list->setColumnCount(int(headings.size()));
    list->setHeaderLabels(headings);
    // No expand indicators: every row is top-level, which SelectedRow's indexOfTopLevelItem
    // depends on.
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setAllColumnsShowFocus(true);
    list->header()->setStretchLastSection(false);
    MListBoxExt::ColumnSortDirectionAll(*list, 0);
    return list;
}

// Text for the views list's Type column, chosen by dynamic type; any other CViewConfig subclass
// shows as Unknown.
QString KindText(const CViewConfig& view)
{
    if (dynamic_cast<const CLinearViewConfig*>(&view))
        return QStringLiteral("Linear");
    if (dynamic_cast<const CCircleViewConfig*>(&view))
        return QStringLiteral("Circle");
    return QStringLiteral("Unknown");
}

}  // namespace

// mProject is created before the controls, so EnableMenuItems works during BuildControls;
// Initialize must come after BuildControls because SetProject clears and fills the lists.
ProjectWdw::ProjectWdw(App& app, IDialogServices& services)
    : AKeyWindow(nullptr), mApp(app), mServices(services), mProject(std::make_unique<CProject>())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Project"));
    setWindowIcon(MProductInfo::ProductIcon());
    setAcceptDrops(true);
    // BuildControls runs first because the menu handlers click its buttons and the resize below
    // reads the menu bar's size hint.
    BuildControls();
    BuildMenuHandlers();
    setMinimumSize(548, 413);
    setMaximumSize(32000, 32000);
    // The layout puts the menu bar inside the window's own area, so its height is added to the
    // 447-pixel content height.
    resize(614, 447 + mMenuBar->sizeHint().height());
    Initialize();
}

ProjectWdw::~ProjectWdw()
{
    // Closes whatever project the window still holds when it is destroyed (WA_DeleteOnClose makes
    // an accepted close end here).
    if (mProject)
        mProject->Close();
}

void ProjectWdw::BuildControls()
{
    mMenuBar = new CMenuBar(MMenuBars::ProjectMenu(), this);

    mFilesGroupBox = new QGroupBox(QStringLiteral("Files"), this);
    mFilesGroupBox->setObjectName(QStringLiteral("FilesGroupBox"));
    mImportFileButton = new AKeyPushButton(QStringLiteral("&Import..."), mFilesGroupBox);
    mConfigButton = new AKeyPushButton(QStringLiteral("&Edit Config..."), mFilesGroupBox);
    mRemoveFileButton = new AKeyPushButton(QStringLiteral("&Remove"), mFilesGroupBox);
    // Four columns: check, file name, folder and row count; only the folder column stretches, and
    // the others get fixed widths of 20, 200 and 50 pixels below.
    mFilesListBox = NewListBox({QStringLiteral(" "), QStringLiteral("File"), QStringLiteral("Directory"),
                                QStringLiteral("Count")},
                               QStringLiteral("Files"), mFilesGroupBox);
    mFilesListBox->setObjectName(QStringLiteral("FilesListBox"));
    mFilesListBox->header()->setSectionResizeMode(2, QHeaderView::Stretch);
    mFilesListBox->setColumnWidth(0, 20);
    mFilesListBox->setColumnWidth(1, 200);
    mFilesListBox->setColumnWidth(3, 50);
    // Right-aligns the count heading to match the count cells aligned in AddFileRow.
    mFilesListBox->headerItem()->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);

    auto* fileButtons = new QHBoxLayout;
    fileButtons->addWidget(mImportFileButton);
    fileButtons->addSpacing(6);
    fileButtons->addWidget(mConfigButton);
    fileButtons->addStretch(1);
    fileButtons->addWidget(mRemoveFileButton);
    auto* filesLayout = new QVBoxLayout(mFilesGroupBox);
    filesLayout->setContentsMargins(16, 12, 16, 16);
    filesLayout->setSpacing(12);
    filesLayout->addLayout(fileButtons);
    filesLayout->addWidget(mFilesListBox, 1);

    mViewGroupBox = new QGroupBox(QStringLiteral("View"), this);
    mViewGroupBox->setObjectName(QStringLiteral("ViewGroupBox"));
    auto* newViewGroup = new QGroupBox(QStringLiteral("Create a new view"), mViewGroupBox);
    newViewGroup->setObjectName(QStringLiteral("NewViewGroupBox"));
    // The create group keeps 200 pixels; the open group beside it takes the rest through its
    // stretch of 1.
    newViewGroup->setFixedWidth(200);
    mNewCircleViewButton = new AKeyPushButton(QStringLiteral("&CircleView..."), newViewGroup);
    mNewLinearViewButton = new AKeyPushButton(QStringLiteral("&LinearView..."), newViewGroup);
    auto* newViewLayout = new QVBoxLayout(newViewGroup);
    newViewLayout->setContentsMargins(38, 12, 16, 12);
    newViewLayout->setSpacing(12);
    newViewLayout->addStretch(1);
    newViewLayout->addWidget(mNewCircleViewButton);
    newViewLayout->addWidget(mNewLinearViewButton);
    newViewLayout->addStretch(1);

    auto* openGroup = new QGroupBox(QStringLiteral("Open existing configuration"), mViewGroupBox);
    openGroup->setObjectName(QStringLiteral("OpenExistGroupBox"));
    mViewListBox = NewListBox({QStringLiteral("Name"), QStringLiteral("Type")}, QStringLiteral("Views"), openGroup);
    mViewListBox->setObjectName(QStringLiteral("ViewListBox"));
    mViewListBox->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    mViewListBox->setColumnWidth(1, 70);
    mViewListBox->setMinimumHeight(87);
    mOpenViewButton = new AKeyPushButton(QStringLiteral("&Open View"), openGroup);
    mDeleteViewButton = new AKeyPushButton(QStringLiteral("&Delete View"), openGroup);
    auto* viewButtons = new QHBoxLayout;
    viewButtons->addWidget(mOpenViewButton);
    viewButtons->addStretch(1);
    viewButtons->addWidget(mDeleteViewButton);
    auto* openLayout = new QVBoxLayout(openGroup);
    openLayout->setContentsMargins(16, 12, 16, 12);
    openLayout->setSpacing(12);
    openLayout->addWidget(mViewListBox, 1);
    openLayout->addLayout(viewButtons);

    auto* viewLayout = new QHBoxLayout(mViewGroupBox);
    viewLayout->setContentsMargins(16, 12, 16, 12);
    viewLayout->setSpacing(12);
    viewLayout->addWidget(newViewGroup);
    viewLayout->addWidget(openGroup, 1);

    mStatusText = new QLabel(this);
    mStatusText->setObjectName(QStringLiteral("StatusText"));
    mStatusText->setAccessibleName(QStringLiteral("Status"));
    mStatusText->setMinimumHeight(20);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(mMenuBar);
    layout->setContentsMargins(10, 7, 10, 0);
    layout->setSpacing(5);
    // The files take what the window grows; the views keep their height.
    layout->addWidget(mFilesGroupBox, 1);
    layout->addWidget(mViewGroupBox, 0);
    layout->addWidget(mStatusText, 0);

    // Each button gets its object name, a status text used both as tooltip and hover text, and
    // this window as event filter.
    const struct {
        QPushButton* button;
        const char* name;
        const char* statusText;
    } buttons[] = {
        {mImportFileButton, "ImportFileButton", "Import a Data File"},
        {mConfigButton, "ConfigButton", "Reconfigure a selected file"},
        {mRemoveFileButton, "RemoveFileButton", "Remove all selected files"},
        {mNewCircleViewButton, "NewCircleViewButton", "Create a new circle view"},
        {mNewLinearViewButton, "NewLinearViewButton", "Create a new linear view"},
        {mOpenViewButton, "OpenViewButton", "Open a selected view configuration"},
        {mDeleteViewButton, "DeleteViewButton", "Delete a selected view configuration"},
    };
    for (const auto& [button, name, text] : buttons) {
        button->setObjectName(QString::fromLatin1(name));
        button->setProperty(kStatusTextProperty, QString::fromLatin1(text));
        button->setToolTip(QString::fromLatin1(text));
        button->installEventFilter(this);
    }

    // ImportFile is overloaded, so a member pointer would be ambiguous; the lambda calls the
    // no-argument form, which opens the import dialog.
    connect(mImportFileButton, &QPushButton::clicked, this, [this] { ImportFile(); });
    connect(mConfigButton, &QPushButton::clicked, this, &ProjectWdw::EditConfig);
    connect(mRemoveFileButton, &QPushButton::clicked, this, &ProjectWdw::RemoveFile);
    connect(mNewCircleViewButton, &QPushButton::clicked, this, &ProjectWdw::NewCircleView);
    connect(mNewLinearViewButton, &QPushButton::clicked, this, &ProjectWdw::NewLinearView);
    connect(mOpenViewButton, &QPushButton::clicked, this, &ProjectWdw::OpenView);
    connect(mDeleteViewButton, &QPushButton::clicked, this, &ProjectWdw::DeleteView);
    // A double-click presses the button, so it takes the same path as the button itself.
    connect(mFilesListBox, &QTreeWidget::itemDoubleClicked, mConfigButton, &QPushButton::click);
    connect(mViewListBox, &QTreeWidget::itemDoubleClicked, mOpenViewButton, &QPushButton::click);
    // Any selection change in either list re-enables or disables the four selection buttons and
    // the matching menu items.
    connect(mFilesListBox, &QTreeWidget::itemSelectionChanged, this, &ProjectWdw::UpdateSelectionButtons);
    connect(mViewListBox, &QTreeWidget::itemSelectionChanged, this, &ProjectWdw::UpdateSelectionButtons);
    // Nothing is selected yet, so this first call starts Edit, Remove, Open and Delete disabled.
    UpdateSelectionButtons();
}

void ProjectWdw::BuildMenuHandlers()
{
    mApp.AttachMenuHandlers(*mMenuBar);
    // Menu enabling is recomputed each time a menu is about to open, as well as after each
    // handler.
    connect(mMenuBar, &CMenuBar::MenuAboutToShow, this, &ProjectWdw::EnableMenuItems);
    // Data and View commands click the buttons instead of calling the slots; a disabled button
    // ignores click(), so a menu command can do no more than its button.
    mMenuBar->Connect(this, {
        {"FileClose", [this] { close(); }},
        {"FileSave", [this] { FileSave(); }},
        {"FileSaveAs", [this] { FileSaveAs(); }},
        {"DataImportFile", [this] { mImportFileButton->click(); }},
        {"DataEditFile", [this] { mConfigButton->click(); }},
        {"DataRemoveFile", [this] { mRemoveFileButton->click(); }},
        {"ViewNewCircleView", [this] { mNewCircleViewButton->click(); }},
        {"ViewNewLinearView", [this] { mNewLinearViewButton->click(); }},
        {"ViewOpenView", [this] { mOpenViewButton->click(); }},
        {"ViewRemoveView", [this] { mDeleteViewButton->click(); }},
    });
}

void ProjectWdw::SetStatusText(const QString& text)
{
    mStatusText->setText(text);
}

void ProjectWdw::SetProject(std::unique_ptr<CProject> project)
{
    Q_ASSERT(project);
    // The old project is closed only when it is a different object from the one passed in.
    if (mProject && mProject.get() != project.get())
        mProject->Close();
    mProject = std::move(project);
    mFilesListBox->clear();
    mViewListBox->clear();
    // Rows are appended in index order, keeping file i in row i and view j in row j.
    for (int i = 0; i < mProject->FileCount(); ++i)
        AddFileRow(i);
    if (mFilesListBox->topLevelItemCount() > 0)
        mFilesListBox->scrollToTop();
    for (int j = 0; j < mProject->ViewCount(); ++j)
        AddViewRow(*mProject->View(j));
    // SetWindowStatus is not called here; Initialize and Restore call it after setting mFile.
    UpdateSelectionButtons();
}

void ProjectWdw::Initialize()
{
    SetProject(std::make_unique<CProject>());
    // With mFile empty, SetWindowStatus leaves the title unchanged and only updates the New view
    // buttons and the menu.
    mFile.clear();
    SetWindowStatus();
}

void ProjectWdw::AddFileRow(int fileIndex)
{
    auto* row = new QTreeWidgetItem(mFilesListBox);
    // The check shows the selected flag; the user cannot toggle it.
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    row->setCheckState(0, mProject->FileSelected(fileIndex) ? Qt::Checked : Qt::Unchecked);
    row->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    FillFileRow(*row, fileIndex);
}

void ProjectWdw::AddViewRow(const CViewConfig& view)
{
    auto* row = new QTreeWidgetItem(mViewListBox);
    row->setText(0, view.Name());
    row->setText(1, KindText(view));
}

int ProjectWdw::SelectedRow(const QTreeWidget& list) const
{
    // With single selection there is at most one selected item; no selection returns -1, and the
    // callers beep on that.
    const QList<QTreeWidgetItem*> selected = list.selectedItems();
    if (selected.isEmpty())
        return -1;
    return list.indexOfTopLevelItem(selected.constFirst());
}

void ProjectWdw::UpdateSelectionButtons()
{
    // Selection state is read from the lists rather than stored, so it cannot go stale after rows
    // are removed.
    const bool fileSelected = SelectedRow(*mFilesListBox) >= 0;
    const bool viewSelected = SelectedRow(*mViewListBox) >= 0;
    mConfigButton->setEnabled(fileSelected);
    mRemoveFileButton->setEnabled(fileSelected);
    mOpenViewButton->setEnabled(viewSelected);
    mDeleteViewButton->setEnabled(viewSelected);
    EnableMenuItems();
}

void ProjectWdw::SetWindowStatus()
{
    // Views need data: with zero file rows both New view buttons are disabled, and the first
    // import enables them.
    const bool hasFiles = mFilesListBox->topLevelItemCount() > 0;
    mNewCircleViewButton->setEnabled(hasFiles);
    mNewLinearViewButton->setEnabled(hasFiles);
    // The title follows the file's name, for example "Project: genes.kyql"; an untitled project
    // keeps its previous title.
    if (!mFile.isEmpty())
        setWindowTitle(QStringLiteral("Project: ") + QFileInfo(mFile).fileName());
    EnableMenuItems();
}

void ProjectWdw::EnableMenuItems()
{
    // Returns early until both the menu bar and a project exist.
    if (!mMenuBar || !mProject)
        return;
    QHash<QString, bool> enabled;
    for (const char* always : {"FileNew", "FileOpen", "FileClose", "FileQuit", "HelpAboutKaryoquill",
                               "HelpUserGuide"})
        enabled.insert(QString::fromLatin1(always), true);
    // Save is offered only for a modified project and Save As once there is at least one file;
    // Preferences is always off here.
    enabled.insert(QStringLiteral("FileSave"), mProject->Modified());
    enabled.insert(QStringLiteral("FileSaveAs"), mProject->FileCount() > 0);
    enabled.insert(QStringLiteral("EditPreferences"), false);
    // These entries copy the buttons' enabled states, so the buttons must be updated before this
    // runs.
    enabled.insert(QStringLiteral("DataImportFile"), mImportFileButton->isEnabled());
    enabled.insert(QStringLiteral("DataEditFile"), mConfigButton->isEnabled());
    enabled.insert(QStringLiteral("DataRemoveFile"), mRemoveFileButton->isEnabled());
    enabled.insert(QStringLiteral("ViewNewCircleView"), mNewCircleViewButton->isEnabled());
    enabled.insert(QStringLiteral("ViewNewLinearView"), mNewLinearViewButton->isEnabled());
    enabled.insert(QStringLiteral("ViewOpenView"), mOpenViewButton->isEnabled());
    enabled.insert(QStringLiteral("ViewRemoveView"), mDeleteViewButton->isEnabled());
    mMenuBar->EnableOnly(enabled);
}

void ProjectWdw::ReportFailure(const QString& message)
{
    // An empty message or the user-cancel marker shows nothing, so a cancelled dialog neither
    // beeps nor opens a box.
    if (message.isEmpty() || message == QLatin1String(CViewConfig::kUserCanceled))
        return;
    mServices.Beep();
    IDialogServices::Message box;
    box.text = message;
    mServices.ShowMessage(this, box);
}

void ProjectWdw::ImportFile()
{
    ImportFile(QString());
}

void ProjectWdw::ImportFile(const QString& path)
{
    const QString message = MProjectImport::NewFile(*mProject, mServices, mApp.Preferences(), this, path);
    // The new file is taken to be the last one: with 3 files before the import, row 3 is added and
    // scrolled into view.
    if (message.isEmpty()) {
        const int index = mProject->FileCount() - 1;
        AddFileRow(index);
        mFilesListBox->scrollToItem(mFilesListBox->topLevelItem(index));
    } else {
        ReportFailure(message);
    }
    // Runs on both success and failure, so the New view buttons and the menu follow the file
    // count.
    SetWindowStatus();
}

void ProjectWdw::EditConfig()
{
    const int row = SelectedRow(*mFilesListBox);
    if (row < 0) {
        mServices.Beep();
    } else {
        // On success, only the edited row and the windows of views using that file are refreshed.
        const QString message = MProjectImport::EdtFile(*mProject, row, mServices, mApp.Preferences(), this);
        if (message.isEmpty()) {
            RefreshFileRow(row);
            // Open maps of the file are drawn from its new reading.
            RefreshViewWindows(MProjectEdit::ViewsUsingFile(*mProject, row));
        } else
            ReportFailure(message);
    }
    SetWindowStatus();
}

void ProjectWdw::RefreshFileRow(int fileIndex)
{
    // The file may now be read from elsewhere, with other rows.
    FillFileRow(*mFilesListBox->topLevelItem(fileIndex), fileIndex);
}

void ProjectWdw::FillFileRow(QTreeWidgetItem& row, int fileIndex)
{
    // Column 0's check is set only when the row is added, so refilling a row leaves it unchanged.
    const CFileData* file = mProject->File(fileIndex);
    row.setText(1, file->Name());
    row.setText(2, file->DirPath());
    row.setText(3, QString::number(file->RowCount()));
}

void ProjectWdw::NewCircleView()
{
    // AddNewView takes ownership of the view that MNewView builds and keeps it only if its NewView
    // call returns no message.
    AddNewView(MNewView::NewCircleView(*mProject));
}

void ProjectWdw::NewLinearView()
{
    AddNewView(MNewView::NewLinearView(*mProject));
}

void ProjectWdw::OpenView()
{
    const int row = SelectedRow(*mViewListBox);
    if (row < 0) {
        mServices.Beep();
    } else {
        // Building a large map takes a moment.
        StMouseCursor busy(mServices);
        // Passes this window as the view's host.
        mProject->View(row)->Open(*this);
    }
    SetWindowStatus();
}

IViewWindow* ProjectWdw::CreateViewWindow(CViewConfig& view)
{
    // The DrawView gets no Qt parent; the view records its window and the window records this
    // project window and its config.
    auto* window = new DrawView(mApp, mServices);
    view.SetView(window);
    window->SetProject(this);
    window->SetConfig(&view);
    return window;
}

bool ProjectWdw::RunViewWizard(CViewConfig& data, bool editMode)
{
    std::unique_ptr<ViewWizardDlg> wizard;
    // The dialog is chosen by dynamic type in the same order as KindText; any other type returns
    // false without showing a dialog, just as a cancel does.
    if (dynamic_cast<CLinearViewConfig*>(&data))
        wizard = std::make_unique<ConfigLinearDlg>(mServices, this);
    else if (dynamic_cast<CCircleViewConfig*>(&data))
        wizard = std::make_unique<ConfigCircleDlg>(mServices, this);
    else
        return false;
    wizard->SetProject(mProject.get());
    wizard->SetData(&data);
    wizard->SetEditMode(editMode);
    // The wizard is owned by the unique_ptr and destroyed on return, after its cancel state has
    // been read.
    mServices.RunModal(*wizard);
    wizard->close();
    return !wizard->IsCanceled();
}

void ProjectWdw::AddNewView(std::unique_ptr<CViewConfig> view)
{
    // On failure the view is destroyed with the unique_ptr and the project is left unchanged.
    const QString message = view->NewView(*this);
    if (!message.isEmpty()) {
        ReportFailure(message);
        SetWindowStatus();
        return;
    }
    // The raw pointer stays valid after the move because the project now owns the view.
    CViewConfig* added = view.get();
    mProject->AddView(std::move(view));
    AddViewRow(*added);
    // AddViewRow appends, so the last row is the new view and matches the project's last index.
    QTreeWidgetItem* row = mViewListBox->topLevelItem(mViewListBox->topLevelItemCount() - 1);
    // Clearing first keeps a single selection, and setting the current item keeps keyboard focus
    // on the new row.
    mViewListBox->clearSelection();
    mViewListBox->setCurrentItem(row);
    row->setSelected(true);
    mViewListBox->scrollToItem(row);
    mViewListBox->setFocus(Qt::OtherFocusReason);
    {
        StMouseCursor busy(mServices);
        added->Open(*this);
    }
    SetWindowStatus();
}

void ProjectWdw::ViewUpdated(CViewConfig& view)
{
    // The view is found by pointer identity; a view not in the project marks nothing, but the menu
    // is still refreshed.
    for (int j = 0; j < mProject->ViewCount(); ++j) {
        if (mProject->View(j) == &view) {
            if (QTreeWidgetItem* row = mViewListBox->topLevelItem(j))
                row->setText(0, view.Name());
            // Marking the project modified is what enables Save in the EnableMenuItems call below.
            mProject->SetModified();
            break;
        }
    }
    EnableMenuItems();
}

void ProjectWdw::RefreshViewWindows(const QList<CViewConfig*>& views)
{
    StMouseCursor busy(mServices);
    for (CViewConfig* view : views) {
        // Only views whose window is a DrawView are redrawn; the image is rebuilt before the
        // config is handed back to the window.
        if (auto* window = dynamic_cast<DrawView*>(view->View())) {
            view->MakeViewImage();
            window->SetConfig(view);
        }
    }
}

bool ProjectWdw::Confirm(const QString& question, const QString& explanation, const QString& action)
{
    IDialogServices::Message box;
    box.icon = IDialogServices::Icon::Caution;
    box.text = question;
    box.explanation = explanation;
    box.actionCaption = action;
    box.cancelButton = true;
    // Only the action answer counts as yes; Cancel gives false.
    return mServices.ShowMessage(this, box) == IDialogServices::Answer::Action;
}

void ProjectWdw::RemoveFile()
{
    const int row = SelectedRow(*mFilesListBox);
    if (row < 0) {
        mServices.Beep();
        return;
    }
    if (!Confirm(MProjectEdit::RemoveFileQuestion(*mProject, row), MProjectEdit::RemoveFileExplanation(*mProject, row),
                 QStringLiteral("Remove")))
        return;
    // The row at the same index is removed next, so rows stay aligned with the project's files.
    const QList<CViewConfig*> changed = MProjectEdit::RemoveFileWithEntries(*mProject, row);
    // takeTopLevelItem only detaches the row; the delete frees it.
    delete mFilesListBox->takeTopLevelItem(row);
    // Nothing is selected afterwards: the next removal needs its own choice.
    mFilesListBox->clearSelection();
    // Each affected view is marked modified and its row renamed before its window is redrawn.
    for (CViewConfig* view : changed)
        ViewUpdated(*view);
    RefreshViewWindows(changed);
    UpdateSelectionButtons();
    SetWindowStatus();
}

void ProjectWdw::DeleteView()
{
    const int row = SelectedRow(*mViewListBox);
    if (row < 0) {
        mServices.Beep();
        return;
    }
    if (!Confirm(MProjectEdit::DeleteViewQuestion(*mProject, row), MProjectEdit::DeleteViewExplanation(),
                 QStringLiteral("Delete")))
        return;
    // Project and list lose the same index, keeping views and rows aligned.
    mProject->RemoveView(row);
    delete mViewListBox->takeTopLevelItem(row);
    mViewListBox->clearSelection();
    UpdateSelectionButtons();
    SetWindowStatus();
}

void ProjectWdw::ShowError(const QString& message)
{
    IDialogServices::Message box;
    box.icon = IDialogServices::Icon::Caution;
    box.title = QStringLiteral("Error");
    // The message is shown through MProjectMessage::DisplayText rather than as it is.
    box.text = MProjectMessage::DisplayText(message);
    mServices.ShowMessage(this, box);
}

bool ProjectWdw::Save(const QString& path)
{
    QString target = path;
    CPreferences& preferences = mApp.Preferences();
    const QString initDirKey = QString::fromLatin1(CPreferences::kProjWdwSaveInitDir);
    // An empty path asks for one; cancelling returns false before anything is written and leaves
    // mFile unchanged.
    if (target.isEmpty()) {
        IDialogServices::FileRequest request;
        request.title = QStringLiteral("Save a Project file");
        request.prompt = QStringLiteral("Enter a filename");
        request.suggestedName = QStringLiteral("Untitled.kyql");
        request.fileTypes = {MFileTypes::kProjectFiles};
        if (preferences.HasKey(initDirKey))
            request.initialFolder = preferences.Value(initDirKey).toString();
        const std::optional<IDialogServices::FileChoice> choice = mServices.ChooseFileToSave(this, request);
        if (!choice)
            return false;
        target = choice->path;
        // The chosen folder is remembered as the next dialog's starting folder, even if the write
        // below fails.
        preferences.SetValue(initDirKey, QFileInfo(target).absolutePath());
    }

    qint64 shortened = 0;
    QString message;
    {
        StMouseCursor busy(mServices);
        // Save reports how many cells it shortened; for example, 2 gives the note "2 table cell(s)
        // were longer ...".
        message = MProjectFile::Save(*mProject, target, &shortened);
    }
    if (!message.isEmpty()) {
        ShowError(message);
        return false;
    }
    // mFile changes only after a successful write, so a failed Save As keeps the old path.
    mFile = target;
    if (shortened > 0) {
        IDialogServices::Message note;
        note.icon = IDialogServices::Icon::Note;
        note.text = QStringLiteral("The project was saved.");
        note.explanation = QStringLiteral("%1 table cell(s) were longer than a project file holds (255 bytes) "
                                          "and were shortened.")
                               .arg(shortened);
        mServices.ShowMessage(this, note);
    }
    return true;
}

void ProjectWdw::FileSave()
{
    // With no file yet, Save asks for a path, so Save acts as Save As.
    if (Save(mFile))
        SetWindowStatus();
}

void ProjectWdw::FileSaveAs()
{
    if (Save(QString()))
        SetWindowStatus();
}

bool ProjectWdw::Restore(const QString& path)
{
    std::unique_ptr<CProject> restored;
    QString message;
    {
        StMouseCursor busy(mServices);
        message = MProjectFile::Restore(path, restored);
    }
    // A missing project with an empty message still fails, with the kNotReadable text; on failure
    // the window's project and file are untouched.
    if (!message.isEmpty() || !restored) {
        ShowError(message.isEmpty() ? QString::fromLatin1(MProjectFile::kNotReadable) : message);
        return false;
    }
    SetProject(std::move(restored));
    // Stored as an absolute path so the title and later saves do not depend on the current folder.
    mFile = QFileInfo(path).absoluteFilePath();
    SetWindowStatus();
    return true;
}

bool ProjectWdw::CancelClose()
{
    // An unmodified project closes without a prompt.
    if (!mProject->Modified())
        return false;
    // Brings this window forward so the user sees which project the prompt is about.
    mApp.ShowWindow(this);
    IDialogServices::Message prompt;
    prompt.icon = IDialogServices::Icon::Caution;
    prompt.text = mFile.isEmpty() ? QStringLiteral("Do you want to save changes to this project before closing?")
                                  : QStringLiteral("Do you want to save changes to \"") +
                                        QFileInfo(mFile).fileName() + QStringLiteral("\" before closing?");
    prompt.explanation = QStringLiteral("If you don't save, your changes will be lost.");
    prompt.actionCaption = QStringLiteral("Save");
    prompt.alternateCaption = QStringLiteral("Don't Save");
    prompt.cancelButton = true;
    switch (mServices.ShowMessage(this, prompt)) {
    case IDialogServices::Answer::Action:
        // Save keeps the window open when the write fails or its file dialog is cancelled; Don't
        // Save lets it close.
        return !Save(mFile);
    case IDialogServices::Answer::Alternate:
        return false;
    case IDialogServices::Answer::Cancel:
        break;
    }
    return true;
}

void ProjectWdw::closeEvent(QCloseEvent* event)
{
    // A true result means keep the window, so the close is ignored and the project stays open.
    if (CancelClose()) {
        event->ignore();
        return;
    }
    event->accept();
    // Closing the project closes the windows of its views.
    mProject->Close();
    emit Closed(this);
}

bool ProjectWdw::eventFilter(QObject* watched, QEvent* event)
{
    // Enter shows the widget's text and Leave clears it; widgets without the property are skipped.
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        const QVariant text = watched->property(kStatusTextProperty);
        if (text.isValid())
            SetStatusText(event->type() == QEvent::Enter ? text.toString() : QString());
    }
    // The base class still receives every event, so the filter never consumes one.
    return AKeyWindow::eventFilter(watched, event);
}

void ProjectWdw::dragEnterEvent(QDragEnterEvent* event)
{
    // The drag is accepted if any URL is a local file; otherwise it is not accepted and no drop
    // follows.
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            event->acceptProposedAction();
            return;
        }
    }
}

void ProjectWdw::dropEvent(QDropEvent* event)
{
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths += url.toLocalFile();
    }
    // Non-local URLs are skipped, but the drop itself is accepted.
    event->acceptProposedAction();
    // Each dropped file on its own: a project opens, a data file imports.
    for (const QString& path : paths) {
        // Each path is handled on its own: a project file opens through the App, and anything else
        // is imported into this project, so one failed import does not stop the others.
        if (MFileTypes::Matches(MFileTypes::kProjectFiles, path))
            mApp.OpenDocument(path);
        else
            ImportFile(path);
    }
}
