/*
 * Drives the application object through its window and document handling: opening documents into
 * new or reused project windows, failed opens, documents handed over during the start-up splash,
 * the Open dialog's remembered folder, quitting, preferences written at teardown, and the About
 * box's links. Each test runs against the AppTest fixture's app, temporary folder and scripted
 * dialog services. Dialog answers are queued with the services' Expect calls before the call that
 * shows the dialogs, in the order the code under test asks. Closed windows count as gone only
 * after DeleteClosedWindows has delivered the pending deferred deletions.
 */
#include "AppTestSupport.h"

#include "app/AboutDialog.h"
#include "app/ClickableCanvas.h"
#include "app/ClickableText.h"
#include "storage/CPreferences.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QSignalSpy>

using namespace AppTestSupport;

namespace {

class Application : public AppTest
{
protected:
    // Windows closed with deleteLater stay listed in ProjectWindows until the posted
    // DeferredDelete events are delivered; flushing them here lets the window counts that follow
    // see only windows still alive.
    static void DeleteClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(Application, OpeningIntoAFreshUntitledWindowReusesIt)
{
    const QString demo = DemoFile();
    // NewWindow gives an untitled window holding no files, the kind OpenDocument reuses instead of
    // making another.
    ProjectWdw* fresh = NewWindow();
    EXPECT_EQ(app->OpenDocument(demo), fresh);
    EXPECT_EQ(app->ProjectWindows().size(), 1);
    EXPECT_EQ(fresh->windowTitle(), QStringLiteral("Project: demo.kyql"));

    // That window now holds files: the next project gets a window of its own.
    ProjectWdw* second = app->OpenDocument(DemoFile(QStringLiteral("other.kyql")));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, fresh);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(app->ProjectWindows().size(), 2);
    // The same file again brings its window forward instead of a second copy.
    EXPECT_EQ(app->OpenDocument(demo), fresh);
    EXPECT_EQ(app->FrontWindow(), fresh);
    EXPECT_EQ(app->ProjectWindows().size(), 2);
}

TEST_F(Application, AFailedOpenLeavesNoExtraWindow)
{
    // A file that starts with the right tag but holds nothing valid after it, so opening it fails
    // while reading rather than at the file check.
    const QString broken = folder.filePath(QStringLiteral("broken.kyql"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("KYQL but not really");
    file.close();

    // Into a new window: the window goes again.
    ProjectWdw* full = NewWindow();
    // With a project in it this window can't be reused, so the broken open makes a window of its
    // own, which is closed again once the error message is answered with Action.
    full->SetProject(DemoProject());
    services.ExpectMessage(IDialogServices::Answer::Action);
    EXPECT_EQ(app->OpenDocument(broken), nullptr);
    DeleteClosedWindows();
    EXPECT_EQ(app->ProjectWindows().size(), 1);

    // Into a reused empty window: it stays, open and empty.
    full->Project().SetModified();
    services.ExpectMessage(IDialogServices::Answer::Alternate);
    full->close();
    ProjectWdw* empty = NewWindow();
    services.ExpectMessage(IDialogServices::Answer::Action);
    EXPECT_EQ(app->OpenDocument(broken), nullptr);
    DeleteClosedWindows();
    ASSERT_EQ(app->ProjectWindows().size(), 1);
    EXPECT_EQ(app->ProjectWindows().first(), empty);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->Project().FileCount(), 0);
    EXPECT_EQ(empty->windowTitle(), QStringLiteral("Project"));
}

TEST_F(Application, DocumentsHandedOverDuringTheSplashAppearAfterItInOrder)
{
    const QString first = DemoFile(QStringLiteral("first.kyql"));
    const QString second = DemoFile(QStringLiteral("second.kyql"));
    // The callback runs while the splash is shown modally, so the checks inside it see the
    // application still initializing.
    services.ExpectModal([this](QWidget& splash) {
        EXPECT_EQ(splash.windowTitle(), QStringLiteral("About Karyoquill"));
        // The documents open while the splash is up; their windows wait.
        QCoreApplication::processEvents();
        EXPECT_TRUE(app->IsInitializing());
        ASSERT_EQ(app->ProjectWindows().size(), 2);
        for (ProjectWdw* window : app->ProjectWindows())
            EXPECT_FALSE(window->isVisible());
        // The splash's links are inactive; it closes itself.
        for (ClickableCanvas* canvas : splash.findChildren<ClickableCanvas*>())
            EXPECT_FALSE(canvas->ClickEnabled());
        // The splash is expected to close itself on its own timer within these 120 ms.
        QTest::qWait(120);
        EXPECT_FALSE(splash.isVisible());
    });
    // true asks for the splash; by the time Open returns, initialization has ended and the held
    // windows are shown.
    app->Open({first, second}, true);
    EXPECT_FALSE(app->IsInitializing());
    const QList<ProjectWdw*> windows = app->ProjectWindows();
    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(windows[0]->FilePath(), first);
    EXPECT_EQ(windows[1]->FilePath(), second);
    EXPECT_TRUE(windows[0]->isVisible());
    EXPECT_TRUE(windows[1]->isVisible());
    // Shown in arrival order: the last one is in front.
    EXPECT_EQ(app->FrontWindow(), windows[1]);
}

TEST_F(Application, StartWithoutDocumentsOrWithOnlyBrokenOnesGivesAnUntitledWindow)
{
    // The missing file's open reports an Open Error message; with no document left open, Open
    // makes an untitled window instead.
    services.ExpectMessage(IDialogServices::Answer::Action, [](const IDialogServices::Message& message) {
        EXPECT_EQ(message.text, QStringLiteral("Open Error"));
    });
    app->Open({folder.filePath(QStringLiteral("missing.kyql"))}, false);
    DeleteClosedWindows();
    ASSERT_EQ(app->ProjectWindows().size(), 1);
    EXPECT_TRUE(app->ProjectWindows().first()->isVisible());
    EXPECT_EQ(app->ProjectWindows().first()->windowTitle(), QStringLiteral("Project"));
}

TEST_F(Application, OpenDialogRemembersItsFolderEvenWhenTheFileFails)
{
    NewWindow();
    const QString sub = folder.filePath(QStringLiteral("sub"));
    ASSERT_TRUE(QDir().mkpath(sub));
    // The dialog hands back a file in sub that doesn't exist; its folder is still stored under
    // App.InitDir although the open then fails with a message.
    services.ExpectOpenFile(sub + QStringLiteral("/missing.kyql"), [](const IDialogServices::FileRequest& request) {
        EXPECT_EQ(request.title, QStringLiteral("Select a Project file"));
        EXPECT_EQ(request.fileTypes, QStringList{QStringLiteral("Karyoquill Project Files (*.KYQL)")});
        // Nothing stored yet on the first call, so no initial folder is passed.
        EXPECT_EQ(request.initialFolder, QString());
    });
    services.ExpectMessage(IDialogServices::Answer::Action);
    EXPECT_TRUE(app->FileOpen_Action());
    EXPECT_EQ(app->Preferences().Value(QStringLiteral("App.InitDir")).toString(), sub);

    // No file chosen this time; the dialog still starts in the folder stored by the failed open,
    // and the action reports it was handled.
    services.ExpectOpenFile(std::nullopt, [&](const IDialogServices::FileRequest& request) {
        EXPECT_EQ(request.initialFolder, sub);
    });
    EXPECT_TRUE(app->FileOpen_Action());
    DeleteClosedWindows();
    // Neither the failed nor the unchosen open leaves a window beyond the one from NewWindow.
    EXPECT_EQ(app->ProjectWindows().size(), 1);
}

TEST_F(Application, QuitAsksWindowByWindowAndStopsAtCancel)
{
    ProjectWdw* first = NewWindow();
    first->SetProject(DemoProject());
    ProjectWdw* second = NewWindow();
    second->SetProject(DemoProject());
    // A QPointer turns null when its window is deleted, so these show after DeleteClosedWindows
    // which windows survived.
    QPointer<ProjectWdw> firstAlive(first);
    QPointer<ProjectWdw> secondAlive(second);

    // The front window asks first; Cancel there stops the quit.
    services.ExpectMessage(IDialogServices::Answer::Cancel);
    EXPECT_FALSE(app->Quit());
    DeleteClosedWindows();
    EXPECT_TRUE(firstAlive && secondAlive);

    // One Alternate for each window's prompt lets both close, and the signal for the last project
    // window fires once.
    services.ExpectMessage(IDialogServices::Answer::Alternate);
    services.ExpectMessage(IDialogServices::Answer::Alternate);
    QSignalSpy lastClosed(app.get(), &App::LastProjectWindowClosed);
    EXPECT_TRUE(app->Quit());
    DeleteClosedWindows();
    EXPECT_FALSE(firstAlive || secondAlive);
    EXPECT_EQ(lastClosed.count(), 1);
}

TEST_F(Application, PreferencesAreWrittenWhenTheProgramEnds)
{
    app->Preferences().SetValue(QStringLiteral("CFile.InitDir"), folder.path());
    const QString file = app->Preferences().FilePath();
    // Destroying the application is what writes the preferences file; a fresh CPreferences on the
    // same prefs file then reads the value back.
    app.reset();
    ASSERT_TRUE(QFileInfo::exists(file));
    CPreferences reread(QString(), folder.filePath(QStringLiteral("prefs")));
    EXPECT_EQ(reread.Value(QStringLiteral("CFile.InitDir")).toString(), folder.path());
}

TEST_F(Application, AboutBoxLinksOpenOnReleaseInsideAndCloseTheBox)
{
    NewWindow();
    // Releasing outside the logo opens nothing; the box stays.
    services.ExpectModal([](QWidget& box) {
        auto* logo = box.findChild<ClickableCanvas*>(QStringLiteral("Canvas2"));
        ASSERT_NE(logo, nullptr);
        logo->SetURL(QStringLiteral("file:///makers"));
        // A link shows itself as one before any press.
        EXPECT_EQ(logo->cursor().shape(), Qt::PointingHandCursor);
        QTest::mousePress(logo, Qt::LeftButton, {}, QPoint(5, 5));
        // Released 20 px past the logo's right edge, outside it, so no link opens and the box
        // stays.
        QTest::mouseRelease(logo, Qt::LeftButton, {}, QPoint(logo->width() + 20, 5));
        EXPECT_TRUE(box.isVisible());
        QTest::mousePress(logo, Qt::LeftButton, {}, QPoint(5, 5));
        // Press and release both inside the logo: the link opens and the box closes, leaving
        // exactly one URL recorded.
        QTest::mouseRelease(logo, Qt::LeftButton, {}, QPoint(6, 6));
        EXPECT_FALSE(box.isVisible());
    });
    EXPECT_TRUE(app->HelpAboutKaryoquill_Action());
    ASSERT_EQ(services.OpenedUrls().size(), 1);
    EXPECT_EQ(services.OpenedUrls().first(), QUrl(QStringLiteral("file:///makers")));

    // A key closes it; so does a click on the box itself.
    services.ExpectModal([](QWidget& box) { QTest::keyClick(&box, Qt::Key_Space); });
    app->HelpAboutKaryoquill_Action();
    services.ExpectModal([](QWidget& box) { QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(2, 2)); });
    app->HelpAboutKaryoquill_Action();
    // Neither the key nor the click on the box itself adds a URL.
    EXPECT_EQ(services.OpenedUrls().size(), 1);
}

TEST_F(Application, LinkWithoutAnAddressTakesNoClick)
{
    AboutDialog box(services);
    box.show();
    ClickableText* contact = box.StaticText3();
    // An empty address leaves the text without link behaviour: arrow cursor, and the click passes
    // on to the box.
    contact->SetURL(QString());
    EXPECT_EQ(contact->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseClick(contact, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(services.OpenedUrls().isEmpty());
    // A press the link does not take reaches the box, which closes.
    EXPECT_FALSE(box.isVisible());

    AboutDialog splash(services);
    // A 5000 ms period keeps the box up as a splash for the whole check; a splash's links take no
    // clicks, so nothing opens.
    splash.SetTimerPeriod(5000);
    splash.show();
    splash.Canvas1()->SetURL(QStringLiteral("file:///product"));
    QTest::mouseClick(splash.Canvas1(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(services.OpenedUrls().isEmpty());
}

TEST_F(Application, DroppedProjectFileOpensIt)
{
    ProjectWdw* window = NewWindow();
    // The dropped project goes into this empty window itself rather than into a new one.
    DropFiles(*window, {DemoFile()});
    EXPECT_EQ(window->FilePath(), folder.filePath(QStringLiteral("demo.kyql")));
    EXPECT_EQ(app->ProjectWindows().size(), 1);
}

}  // namespace
