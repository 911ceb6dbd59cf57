/*
 * Tests the import wizard as reached from the project window: by typing I, by the menu command, by
 * dropping a data file and by double-clicking a file row to edit its configuration. Each test
 * first hands services.ExpectModal a handler that scripts the wizard when it opens modally, then
 * fires the command and checks the files list, buttons, menu items and project data afterwards.
 * The fixture's FinishWithRoles holds the wizard script the tests share.
 */
#include "AppTestSupport.h"

#include "core/CFileData.h"
#include "dialogs/AKeyPushButton.h"
#include "dialogs/ImportFieldsPage.h"
#include "dialogs/ImportFileDlg.h"

#include <QListWidget>

using namespace AppTestSupport;

namespace {

class ProjectImportCommands : public AppTest
{
protected:
    // The wizard's script: assign start, end and class (and the name when
    // asked) on page 3, then finish.
    static void FinishWithRoles(ImportFileDlg& wizard, bool name = false)
    {
        // Pages count from zero, so index 2 is the third page; one Next click is made only when
        // the wizard is before it, as after a file has been read on index 1.
        if (wizard.CurrentPage() < 2)
            wizard.NextButton()->click();
        QListWidget* columns = wizard.FieldsPage()->DataListBox;
        // Without name the roles 0, 1 and 2 take rows 0, 1 and 2; with name the roles 0 to 4 take
        // rows 0, 1, 2, 3 and 3, so the last two roles share the fourth column.
        for (int role = 0; role < (name ? 5 : 3); ++role) {
            columns->setCurrentRow(role == 4 ? 3 : role);
            // The column must be made current before the click, because each role row's SetButton
            // takes whatever column is current in DataListBox.
            wizard.FieldsPage()->Rows[size_t(role)].SetButton->click();
        }
        wizard.FinishButton()->click();
    }
};

TEST_F(ProjectImportCommands, TypingIImportsAFileAndTheNewViewButtonsFollow)
{
    ProjectWdw* window = NewWindow();
    MWidgetTestTools::ShowActive(*window);
    const QString bands = TestPaths::SampleData(QStringLiteral("human_hg19_chr1_bands.tsv"));
    services.ExpectModal([&](QWidget& w) {
        auto& wizard = static_cast<ImportFileDlg&>(w);
        EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Import"));
        wizard.StartWithFile(bands);
        FinishWithRoles(wizard);
    });
    // Column 3 of the files list holds the row count, which is 63 for this sample file.
    window->FilesListBox()->setFocus();
    Type(*window, 'i');
    ASSERT_EQ(window->FilesListBox()->topLevelItemCount(), 1);
    EXPECT_EQ(window->FilesListBox()->topLevelItem(0)->text(1), QStringLiteral("human_hg19_chr1_bands.tsv"));
    EXPECT_EQ(window->FilesListBox()->topLevelItem(0)->text(3), QStringLiteral("63"));
    // The new file is listed but left unselected, and the view buttons and save items turn on all
    // the same.
    EXPECT_TRUE(window->FilesListBox()->selectedItems().isEmpty());
    EXPECT_TRUE(Button(*window, "NewCircleViewButton")->isEnabled());
    EXPECT_TRUE(Button(*window, "NewLinearViewButton")->isEnabled());
    EXPECT_TRUE(ItemEnabled(*window, "FileSave"));
    EXPECT_TRUE(ItemEnabled(*window, "FileSaveAs"));
    EXPECT_EQ(window->Project().File(0)->ClassCount(), 7);

    // A cancelled import shows nothing and adds nothing.
    services.ExpectModal([](QWidget& w) { static_cast<ImportFileDlg&>(w).CancelButton()->click(); });
    window->MenuBar().Item(QStringLiteral("DataImportFile"))->trigger();
    EXPECT_EQ(window->FilesListBox()->topLevelItemCount(), 1);
    EXPECT_TRUE(services.Messages().isEmpty());
}

TEST_F(ProjectImportCommands, DroppedDataFileArrivesReadOnPageTwo)
{
    ProjectWdw* window = NewWindow();
    const QString genes = TestPaths::SampleData(QStringLiteral("klebsiella_KL34_cds.tsv"));
    // A dropped file is read before the wizard appears, so the handler finds the data loaded and
    // the wizard on index 1.
    services.ExpectModal([](QWidget& w) {
        auto& wizard = static_cast<ImportFileDlg&>(w);
        EXPECT_EQ(wizard.CurrentPage(), 1);
        EXPECT_TRUE(wizard.Data().Loaded());
        FinishWithRoles(wizard);
    });
    DropFiles(*window, {genes});
    ASSERT_EQ(window->Project().FileCount(), 1);
    EXPECT_EQ(window->Project().File(0)->RowCount(), 19);
}

TEST_F(ProjectImportCommands, EditConfigByDoubleClickRefreshesTheRow)
{
    ProjectWdw* window = NewWindow();
    window->SetProject(DemoProject());
    MWidgetTestTools::ShowActive(*window);
    QTreeWidget* files = window->FilesListBox();
    // Row 1 of the demo project is the klebsiella file; the click before the double-click makes
    // sure that row is the one edited.
    files->topLevelItem(1)->setSelected(true);
    services.ExpectModal([](QWidget& w) {
        auto& wizard = static_cast<ImportFileDlg&>(w);
        // Editing opens on index 2 with the current configuration; two Back clicks reach index 0,
        // where a new file can be started.
        ASSERT_EQ(wizard.CurrentPage(), 2);
        // Back to page 1 and another file of the same columns.
        wizard.BackButton()->click();
        wizard.BackButton()->click();
        wizard.StartWithFile(TestPaths::SampleData(QStringLiteral("human_hg19_chr1_bands.tsv")));
        FinishWithRoles(wizard);
    });
    const QRect row = files->visualItemRect(files->topLevelItem(1));
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(files->viewport(), Qt::LeftButton, {}, row.center());
    // The row now shows the new file and its 63 rows in place of the old file's 19.
    EXPECT_EQ(files->topLevelItem(1)->text(1), QStringLiteral("human_hg19_chr1_bands.tsv"));
    EXPECT_EQ(files->topLevelItem(1)->text(3), QStringLiteral("63"));
    EXPECT_EQ(window->Project().File(1)->RowCount(), 63);
}

}  // namespace
