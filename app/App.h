#pragma once

#include "storage/CPreferences.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class CMenuBar;
class IDialogServices;
class ProjectWdw;
class QWidget;

// The root of the desktop program: owns the one preferences store, turns
// every request for a document (a new project, a project file from the open
// dialog, the command line or a drop) into a project window, shows the
// About box as a splash at start-up, and quits window by window.
class App : public QObject
{
    Q_OBJECT

public:
    struct Options {
        // Where the preferences file lives; empty: the user's configuration
        // folder. Tests point it at a folder of their own.
        QString preferencesFolder;
        CPreferences::Storage preferencesStorage = CPreferences::Storage::File;
        // Milliseconds the start-up splash stays up.
        int splashPeriod = 5000;
    };

    App(IDialogServices& services, Options options);
    // Writes the preferences file.
    ~App() override;

    App(const App&) = delete;
    App& operator=(const App&) = delete;

    QString TextFileEncoding() const;
    // Creates the preferences store, which reads the preferences file.
    void Initialize();
    CPreferences& Preferences();
    IDialogServices& DialogServices() { return mServices; }

    // Opens a project file in a project window: the front window when it is
    // an untitled project without files and views, else a new one. A window
    // that already shows the file comes to the front instead. Null when the
    // file could not be read (the window reported why).
    ProjectWdw* OpenDocument(const QString& path);
    // Start-up: preferences, the splash (unless showSplash is false) while
    // the documents are opened, then the windows. Without documents, or when
    // none of them could be opened, an untitled project window opens.
    void Open(const QStringList& documents, bool showSplash);
    // A new untitled project window, shown (queued while the splash is up).
    ProjectWdw* NewDocument();

    bool FileNew_Action();
    bool HelpAboutKaryoquill_Action();
    bool FileOpen_Action();
    // Opens the user guide in the desktop's browser.
    bool HelpUserGuide_Action();
    // Closes the project windows one by one, each asking about unsaved
    // changes; false when one of them stayed open (the quit stops there).
    bool Quit();

    // Connects the application's items of a window's menu bar.
    void AttachMenuHandlers(CMenuBar& menuBar);

    bool IsInitializing() const { return mDoInitializing; }
    QList<ProjectWdw*> ProjectWindows() const;
    // The window most recently brought to the front that is still shown.
    QWidget* FrontWindow() const;
    // Shows a window and counts it as the front one.
    void ShowWindow(QWidget* window);

signals:
    // The last project window closed after start-up: time to end the program.
    void LastProjectWindowClosed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ProjectWdw* CreateProjectWindow();
    // Shows the window, or has it shown once the splash is gone.
    void Present(ProjectWdw* window);
    void ProjectWindowClosed(ProjectWdw* window);
    void ServeStartDocuments(const QStringList& documents);

    IDialogServices& mServices;
    Options mOptions;
    std::unique_ptr<CPreferences> mPrefereces;
    bool mDoInitializing = false;
    QList<QPointer<QWidget>> mWaitedWindow;
    QList<QPointer<ProjectWdw>> mProjectWindows;
    // Windows in the order they came to the front, the front one last.
    QList<QPointer<QWidget>> mWindowOrder;
};
