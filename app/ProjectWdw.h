#pragma once

#include "dialogs/AKeyWindow.h"
#include "views/IViewWindowHost.h"

#include <QString>

#include <memory>

class App;
class CMenuBar;
class CProject;
class CViewConfig;
class IDialogServices;
class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The document window: one per open project. It lists the project's data
// files and views, imports and reconfigures files, creates, opens and
// deletes views, and saves the project to its file or restores it.
class ProjectWdw : public AKeyWindow, public IViewWindowHost
{
    Q_OBJECT

public:
    ProjectWdw(App& app, IDialogServices& services);
    ~ProjectWdw() override;

    void SetStatusText(const QString& text);
    // Makes the project the window's and rebuilds both lists from it. A
    // project shown before is closed (with its views' windows).
    void SetProject(std::unique_ptr<CProject> project);
    CProject& Project() const { return *mProject; }
    // A new, empty project and no file.
    void Initialize();
    void ImportFile();
    // Imports the given data file (a drop on the window).
    void ImportFile(const QString& path);
    void EditConfig();
    void NewCircleView();
    void SetWindowStatus();
    void OpenView();
    void NewLinearView();
    // Writes the project file; an empty path asks for one first. True on
    // success; the caller updates the title.
    bool Save(const QString& path);
    // Refreshes the view's row after an edit and marks the project modified.
    void ViewUpdated(CViewConfig& view) override;
    IViewWindow* CreateViewWindow(CViewConfig& view) override;
    bool RunViewWizard(CViewConfig& data, bool editMode) override;
    // Reads a project file into the window; on failure the window keeps its
    // project and file and the user has been told why.
    bool Restore(const QString& path);
    // The save prompt before the window closes; true keeps it open.
    bool CancelClose();
    // Enables the menu items by the window's rules.
    void EnableMenuItems();
    // Takes the selected data file out of the project, after asking.
    void RemoveFile();
    // Deletes the selected view, after asking.
    void DeleteView();

    // The project file, or empty for an untitled project.
    QString FilePath() const { return mFile; }
    CMenuBar& MenuBar() const { return *mMenuBar; }

    QTreeWidget* FilesListBox() const { return mFilesListBox; }
    QTreeWidget* ViewListBox() const { return mViewListBox; }
    QLabel* StatusText() const { return mStatusText; }

signals:
    // After the window closed and dropped its project.
    void Closed(ProjectWdw* window);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildControls();
    void BuildMenuHandlers();
    void AddFileRow(int fileIndex);
    void AddViewRow(const CViewConfig& view);
    void RefreshFileRow(int fileIndex);
    // The file's name, folder and row count in its row of the files list.
    void FillFileRow(QTreeWidgetItem& row, int fileIndex);
    void ShowError(const QString& message);
    // Beeps and shows a failure message; the user's cancel shows nothing.
    void ReportFailure(const QString& message);
    // A caution box with the action and Cancel; true when the user chose the action.
    bool Confirm(const QString& question, const QString& explanation, const QString& action);
    void UpdateSelectionButtons();
    int SelectedRow(const QTreeWidget& list) const;
    // Runs a new view's wizard; a finished view joins the project, is
    // selected in the list and opens.
    void AddNewView(std::unique_ptr<CViewConfig> view);
    // Redraws the open windows of views whose entries or files changed.
    void RefreshViewWindows(const QList<CViewConfig*>& views);
    void FileSave();
    void FileSaveAs();

    App& mApp;
    IDialogServices& mServices;
    std::unique_ptr<CProject> mProject;
    QString mFile;

    CMenuBar* mMenuBar = nullptr;
    QGroupBox* mFilesGroupBox = nullptr;
    QPushButton* mImportFileButton = nullptr;
    QPushButton* mConfigButton = nullptr;
    QPushButton* mRemoveFileButton = nullptr;
    QTreeWidget* mFilesListBox = nullptr;
    QGroupBox* mViewGroupBox = nullptr;
    QPushButton* mNewCircleViewButton = nullptr;
    QPushButton* mNewLinearViewButton = nullptr;
    QTreeWidget* mViewListBox = nullptr;
    QPushButton* mOpenViewButton = nullptr;
    QPushButton* mDeleteViewButton = nullptr;
    QLabel* mStatusText = nullptr;
};
