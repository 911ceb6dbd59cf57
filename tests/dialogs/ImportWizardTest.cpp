/*
 * Drives the three-page import wizard, ImportFileDlg. Page 0 takes a file name, a folder and a
 * format, page 1 previews the read table with its delimiter and heading options, and page 2
 * assigns columns to the start, end, class, direction and name roles before Finish hands over a
 * CFileData. The ImportWizard fixture writes input files into a temporary folder, keeps
 * preferences in memory, and scripts messages, beeps, file choices and modal runs through fake
 * dialog services. ProjectImport runs MProjectImport's new-file and reconfigure paths through a
 * modal script and checks what reaches the CProject.
 */
#include "core/CFileData.h"
#include "dialogs/AKeyCheckBox.h"
#include "dialogs/AKeyPushButton.h"
#include "dialogs/AKeyRadioButton.h"
#include "dialogs/ImportFieldsPage.h"
#include "dialogs/ImportFileDlg.h"
#include "dialogs/ImportFilePage.h"
#include "dialogs/ImportPreviewPage.h"
#include "dialogs/MProjectImport.h"
#include "dialogs/TipsTextbox.h"
#include "tests/project/ProjectTestSupport.h"
#include "project/CProject.h"
#include "storage/CPreferences.h"
#include "tests/support/TestPaths.h"
#include "tests/support/widgets/CFakeDialogServices.h"
#include "tests/support/widgets/MWidgetTestTools.h"
#include "views/CViewConfig.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// The data is tab-separated, with one heading row and three data rows of five columns. The preview
// checks below count 3 rows and 5 columns from it.
const QByteArray kGenes = "start\tend\tclass\tstrand\tgene\n"
                          "100\t250\tcds\t+\tdnaA\n"
                          "300\t420\ttrna\t-\tthrW\n"
                          "500\t900\tcds\t+\tdnaB\n";

class ImportWizard : public ::testing::Test
{
protected:
    // Each test writes into this folder, so there is no point going on if it could not be created.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QString Write(const QString& name, const QByteArray& bytes)
    {
        // Returns the written file's path, for StartWithFile or for typing on page 1.
        return ProjectTestSupport::WriteTextFile(folder, name, bytes);
    }

    // A shown wizard, with the file's name and folder typed on page 1.
    std::unique_ptr<ImportFileDlg> WizardOn(const QString& path)
    {
        auto wizard = std::make_unique<ImportFileDlg>(services, preferences);
        MWidgetTestTools::ShowActive(*wizard);
        const QFileInfo file(path);
        QTest::keyClicks(wizard->FilePage()->FileNameEdit, file.fileName());
        QTest::keyClicks(wizard->FilePage()->DirPathEdit, file.absolutePath());
        return wizard;
    }

    // Presses a button as the user does, by its accelerator letter, typed
    // where the focus is (never in a text field, where letters are text).
    static void Type(ImportFileDlg& wizard, char letter)
    {
        // Cancel takes the focus first, so the letter reaches a button's accelerator instead of
        // being typed into a text field.
        wizard.CancelButton()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), letter);
    }

    static QString Selected(ImportFileDlg& wizard, int row)
    {
        // Row i of the fields page is role i, and its SelectedText shows the heading of the column
        // assigned to it, or nothing.
        return wizard.FieldsPage()->Rows[size_t(row)].SelectedText->text();
    }

    static void DoubleClickColumn(ImportFileDlg& wizard, int column)
    {
        QListWidget* list = wizard.FieldsPage()->DataListBox;
        const QRect rect = list->visualItemRect(list->item(column));
        // A single click first makes the column current, as a real double click begins with a
        // press.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }

    static void SelectColumn(ImportFileDlg& wizard, int column)
    {
        // This only makes the column current; it does not assign it to any role.
        wizard.FieldsPage()->DataListBox->setCurrentRow(column);
    }

    QTemporaryDir folder;
    CFakeDialogServices services;
    // With memory-only storage, no test reads or changes stored settings.
    CPreferences preferences{QString(), QString(), CPreferences::Storage::MemoryOnly};
};

// Next is enabled only when both the name and the folder are present and not blank; whitespace
// alone counts as empty. Page 0 also has Back disabled and Finish hidden.
TEST_F(ImportWizard, NextNeedsANameAndAFolder)
{
    const struct {
        const char* name;
        const char* folder;
        bool enabled;
    } cases[] = {
        {"", "", false}, {"genes.tsv", "", false}, {"", "/tmp", false}, {"   ", "/tmp", false},
        {"genes.tsv", "  ", false}, {"genes.tsv", "/tmp", true},
    };
    for (const auto& c : cases) {
        ImportFileDlg wizard(services, preferences);
        MWidgetTestTools::ShowActive(wizard);
        EXPECT_EQ(wizard.CurrentPage(), 0);
        EXPECT_FALSE(wizard.BackButton()->isEnabled());
        EXPECT_FALSE(wizard.FinishButton()->isVisible());
        QTest::keyClicks(wizard.FilePage()->FileNameEdit, QString::fromLatin1(c.name));
        QTest::keyClicks(wizard.FilePage()->DirPathEdit, QString::fromLatin1(c.folder));
        EXPECT_EQ(wizard.NextButton()->isEnabled(), c.enabled) << c.name << "|" << c.folder;
    }
}

TEST_F(ImportWizard, ThroughThePagesByLettersAndDoubleClicks)
{
    const QString path = Write(QStringLiteral("genes.tsv"), kGenes);
    auto wizard = WizardOn(path);
    EXPECT_EQ(wizard->TipsText()->text().section(QLatin1Char('\n'), 0, 0),
              QStringLiteral("Please input the path or browse of a file which you want to import."));
    // 'n' moves from page 0 to page 1, which reads the file first.
    Type(*wizard, 'n');
    ASSERT_EQ(wizard->CurrentPage(), 1);
    EXPECT_EQ(wizard->TipsText()->text().section(QLatin1Char('\n'), 0, 0),
              QStringLiteral("What delimiter separates you fields?"));
    // Tab is detected, and the first row is taken as the heading, so the preview has 3 rows and
    // the header of column 4 is "gene".
    EXPECT_TRUE(wizard->PreviewPage()->TabDelimiterRadioButton->isChecked());
    EXPECT_TRUE(wizard->PreviewPage()->FirstRowTitleCheckBox->isChecked());
    QAbstractItemModel* preview = wizard->PreviewPage()->PreviewDataListBox->model();
    ASSERT_EQ(preview->rowCount(), 3);
    ASSERT_EQ(preview->columnCount(), 5);
    EXPECT_EQ(preview->headerData(4, Qt::Horizontal).toString(), QStringLiteral("gene"));
    EXPECT_EQ(preview->index(2, 4).data().toString(), QStringLiteral("dnaB"));
    EXPECT_EQ(wizard->PreviewPage()->PreviewDataListBox->header()->sectionSize(0), 80);

    // The capital letter also presses Next.
    Type(*wizard, 'N');
    ASSERT_EQ(wizard->CurrentPage(), 2);
    EXPECT_FALSE(wizard->NextButton()->isVisible());
    EXPECT_TRUE(wizard->FinishButton()->isVisible());
    EXPECT_FALSE(wizard->FinishButton()->isEnabled());
    EXPECT_EQ(wizard->FieldsPage()->DataListBox->count(), 5);
    EXPECT_EQ(wizard->FieldsPage()->DataListBox->item(3)->text(), QStringLiteral("strand"));
    // A bold caption marks the role that will be set next; it starts on row 0.
    EXPECT_TRUE(wizard->FieldsPage()->Rows[0].SetCaption->font().bold());

    // Five double-clicks assign start, end, class, direction and name in turn.
    for (int column = 0; column < 5; ++column) {
        DoubleClickColumn(*wizard, column);
        EXPECT_EQ(wizard->NextSetButton(), column + 1);
    }
    EXPECT_EQ(Selected(*wizard, 0), QStringLiteral("start"));
    EXPECT_EQ(Selected(*wizard, 2), QStringLiteral("class"));
    EXPECT_EQ(Selected(*wizard, 4), QStringLiteral("gene"));
    EXPECT_FALSE(wizard->FieldsPage()->Rows[4].SetCaption->font().bold());
    EXPECT_TRUE(wizard->FinishButton()->isEnabled());
    // A sixth only beeps.
    const int beeps = services.BeepCount();
    // With all five roles set, another double click only beeps.
    DoubleClickColumn(*wizard, 1);
    EXPECT_EQ(services.BeepCount(), beeps + 1);

    // Unset offers that role next; its letter set button assigns it again.
    SelectColumn(*wizard, 3);
    wizard->FieldsPage()->Rows[3].UnsetButton->click();
    EXPECT_EQ(Selected(*wizard, 3), QString());
    EXPECT_EQ(wizard->NextSetButton(), 3);
    Type(*wizard, 'd');
    EXPECT_EQ(Selected(*wizard, 3), QStringLiteral("strand"));

    wizard->FieldsPage()->UnitPopup->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, so the signal is sent as a user's choice would send
    // it. Item 1 is kilobase pairs.
    emit wizard->FieldsPage()->UnitPopup->activated(1);
    Type(*wizard, 'f');
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_FALSE(wizard->IsCanceled());
    // TakeData passes ownership to the caller. The name role holds column 4, and the data is named
    // after the file.
    std::unique_ptr<CFileData> data = wizard->TakeData();
    EXPECT_EQ(data->Config(CFileData::kRoleName), 4);
    EXPECT_EQ(data->Unit(), CFileData::kUnitKbp);
    EXPECT_EQ(data->Name(), QStringLiteral("genes.tsv"));
}

// A missing file, a folder, binary bytes and an empty file each give their message and one beep.
// The wizard stays on page 0 with nothing loaded.
TEST_F(ImportWizard, LoadFailuresKeepTheWizardOnPageOne)
{
    // The length is passed because the bytes contain NULs, where the literal alone would stop.
    const QString binary = Write(QStringLiteral("image.tsv"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 12));
    const QString empty = Write(QStringLiteral("empty.tsv"), QByteArray());
    const struct {
        QString path;
        const char* message;
    } cases[] = {
        {folder.filePath(QStringLiteral("missing.tsv")), "Your selected file is not found!!"},
        {folder.path(), "Your selected is a Directory!! Reselect to a correct file."},
        {binary, "Your selected file is not a usable!!"},
        {empty, "Your selected file is not a usable!!"},
    };
    for (const auto& c : cases) {
        ImportFileDlg wizard(services, preferences);
        MWidgetTestTools::ShowActive(wizard);
        services.ExpectMessage(IDialogServices::Answer::Action, [&](const IDialogServices::Message& message) {
            EXPECT_EQ(message.text, QString::fromLatin1(c.message));
        });
        const int beeps = services.BeepCount();
        wizard.StartWithFile(c.path);
        EXPECT_EQ(wizard.CurrentPage(), 0) << c.message;
        EXPECT_EQ(services.BeepCount(), beeps + 1);
        EXPECT_FALSE(wizard.Data().Loaded());
    }
}

// Going back to page 0 and on again keeps the table that was read, the same pointer, with its tab
// separator and the start assignment, even though the file on disk has changed.
TEST_F(ImportWizard, SecondNextDoesNotReadTheFileAgain)
{
    const QString path = Write(QStringLiteral("genes.tsv"), kGenes);
    ImportFileDlg wizard(services, preferences);
    MWidgetTestTools::ShowActive(wizard);
    wizard.StartWithFile(path);
    ASSERT_EQ(wizard.CurrentPage(), 1);
    wizard.NextButton()->click();
    SelectColumn(wizard, 0);
    wizard.FieldsPage()->Rows[0].SetButton->click();
    const CTable* table = wizard.Data().Table();

    // The file changes on disk meanwhile; going back and on keeps what was read.
    Write(QStringLiteral("genes.tsv"), "a,b,c\n1,2,3\n");
    wizard.BackButton()->click();
    wizard.BackButton()->click();
    ASSERT_EQ(wizard.CurrentPage(), 0);
    wizard.NextButton()->click();
    ASSERT_EQ(wizard.CurrentPage(), 1);
    EXPECT_EQ(wizard.Data().Table(), table);
    EXPECT_EQ(wizard.Data().SeparatorType(), 1);
    wizard.NextButton()->click();
    EXPECT_EQ(Selected(wizard, 0), QStringLiteral("start"));
}

// Asking for commas on a file that reads only with tabs gives a beep and changes nothing: tab
// stays checked, the separator stays 1, and there are still 5 columns.
TEST_F(ImportWizard, CommaForATabFileIsRefusedAndTabStays)
{
    const QString path = Write(QStringLiteral("genes.tsv"), kGenes);
    ImportFileDlg wizard(services, preferences);
    MWidgetTestTools::ShowActive(wizard);
    wizard.StartWithFile(path);
    const int beeps = services.BeepCount();
    Type(wizard, 'm');
    EXPECT_EQ(services.BeepCount(), beeps + 1);
    EXPECT_TRUE(wizard.PreviewPage()->TabDelimiterRadioButton->isChecked());
    EXPECT_FALSE(wizard.PreviewPage()->CommaDelimiterRadioButton->isChecked());
    EXPECT_EQ(wizard.Data().SeparatorType(), 1);
    EXPECT_EQ(wizard.PreviewPage()->PreviewDataListBox->model()->columnCount(), 5);

    // A file that reads both ways takes the other separator.
    const QString both = Write(QStringLiteral("both.txt"), "a,b,c\td\te\n1,2,3\t4\t5\n6,7,8\t9\t10\n");
    ImportFileDlg second(services, preferences);
    MWidgetTestTools::ShowActive(second);
    second.StartWithFile(both);
    ASSERT_EQ(second.Data().SeparatorType(), 1);
    EXPECT_EQ(second.PreviewPage()->PreviewDataListBox->model()->columnCount(), 3);
    second.PreviewPage()->CommaDelimiterRadioButton->click();
    EXPECT_EQ(second.Data().SeparatorType(), 2);
    EXPECT_EQ(second.PreviewPage()->PreviewDataListBox->model()->headerData(0, Qt::Horizontal).toString(),
              QStringLiteral("a"));
}

// With the heading option off, the first line becomes a data row, giving 4 rows, and the columns
// are renamed Column1 and so on. The role assignments made for the old headings are cleared, so
// Finish is disabled again.
TEST_F(ImportWizard, HeadingOffRenamesColumnsAndDropsTheirRoles)
{
    const QString path = Write(QStringLiteral("genes.tsv"), kGenes);
    ImportFileDlg wizard(services, preferences);
    MWidgetTestTools::ShowActive(wizard);
    wizard.StartWithFile(path);
    wizard.NextButton()->click();
    for (int column = 0; column < 3; ++column)
        DoubleClickColumn(wizard, column);
    ASSERT_TRUE(wizard.FinishButton()->isEnabled());
    // The Data tab shows the same table.
    wizard.FieldsPage()->ConfigTab->setCurrentIndex(1);
    ASSERT_NE(wizard.FieldsPage()->DataViewList->model(), nullptr);
    EXPECT_EQ(wizard.FieldsPage()->DataViewList->model()->rowCount(), 3);

    wizard.BackButton()->click();
    // 'r' clears the first-row-title check box on the preview page.
    Type(wizard, 'r');
    EXPECT_FALSE(wizard.Data().HasHeading());
    QAbstractItemModel* preview = wizard.PreviewPage()->PreviewDataListBox->model();
    ASSERT_EQ(preview->rowCount(), 4);
    EXPECT_EQ(preview->index(0, 0).data().toString(), QStringLiteral("start"));
    EXPECT_EQ(preview->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Column1"));
    EXPECT_EQ(wizard.FieldsPage()->DataViewList->model()->rowCount(), 4);

    wizard.NextButton()->click();
    EXPECT_EQ(wizard.FieldsPage()->DataListBox->item(0)->text(), QStringLiteral("Column1"));
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(Selected(wizard, row), QString()) << row;
    EXPECT_FALSE(wizard.FinishButton()->isEnabled());
}

// Start and end accept only columns of whole numbers from 0 up, while class accepts any column.
// Traces: column 0 holds -5, column 1 holds 40.5, and column 3 holds 0.5, 1.5 and 2, so all are
// refused for a position; column 4 holds 10, 20 and 30 and is taken.
TEST_F(ImportWizard, StartAndEndTakeOnlyWholeNumberColumns)
{
    const QString path = Write(QStringLiteral("odd.tsv"),
                               "start\tend\tclass\tscore\tpos\n-5\t20\tA\t0.5\t10\n30\t40.5\tB\t1.5\t20\n"
                               "50\t60\tA\t2\t30\n");
    ImportFileDlg wizard(services, preferences);
    MWidgetTestTools::ShowActive(wizard);
    wizard.StartWithFile(path);
    wizard.NextButton()->click();
    const struct {
        int row;
        int column;
        bool refused;
    } cases[] = {
        {0, 0, true},   // a negative start
        {1, 1, true},   // a fractional end
        {0, 3, true},   // a score column
        {1, 3, true},
        {0, 4, false},  // whole numbers from 0 up
        {1, 4, false},
        {2, 3, false},  // any column may be a class
    };
    for (const auto& c : cases) {
        SelectColumn(wizard, c.column);
        const QString before = Selected(wizard, c.row);
        // The caution message is queued only for refused cases, where pressing Set raises it.
        if (c.refused) {
            services.ExpectMessage(IDialogServices::Answer::Action, [](const IDialogServices::Message& message) {
                EXPECT_EQ(message.text, QStringLiteral("No such data type."));
                EXPECT_EQ(message.explanation, QStringLiteral("Please select a numeric data."));
                EXPECT_EQ(message.icon, IDialogServices::Icon::Caution);
            });
        }
        wizard.FieldsPage()->Rows[size_t(c.row)].SetButton->click();
        if (c.refused)
            EXPECT_EQ(Selected(wizard, c.row), before) << c.row << " " << c.column;
        else
            EXPECT_NE(Selected(wizard, c.row), before) << c.row << " " << c.column;
    }
}

TEST_F(ImportWizard, FieldTipsFollowThePointer)
{
    ImportFileDlg wizard(services, preferences);
    MWidgetTestTools::ShowActive(wizard);
    // Every control of the wizard is checked for an object name.
    MWidgetTestTools::ExpectEveryControlNamed(wizard);
    TipsTextbox* tips = wizard.FieldsPage()->ConfigTipsText;
    EXPECT_EQ(tips->text(), QStringLiteral("Fields marked with a * are required."));
    QEvent enter(QEvent::Enter);
    // Entering row 2's Unset button shows the class role's help in the tips box, and leaving it
    // puts back the general line.
    QApplication::sendEvent(wizard.FieldsPage()->Rows[2].UnsetButton, &enter);
    EXPECT_EQ(tips->text(), QStringLiteral("Marker class\nData type: String\nex. 1, 2, 3"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(wizard.FieldsPage()->Rows[2].UnsetButton, &leave);
    EXPECT_EQ(tips->text(), QStringLiteral("Fields marked with a * are required."));
}

// Browse opens in the folder stored under CFile.InitDir. The chosen path is split into the name
// and folder fields, and its folder is stored as the new CFile.InitDir.
TEST_F(ImportWizard, BrowseStartsInTheRememberedFolderAndRemembersTheNewOne)
{
    const QString path = Write(QStringLiteral("genes.tsv"), kGenes);
    preferences.SetValue(QStringLiteral("CFile.InitDir"), QStringLiteral("/somewhere"));
    ImportFileDlg wizard(services, preferences);
    MWidgetTestTools::ShowActive(wizard);
    services.ExpectOpenFile(path, [](const IDialogServices::FileRequest& request) {
        EXPECT_EQ(request.title, QStringLiteral("Select a Input file"));
        EXPECT_EQ(request.initialFolder, QStringLiteral("/somewhere"));
        EXPECT_EQ(request.fileTypes, QStringList({QStringLiteral("Text Files (*.TXT,*.DAT)"),
                                                  QStringLiteral("Any Files (*.*)")}));
    });
    Type(wizard, 'w');
    EXPECT_EQ(wizard.FilePage()->FileNameEdit->text(), QStringLiteral("genes.tsv"));
    EXPECT_EQ(wizard.FilePage()->DirPathEdit->text(), folder.path());
    EXPECT_TRUE(wizard.NextButton()->isEnabled());
    EXPECT_EQ(preferences.Value(QStringLiteral("CFile.InitDir")).toString(), folder.path());

    // Cancelled: nothing changes, nothing is said.
    services.ExpectOpenFile(std::nullopt);
    wizard.FilePage()->FileBrowseButton->click();
    EXPECT_EQ(wizard.FilePage()->FileNameEdit->text(), QStringLiteral("genes.tsv"));
    EXPECT_TRUE(services.Messages().isEmpty());
}

class ProjectImport : public ImportWizard
{
protected:
    // Runs the wizard modally through the script and reports its message.
    QString Import(const QString& path, std::function<void(ImportFileDlg&)> script)
    {
        // The script runs on the wizard once NewFile shows it modally. The returned message is
        // empty on success and kUserCanceled on cancel.
        services.ExpectModal([script](QWidget& window) { script(static_cast<ImportFileDlg&>(window)); });
        return MProjectImport::NewFile(project, services, preferences, nullptr, path);
    }

    static void AssignFirstThree(ImportFileDlg& wizard)
    {
        // From page 1, this assigns columns 0 to 2 to start, end and class, which is enough for
        // Finish.
        wizard.NextButton()->click();
        for (int column = 0; column < 3; ++column) {
            wizard.FieldsPage()->DataListBox->setCurrentRow(column);
            wizard.FieldsPage()->Rows[size_t(column)].SetButton->click();
        }
    }

    CProject project;
};

TEST_F(ProjectImport, CancelChangesNothingAndUsesNoFileNumber)
{
    const QString path = TestPaths::SampleData(QStringLiteral("klebsiella_KL34_cds.tsv"));
    // The wizard is cancelled once from each page. A dropped file arrives on page 1, so page 0 is
    // reached with Back and page 2 through AssignFirstThree. None of the runs adds a file, marks
    // the project modified or uses up a file number.
    for (int page = 0; page < 3; ++page) {
        const QString message = Import(path, [page](ImportFileDlg& wizard) {
            if (page == 2)
                AssignFirstThree(wizard);
            else if (page == 0)
                wizard.BackButton()->click();
            wizard.CancelButton()->click();
        });
        EXPECT_EQ(message, QString::fromLatin1(CViewConfig::kUserCanceled));
    }
    EXPECT_EQ(project.FileCount(), 0);
    EXPECT_FALSE(project.Modified());
    EXPECT_EQ(project.NextFileNumber(), 0);
}

TEST_F(ProjectImport, TheSameFileTwiceGivesTwoFilesAndReconfiguringKeepsTheirPlace)
{
    const QString path = TestPaths::SampleData(QStringLiteral("klebsiella_KL34_cds.tsv"));
    // Importing the same file twice gives two files with different numbers.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Import(path,
                         [](ImportFileDlg& wizard) {
                             EXPECT_EQ(wizard.CurrentPage(), 1);  // a dropped file arrives read
                             AssignFirstThree(wizard);
                             wizard.FinishButton()->click();
                         }),
                  QString());
    }
    ASSERT_EQ(project.FileCount(), 2);
    EXPECT_NE(project.File(0)->FileNumber(), project.File(1)->FileNumber());
    EXPECT_EQ(project.File(1)->RowCount(), 19);
    EXPECT_EQ(project.File(1)->ClassCount(), 13);
    const qint32 number = project.File(1)->FileNumber();

    // Reconfigure file 1: opens on page 3 with Finish enabled; name the genes.
    services.ExpectModal([](QWidget& window) {
        auto& wizard = static_cast<ImportFileDlg&>(window);
        EXPECT_EQ(wizard.CurrentPage(), 2);
        EXPECT_TRUE(wizard.BackButton()->isEnabled());
        EXPECT_TRUE(wizard.FinishButton()->isEnabled());
        EXPECT_EQ(wizard.FieldsPage()->Rows[0].SelectedText->text(), QStringLiteral("start"));
        wizard.FieldsPage()->DataListBox->setCurrentRow(4);
        wizard.FieldsPage()->Rows[4].SetButton->click();
        wizard.FinishButton()->click();
    });
    EXPECT_EQ(MProjectImport::EdtFile(project, 1, services, preferences, nullptr), QString());
    EXPECT_EQ(project.File(1)->FileNumber(), number);
    EXPECT_TRUE(project.FileSelected(1));
    EXPECT_EQ(project.File(1)->Config(CFileData::kRoleName), 4);
    EXPECT_TRUE(project.MakerNameAssigned());

    // A cancelled reconfiguration leaves the file as it was.
    services.ExpectModal([](QWidget& window) {
        auto& wizard = static_cast<ImportFileDlg&>(window);
        wizard.FieldsPage()->DataListBox->setCurrentRow(0);
        wizard.FieldsPage()->Rows[4].UnsetButton->click();
        wizard.CancelButton()->click();
    });
    EXPECT_EQ(MProjectImport::EdtFile(project, 1, services, preferences, nullptr),
              QString::fromLatin1(CViewConfig::kUserCanceled));
    EXPECT_EQ(project.File(1)->Config(CFileData::kRoleName), 4);
}

}  // namespace

namespace {

// Each annotation file is recognised into its format and read straight away. The delimiter,
// heading and unit controls are disabled, and start, end and class come assigned, so Finish is
// enabled at once.
TEST_F(ImportWizard, AnnotationFilesArriveWithTheirRolesAndWithoutTableControls)
{
    const struct {
        const char* file;
        const char* format;
    } cases[] = {
        {"tomato_SL2.40ch00.gff3", "GFF3 / GTF"},
        {"Aedes_aegypti.partial.gtf", "GFF3 / GTF"},
        {"rmsk.hg18.chr21.small.bed", "BED"},
        {"Klebsiella_o_locus_primary_reference.gbk", "GenBank / EMBL"},
        {"emboss_vrt.embl", "GenBank / EMBL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ImportFileDlg wizard(services, preferences);
        MWidgetTestTools::ShowActive(wizard);
        wizard.StartWithFile(TestPaths::SampleData(QString::fromLatin1(c.file)));
        ASSERT_EQ(wizard.CurrentPage(), 1);
        EXPECT_EQ(wizard.FilePage()->FormatPopup->currentText(), QString::fromLatin1(c.format));
        EXPECT_FALSE(wizard.PreviewPage()->TabDelimiterRadioButton->isEnabled());
        EXPECT_FALSE(wizard.PreviewPage()->FirstRowTitleCheckBox->isEnabled());
        wizard.NextButton()->click();
        EXPECT_FALSE(wizard.FieldsPage()->UnitPopup->isEnabled());
        EXPECT_TRUE(wizard.FinishButton()->isEnabled()) << "start, end and class come assigned";
        EXPECT_EQ(wizard.FieldsPage()->Rows[0].SelectedText->text(), QStringLiteral("start"));
        wizard.FinishButton()->click();
        EXPECT_FALSE(wizard.IsCanceled());
        EXPECT_GT(wizard.Data().RowCount(), 0);
    }
}

// Switching the format popup to "Plain text" (item 0) rereads the BED file as a delimited table
// with the table controls enabled. activated is sent because setCurrentIndex does not emit it. The
// first line now becomes the heading, so the row count changes.
TEST_F(ImportWizard, PlainTextChosenInThePopupReadsAnAnnotationFileAsATable)
{
    ImportFileDlg wizard(services, preferences);
    MWidgetTestTools::ShowActive(wizard);
    wizard.StartWithFile(TestPaths::SampleData(QStringLiteral("rmsk.hg18.chr21.small.bed")));
    ASSERT_EQ(wizard.FilePage()->FormatPopup->currentText(), QStringLiteral("BED"));
    const int bedRows = wizard.Data().RowCount();
    wizard.BackButton()->click();
    wizard.FilePage()->FormatPopup->setCurrentIndex(0);
    emit wizard.FilePage()->FormatPopup->activated(0);
    wizard.NextButton()->click();
    ASSERT_EQ(wizard.CurrentPage(), 1);
    EXPECT_EQ(wizard.FilePage()->FormatPopup->currentText(), QStringLiteral("Plain text"));
    EXPECT_TRUE(wizard.PreviewPage()->TabDelimiterRadioButton->isEnabled());
    // Without the BED reading, the first line is a heading of the table.
    EXPECT_NE(wizard.Data().RowCount(), bedRows);
}

}  // namespace
