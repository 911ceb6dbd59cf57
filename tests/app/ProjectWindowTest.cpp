/*
 * Tests the project window: which buttons and menu items are on in each state, what the files and
 * views lists show, status text on hover, Save and Save As, restoring a project file and rejecting
 * damaged ones, the close prompt, removing files and views, and single-letter keys. Each dialog
 * goes through the services test double: ExpectMessage, ExpectSaveFile and ExpectModal are set up
 * before the action and give the answer, while an optional callback checks what the window asked.
 * DemoWindow and DemoProject supply two files and two views, Bands as a circle view and Capsule
 * locus as a linear view.
 */
#include "AppTestSupport.h"

#include "core/CFileData.h"
#include "views/CViewConfig.h"

#include <QFileInfo>
#include <QLabel>

using namespace AppTestSupport;

namespace {

class ProjectWindow : public AppTest
{
protected:
    static void Select(QTreeWidget* list, int row)
    {
        // Setting both the current row and the selection mirrors a user click; the buttons under
        // test follow the selection.
        list->setCurrentItem(list->topLevelItem(row));
        list->topLevelItem(row)->setSelected(true);
    }
};

TEST_F(ProjectWindow, NewWindowIsUntitledWithOnlyImportOffered)
{
    ProjectWdw* window = NewWindow();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Project"));
    // The streamed name tells which entry failed when a check in the loop goes wrong.
    for (const char* name : {"ConfigButton", "RemoveFileButton", "NewCircleViewButton", "NewLinearViewButton",
                             "OpenViewButton", "DeleteViewButton"})
        EXPECT_FALSE(Button(*window, name)->isEnabled()) << name;
    EXPECT_TRUE(Button(*window, "ImportFileButton")->isEnabled());
    // With no files only New, Open, Close, Quit, About and Import are on; every command that needs
    // a file or a view is off.
    const struct {
        const char* item;
        bool enabled;
    } items[] = {
        {"FileNew", true},          {"FileOpen", true},         {"FileClose", true},
        {"FileSave", false},        {"FileSaveAs", false},      {"FileQuit", true},
        {"EditUndo", false},        {"EditPreferences", false}, {"DataImportFile", true},
        {"DataEditFile", false},    {"DataRemoveFile", false},  {"ViewNewCircleView", false},
        {"ViewNewLinearView", false}, {"ViewOpenView", false},  {"ViewRemoveView", false},
        {"HelpAboutKaryoquill", true},
    };
    for (const auto& item : items)
        EXPECT_EQ(ItemEnabled(*window, item.item), item.enabled) << item.item;
}

TEST_F(ProjectWindow, ListsShowFilesAndViewsAndSelectionEnablesTheirButtons)
{
    ProjectWdw* window = DemoWindow();
    QTreeWidget* files = window->FilesListBox();
    ASSERT_EQ(files->topLevelItemCount(), 2);
    EXPECT_EQ(files->topLevelItem(0)->text(1), QStringLiteral("human_hg19_chr1_bands.tsv"));
    // Column 2 holds the file's folder; taking absolutePath of a dummy name inside the sample
    // folder gives that folder.
    EXPECT_EQ(files->topLevelItem(0)->text(2), QFileInfo(TestPaths::SampleData(QStringLiteral("x"))).absolutePath());
    EXPECT_EQ(files->topLevelItem(0)->text(3), QStringLiteral("63"));
    // Column 0's check mark shows the project's selected flag for the file, as FileSelected
    // confirms at the end.
    EXPECT_EQ(files->topLevelItem(0)->checkState(0), Qt::Checked);
    QTreeWidget* views = window->ViewListBox();
    ASSERT_EQ(views->topLevelItemCount(), 2);
    EXPECT_EQ(views->topLevelItem(0)->text(0), QStringLiteral("Bands"));
    EXPECT_EQ(views->topLevelItem(0)->text(1), QStringLiteral("Circle"));
    EXPECT_EQ(views->topLevelItem(1)->text(1), QStringLiteral("Linear"));

    // Once the project has files, the new-view commands and Save As are on with no selection at
    // all.
    EXPECT_TRUE(Button(*window, "NewCircleViewButton")->isEnabled());
    EXPECT_TRUE(ItemEnabled(*window, "ViewNewLinearView"));
    EXPECT_TRUE(ItemEnabled(*window, "FileSaveAs"));
    Select(files, 1);
    EXPECT_TRUE(Button(*window, "ConfigButton")->isEnabled());
    EXPECT_TRUE(ItemEnabled(*window, "DataRemoveFile"));
    // A selected file turns on only the file commands; Open View waits for a selected view.
    EXPECT_FALSE(Button(*window, "OpenViewButton")->isEnabled());
    Select(views, 0);
    EXPECT_TRUE(Button(*window, "DeleteViewButton")->isEnabled());
    EXPECT_TRUE(ItemEnabled(*window, "ViewOpenView"));

    // The check marks show the flag and do not toggle.
    const QRect check = files->visualItemRect(files->topLevelItem(0));
    // Ten pixels in from the row's left edge lands on the check box in column 0; the click must
    // not clear it.
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, QPoint(check.left() + 10, check.center().y()));
    EXPECT_EQ(files->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_TRUE(window->Project().FileSelected(0));
}

TEST_F(ProjectWindow, ButtonsTellTheirPurposeInTheStatusLine)
{
    ProjectWdw* window = NewWindow();
    QPushButton* import = Button(*window, "ImportFileButton");
    // Enter and Leave are sent straight to the button, so no real mouse is needed; the status line
    // shows the button's purpose and is cleared on leave.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(import, &enter);
    EXPECT_EQ(window->StatusText()->text(), QStringLiteral("Import a Data File"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(import, &leave);
    EXPECT_EQ(window->StatusText()->text(), QString());
}

TEST_F(ProjectWindow, SaveAsNamesTheWindowAndSaveWaitsForAChange)
{
    ProjectWdw* window = DemoWindow();
    // Marking the project modified is what turns Save on.
    window->Project().SetModified();
    const QString path = folder.filePath(QStringLiteral("saved.kyql"));
    // Save on an untitled project asks for a file exactly like Save As.
    services.ExpectSaveFile(path, [](const IDialogServices::FileRequest& request) {
        EXPECT_EQ(request.title, QStringLiteral("Save a Project file"));
        EXPECT_EQ(request.prompt, QStringLiteral("Enter a filename"));
        EXPECT_EQ(request.suggestedName, QStringLiteral("Untitled.kyql"));
        EXPECT_EQ(request.fileTypes, QStringList{QStringLiteral("Karyoquill Project Files (*.KYQL)")});
        EXPECT_EQ(request.initialFolder, QString());
    });
    ASSERT_TRUE(ItemEnabled(*window, "FileSave"));
    window->MenuBar().Item(QStringLiteral("FileSave"))->trigger();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Project: saved.kyql"));
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_FALSE(ItemEnabled(*window, "FileSave"));
    // The folder of a successful save is stored under this preference key and offered by the next
    // Save As.
    EXPECT_EQ(app->Preferences().Value(QStringLiteral("ProjWdw.SaveInitDir")).toString(), folder.path());
    // Busy while writing.
    EXPECT_EQ(services.CursorHistory().first(), Qt::WaitCursor);
    EXPECT_EQ(services.ApplicationCursor(), std::nullopt);

    // Save writes to the file without asking once the project has one.
    window->Project().SetModified();
    ASSERT_TRUE(ItemEnabled(*window, "FileSave"));
    // No ExpectSaveFile is set this time, so a second dialog would be unexpected; Save writes to
    // the known path and clears Modified.
    window->MenuBar().Item(QStringLiteral("FileSave"))->trigger();
    EXPECT_FALSE(window->Project().Modified());

    // Save As asks again, starting in the remembered folder.
    const QString other = folder.filePath(QStringLiteral("copy.kyql"));
    services.ExpectSaveFile(other, [this](const IDialogServices::FileRequest& request) {
        EXPECT_EQ(request.initialFolder, folder.path());
    });
    window->MenuBar().Item(QStringLiteral("FileSaveAs"))->trigger();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Project: copy.kyql"));
    EXPECT_EQ(window->FilePath(), other);
}

TEST_F(ProjectWindow, FailedOrCancelledSaveKeepsFileAndTitle)
{
    ProjectWdw* window = DemoWindow();
    window->Project().SetModified();
    // A nullopt answer stands for a cancelled file dialog; an empty path makes Save ask, and it
    // returns false.
    services.ExpectSaveFile(std::nullopt);
    EXPECT_FALSE(window->Save(QString()));
    // A folder where the file should be cannot be written.
    services.ExpectMessage(IDialogServices::Answer::Action, [](const IDialogServices::Message& message) {
        EXPECT_EQ(message.title, QStringLiteral("Error"));
        EXPECT_EQ(message.text, QStringLiteral("Open Error"));
        EXPECT_EQ(message.icon, IDialogServices::Icon::Caution);
    });
    // Passing an existing folder as the target makes writing fail with the caution message; the
    // title, path and Modified flag stay as they were.
    EXPECT_FALSE(window->Save(folder.path()));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Project"));
    EXPECT_EQ(window->FilePath(), QString());
    EXPECT_TRUE(window->Project().Modified());
}

TEST_F(ProjectWindow, RestoreShowsTheFileAndADamagedFileKeepsTheWindowAsItWas)
{
    const QString demo = DemoFile();
    ProjectWdw* window = NewWindow();
    // A restored project takes the file's name in its title and starts unmodified, so Save is off.
    ASSERT_TRUE(window->Restore(demo));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Project: demo.kyql"));
    EXPECT_EQ(window->FilesListBox()->topLevelItemCount(), 2);
    EXPECT_FALSE(window->Project().Modified());
    EXPECT_FALSE(ItemEnabled(*window, "FileSave"));

    // Each damaged file is written either raw or wrapped by WriteFramedContent when framed is set,
    // and must show the given error text.
    const struct {
        const char* name;
        QByteArray bytes;
        bool framed;
        const char* shown;
    } cases[] = {
        {"garbage.kyql", QByteArray("not a project file at all"), false, "Selected file is not Readable!!"},
        {"empty.kyql", QByteArray(), false, "Selected file is not Readable!!"},
        // A sound frame around a project block cut short: the place is named.
        {"cut.kyql", QByteArray("\x04\x00\x00\x00proj\x08\x00\x00\x00\x00\x00\x00\x00", 16), true,
         "ReadError\n(Project.00)"},
    };
    for (const auto& c : cases) {
        const QString path = folder.filePath(QString::fromLatin1(c.name));
        if (c.framed) {
            WriteFramedContent(path, c.bytes);
        } else {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
        }
        // Capturing c by reference holds because the message is shown within this pass of the
        // loop.
        services.ExpectMessage(IDialogServices::Answer::Action, [&](const IDialogServices::Message& message) {
            EXPECT_EQ(message.title, QStringLiteral("Error"));
            EXPECT_EQ(message.text, QString::fromLatin1(c.shown)) << c.name;
        });
        // A failed Restore leaves the window showing the demo project: same title, path and two
        // files.
        EXPECT_FALSE(window->Restore(path)) << c.name;
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Project: demo.kyql"));
        EXPECT_EQ(window->FilePath(), demo);
        EXPECT_EQ(window->Project().FileCount(), 2);
    }
}

// The close prompt's answers: what is asked, whether the window stays, and
// whether the project file was written.
TEST_F(ProjectWindow, ClosePromptAnswers)
{
    // Each case sets whether the project has a file name, the prompt's answer, whether the
    // following file dialog is cancelled, and the expected outcome.
    const struct {
        const char* label;
        bool titled;
        IDialogServices::Answer answer;
        bool saveDialogCancelled;
        bool staysOpen;
        bool written;
    } cases[] = {
        {"save", true, IDialogServices::Answer::Action, false, false, true},
        {"save untitled, dialog cancelled", false, IDialogServices::Answer::Action, true, true, false},
        {"don't save", true, IDialogServices::Answer::Alternate, false, false, false},
        {"cancel", true, IDialogServices::Answer::Cancel, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ProjectWdw* window = NewWindow();
        // The QPointer goes null once the window is deleted, which is how staysOpen is checked.
        QPointer<ProjectWdw> alive(window);
        const QString path = folder.filePath(QStringLiteral("close.kyql"));
        // Removing any file left from an earlier case makes the written check depend only on this
        // case.
        QFile::remove(path);
        window->SetProject(DemoProject());
        // A titled case saves once to give the project its name, then deletes the file and marks
        // the project modified, so only a save during close can bring the file back.
        if (c.titled) {
            ASSERT_TRUE(window->Save(path));
            QFile::remove(path);
            window->Project().SetModified();
        }
        services.ExpectMessage(c.answer, [&](const IDialogServices::Message& message) {
            EXPECT_EQ(message.text, c.titled
                                        ? QStringLiteral("Do you want to save changes to \"close.kyql\" before closing?")
                                        : QStringLiteral("Do you want to save changes to this project before closing?"));
            EXPECT_EQ(message.explanation, QStringLiteral("If you don't save, your changes will be lost."));
            EXPECT_EQ(message.actionCaption, QStringLiteral("Save"));
            EXPECT_EQ(message.alternateCaption, QStringLiteral("Don't Save"));
            EXPECT_TRUE(message.cancelButton);
        });
        // An untitled project asks for a file when Save is chosen; cancelling that dialog also
        // cancels the close.
        if (c.saveDialogCancelled)
            services.ExpectSaveFile(std::nullopt);
        EXPECT_EQ(window->close(), !c.staysOpen);
        // Deferred deletions are run now, so a closed window is actually deleted before the
        // QPointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(!alive.isNull(), c.staysOpen);
        EXPECT_EQ(QFileInfo::exists(path), c.written);
        // A window that stayed open is closed with Don't Save so it does not carry into the next
        // case.
        if (alive) {
            alive->Project().SetModified();
            services.ExpectMessage(IDialogServices::Answer::Alternate);
            alive->close();
        }
    }
}

TEST_F(ProjectWindow, UnmodifiedProjectClosesWithoutAsking)
{
    QPointer<ProjectWdw> window = NewWindow();
    ASSERT_TRUE(window->Restore(DemoFile()));
    // A restored, unmodified project closes with no message set up, so any prompt would be
    // unexpected.
    EXPECT_TRUE(window->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(ProjectWindow, RemoveNamesTheViewsThatUseTheFileAndTakesTheirEntries)
{
    ProjectWdw* window = DemoWindow();
    // Saving first clears Modified, so the check after the cancelled remove shows that cancelling
    // changes nothing.
    ASSERT_TRUE(window->Save(folder.filePath(QStringLiteral("r.kyql"))));
    CViewConfig* circle = window->Project().View(0);
    const int entries = circle->Count();
    ASSERT_GT(entries, 0);
    Select(window->FilesListBox(), 0);

    // The prompt names the file, and its explanation names Bands but not Capsule locus.
    services.ExpectMessage(IDialogServices::Answer::Cancel, [](const IDialogServices::Message& message) {
        EXPECT_EQ(message.text,
                  QStringLiteral("Do you want to remove the data file \u201Chuman_hg19_chr1_bands.tsv\u201D from this project?"));
        EXPECT_TRUE(message.explanation.contains(QStringLiteral("\u201CBands\u201D"))) << message.explanation.toStdString();
        EXPECT_FALSE(message.explanation.contains(QStringLiteral("Capsule locus")));
    });
    // Typing R presses Remove while the files list has the focus.
    window->FilesListBox()->setFocus();
    Type(*window, 'r');
    EXPECT_EQ(window->Project().FileCount(), 2);
    EXPECT_FALSE(window->Project().Modified());

    services.ExpectMessage(IDialogServices::Answer::Action);
    // After confirming, the file leaves the project and the list, the circle view loses its
    // entries, the other view keeps 6, and Remove turns off because nothing is selected.
    Button(*window, "RemoveFileButton")->click();
    EXPECT_EQ(window->Project().FileCount(), 1);
    EXPECT_EQ(window->FilesListBox()->topLevelItemCount(), 1);
    EXPECT_EQ(window->FilesListBox()->topLevelItem(0)->text(1), QStringLiteral("klebsiella_KL34_cds.tsv"));
    EXPECT_EQ(circle->Count(), 0);
    EXPECT_EQ(window->Project().View(1)->Count(), 6);
    EXPECT_TRUE(window->Project().Modified());
    EXPECT_TRUE(ItemEnabled(*window, "FileSave"));
    EXPECT_FALSE(Button(*window, "RemoveFileButton")->isEnabled());
}

TEST_F(ProjectWindow, DeleteViewAsksThenTakesTheViewOut)
{
    ProjectWdw* window = DemoWindow();
    // Row 1 of the views list is Capsule locus; the first answer cancels and both views remain.
    Select(window->ViewListBox(), 1);
    services.ExpectMessage(IDialogServices::Answer::Cancel, [](const IDialogServices::Message& message) {
        EXPECT_EQ(message.text, QStringLiteral("Do you want to delete the view \u201CCapsule locus\u201D?"));
    });
    window->MenuBar().Item(QStringLiteral("ViewRemoveView"))->trigger();
    EXPECT_EQ(window->Project().ViewCount(), 2);

    services.ExpectMessage(IDialogServices::Answer::Action);
    window->ViewListBox()->setFocus();
    // With the views list focused, typing D deletes the selected view once the prompt is accepted.
    Type(*window, 'd');
    EXPECT_EQ(window->Project().ViewCount(), 1);
    EXPECT_EQ(window->Project().View(0)->Name(), QStringLiteral("Bands"));
    EXPECT_EQ(window->ViewListBox()->topLevelItemCount(), 1);
    EXPECT_TRUE(window->Project().Modified());
}

TEST_F(ProjectWindow, OpenViewLetterPassesOnWithoutASelection)
{
    ProjectWdw* window = DemoWindow();
    window->ViewListBox()->setFocus();
    // With no view selected Open View is disabled, so the O key goes to the list instead.
    window->ViewListBox()->clearSelection();
    // O is claimed by Open View, which is disabled: the list gets the letter.
    Type(*window, 'o');
    // No beep sounded and no dialog was opened or left expected.
    EXPECT_EQ(services.BeepCount(), 0);
    EXPECT_EQ(services.Pending(), 0);
}

TEST_F(ProjectWindow, EveryControlHasAnAccessibleName)
{
    ProjectWdw* window = NewWindow();
    // Find looks controls up by their accessible names, so each name checked here is how assistive
    // tools see it.
    MWidgetTestTools::ExpectEveryControlNamed(*window);
    EXPECT_NE(MWidgetTestTools::Find<QPushButton>(*window, QStringLiteral("Import...")), nullptr);
    EXPECT_NE(MWidgetTestTools::Find<QTreeWidget>(*window, QStringLiteral("Files")), nullptr);
    EXPECT_NE(MWidgetTestTools::Find<QTreeWidget>(*window, QStringLiteral("Views")), nullptr);
}

}  // namespace
