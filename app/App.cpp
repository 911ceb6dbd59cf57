/*
 * Coordinates the program's project windows and its preferences store. CreateProjectWindow records
 * each window and connects its Closed signal to ProjectWindowClosed. That slot prunes all three
 * window lists and, once start-up is over, reports when none remain. An application-wide event
 * filter and ShowWindow keep mWindowOrder in activation order, which FrontWindow reads from the
 * back. While Open runs, mDoInitializing makes Present queue windows in mWaitedWindow instead of
 * showing them. Initialize creates the store lazily and publishes it to CViewConfig; the
 * destructor deletes the windows before releasing the store.
 */
#include "app/App.h"

#include "app/AboutDialog.h"
#include "app/CMenuBar.h"
#include "app/CQtPrinterSetup.h"
#include "app/MProductInfo.h"
#include "app/ProjectWdw.h"
#include "dialogs/IDialogServices.h"
#include "dialogs/MFileTypes.h"
#include "project/CProject.h"
#include "views/CViewConfig.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

App::App(IDialogServices& services, Options options) : mServices(services), mOptions(std::move(options))
{
    // A filter on qApp sees events for every object, which is how window activations are tracked;
    // the printer factory captures this, so the destructor clears it.
    qApp->installEventFilter(this);
    // Views print through Qt's printer, asking through the dialog services.
    CPrinterSetup::SetFactory([this] { return std::make_unique<CQtPrinterSetup>(mServices); });
}

App::~App()
{
    // The filter and the factory both refer to this object, so they are removed before anything
    // else is torn down.
    qApp->removeEventFilter(this);
    CPrinterSetup::SetFactory({});
    // Windows first: they may still reach the preferences while closing.
    for (const QPointer<ProjectWdw>& window : mProjectWindows) {
        if (window) {
            // Disconnecting first means no signal sent while the window is deleted reaches this
            // object, whose window list is being iterated.
            window->disconnect(this);
            delete window.data();
        }
    }
    // The global pointer is cleared only if it still names this store; a store set by someone else
    // is left in place.
    if (CViewConfig::Preferences() == mPrefereces.get())
        CViewConfig::SetPreferences(nullptr);
    mPrefereces.reset();
}

QString App::TextFileEncoding() const
{
    return QStringLiteral("UTF-8");
}

void App::Initialize()
{
    // The call is idempotent: a second call keeps the existing store, so Preferences can call it
    // on every access.
    if (mPrefereces)
        return;
    mPrefereces =
        std::make_unique<CPreferences>(QString(), mOptions.preferencesFolder, mOptions.preferencesStorage);
    // Views take their printer settings from the store.
    CViewConfig::SetPreferences(mPrefereces.get());
}

CPreferences& App::Preferences()
{
    Initialize();
    return *mPrefereces;
}

ProjectWdw* App::CreateProjectWindow()
{
    auto* window = new ProjectWdw(*this, mServices);
    // The list holds QPointers, so a window deleted elsewhere becomes null in it rather than
    // dangling.
    mProjectWindows.append(window);
    connect(window, &ProjectWdw::Closed, this, &App::ProjectWindowClosed);
    return window;
}

void App::ProjectWindowClosed(ProjectWdw* window)
{
    mProjectWindows.removeAll(window);
    mWaitedWindow.removeAll(window);
    mWindowOrder.removeAll(window);
    // During start-up, a document that fails to open closes its window; that must not end the
    // program, because Open goes on to make an untitled window.
    if (!mDoInitializing && ProjectWindows().isEmpty())
        emit LastProjectWindowClosed();
}

QList<ProjectWdw*> App::ProjectWindows() const
{
    QList<ProjectWdw*> windows;
    for (const QPointer<ProjectWdw>& window : mProjectWindows) {
        if (window)
            windows += window.data();
    }
    return windows;
}

QWidget* App::FrontWindow() const
{
    // The list is walked from its back, skipping deleted and hidden windows; with order [A, B] and
    // B hidden, the result is A.
    for (auto it = mWindowOrder.crbegin(); it != mWindowOrder.crend(); ++it) {
        if (*it && (*it)->isVisible())
            return it->data();
    }
    return nullptr;
}

void App::ShowWindow(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
    // Removing before appending keeps each window in the list once, with the newest at the end.
    mWindowOrder.removeAll(window);
    mWindowOrder.append(window);
}

bool App::eventFilter(QObject* watched, QEvent* event)
{
    // Only top-level widgets count, so focus moving between child widgets does not reorder
    // windows; returning false lets every event through unchanged.
    if (event->type() == QEvent::WindowActivate && watched->isWidgetType()) {
        auto* window = static_cast<QWidget*>(watched);
        if (window->isWindow()) {
            mWindowOrder.removeAll(window);
            mWindowOrder.append(window);
        }
    }
    return false;
}

ProjectWdw* App::NewDocument()
{
    ProjectWdw* window = CreateProjectWindow();
    Present(window);
    return window;
}

void App::Present(ProjectWdw* window)
{
    // Windows made during the splash appear after it, in order.
    if (mDoInitializing)
        mWaitedWindow.append(window);
    else
        ShowWindow(window);
}

ProjectWdw* App::OpenDocument(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // A project already open comes to the front rather than being opened
    // twice, where two windows would overwrite each other's saves.
    for (ProjectWdw* open : ProjectWindows()) {
        // Untitled windows never match, and comparing QFileInfo objects treats different spellings
        // of the same file path as one file.
        if (!open->FilePath().isEmpty() && QFileInfo(open->FilePath()) == QFileInfo(absolute)) {
            // A window still waiting for the splash to end is not shown early; Open shows it
            // together with the others.
            if (!mWaitedWindow.contains(open))
                ShowWindow(open);
            return open;
        }
    }

    ProjectWdw* window = nullptr;
    bool reused = false;
    if (auto* front = qobject_cast<ProjectWdw*>(FrontWindow())) {
        // Only a blank window is reused: untitled, with no files and no views, such as the one
        // NewDocument makes when the program starts without documents.
        if (front->FilePath().isEmpty() && front->Project().FileCount() == 0 && front->Project().ViewCount() == 0) {
            window = front;
            reused = true;
        }
    }
    if (!window)
        window = CreateProjectWindow();

    if (window->Restore(absolute)) {
        // A reused front window is already visible and only a new window needs presenting.
        if (!window->isVisible())
            Present(window);
        return window;
    }
    // A new window whose file failed to load is closed; a reused blank window stays as it was.
    if (!reused && !window->isVisible())
        window->close();
    return nullptr;
}

void App::ServeStartDocuments(const QStringList& documents)
{
    if (documents.isEmpty()) {
        NewDocument();
        return;
    }
    for (const QString& document : documents)
        OpenDocument(document);
}

void App::Open(const QStringList& documents, bool showSplash)
{
    // The flag is set before any document is served, so Present queues every window made during
    // start-up.
    mDoInitializing = true;
    Initialize();
    if (showSplash) {
        AboutDialog splash(mServices);
        splash.SetTimerPeriod(mOptions.splashPeriod);
        // The documents open while the splash is up; their windows wait.
        QTimer::singleShot(0, this, [this, documents] { ServeStartDocuments(documents); });
        mServices.RunModal(splash);
        mDoInitializing = false;
        splash.close();
    } else {
        ServeStartDocuments(documents);
        mDoInitializing = false;
    }
    // The queue is copied and cleared before showing, so windows made later are shown at once;
    // windows closed while waiting are null and skipped.
    const QList<QPointer<QWidget>> waited = mWaitedWindow;
    mWaitedWindow.clear();
    for (const QPointer<QWidget>& window : waited) {
        if (window)
            ShowWindow(window);
    }
    // The program never runs without a window.
    if (ProjectWindows().isEmpty())
        NewDocument();
}

bool App::FileNew_Action()
{
    NewDocument();
    return true;
}

bool App::HelpAboutKaryoquill_Action()
{
    // FrontWindow may be null, which leaves the box without a parent; no timer is set, so its
    // links stay active.
    AboutDialog box(mServices, FrontWindow());
    mServices.RunModal(box);
    box.close();
    return true;
}

bool App::HelpUserGuide_Action()
{
    const QUrl guide = MProductInfo::UserGuide();
    // An empty guide URL and a failed OpenUrl call both beep and show a caution; the explanation
    // gives the guide's local path only in the second case.
    if (guide.isEmpty() || !mServices.OpenUrl(guide)) {
        mServices.Beep();
        IDialogServices::Message message;
        message.icon = IDialogServices::Icon::Caution;
        message.text = QStringLiteral("The user guide could not be opened.");
        message.explanation = guide.isEmpty() ? QStringLiteral("It is not installed with this copy of Karyoquill.")
                                              : guide.toLocalFile();
        mServices.ShowMessage(FrontWindow(), message);
    }
    return true;
}

bool App::FileOpen_Action()
{
    CPreferences& preferences = Preferences();
    const QString initDirKey = QString::fromLatin1(CPreferences::kAppInitDir);
    IDialogServices::FileRequest request;
    request.title = QStringLiteral("Select a Project file");
    request.fileTypes = {MFileTypes::kProjectFiles};
    // Without a stored folder, the dialog chooses its own starting folder.
    if (preferences.HasKey(initDirKey))
        request.initialFolder = preferences.Value(initDirKey).toString();
    const std::optional<IDialogServices::FileChoice> choice = mServices.ChooseFileToOpen(FrontWindow(), request);
    // A cancelled dialog changes nothing and still reports the action as handled.
    if (!choice)
        return true;
    OpenDocument(choice->path);
    // Remembered whether or not the file could be read.
    preferences.SetValue(initDirKey, QFileInfo(choice->path).absolutePath());
    return true;
}

bool App::Quit()
{
    // Front window first, as the user sees them.
    QList<QPointer<ProjectWdw>> windows;
    // Front-most windows come first; project windows never activated are appended after them, so
    // every window is asked once.
    for (auto it = mWindowOrder.crbegin(); it != mWindowOrder.crend(); ++it) {
        if (auto* window = qobject_cast<ProjectWdw*>(it->data()))
            windows.append(window);
    }
    for (ProjectWdw* window : ProjectWindows()) {
        if (!windows.contains(window))
            windows.append(window);
    }
    for (const QPointer<ProjectWdw>& window : windows) {
        // A window deleted while an earlier one was closing is null here and skipped.
        if (!window)
            continue;
        // The quit stops at the first window that refuses to close; windows closed before it stay
        // closed.
        if (!window->close())
            return false;
    }
    return true;
}

void App::AttachMenuHandlers(CMenuBar& menuBar)
{
    // The results of the actions are discarded, except Quit's, which decides whether the program
    // ends.
    menuBar.Connect(this, {
        {"FileNew", [this] { FileNew_Action(); }},
        {"FileOpen", [this] { FileOpen_Action(); }},
        {"HelpAboutKaryoquill", [this] { HelpAboutKaryoquill_Action(); }},
        {"HelpUserGuide", [this] { HelpUserGuide_Action(); }},
        // Quit asks window by window, then ends the program.
        {"FileQuit",
         [this] {
             if (Quit())
                 QCoreApplication::quit();
         }},
    });
}
