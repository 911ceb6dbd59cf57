/*
 * Drives the view wizards through the project window the way a user would, then checks the project
 * afterwards. Each test queues a handler with services.ExpectModal before the action that opens
 * the wizard, so the handler is in place when the modal dialog appears. The handler fills in the
 * pages and presses Cancel or Finish. The checks then read the view list, the project's counters
 * and modified state, and the view window's title. The last test also reads the saved file back
 * through the command-line info tool's JSON.
 */
#include "AppTestSupport.h"

#include "app/DrawView.h"
#include "dialogs/AKeyCheckBox.h"
#include "dialogs/AKeyPushButton.h"
#include "dialogs/CircleOptionsPage.h"
#include "dialogs/ConfigCircleDlg.h"
#include "dialogs/ConfigLinearDlg.h"
#include "dialogs/LinearOptionsPage.h"
#include "dialogs/ViewConfigListBox.h"
#include "dialogs/ViewEntriesPage.h"
#include "tests/cli/CliTestSupport.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>

using namespace AppTestSupport;

namespace {

class ViewCommands : public AppTest
{
protected:
    // A shown window of the demo project's data files only (no views).
    ProjectWdw* DataOnlyWindow()
    {
        ProjectWdw* window = NewWindow();
        std::unique_ptr<CProject> project = DemoProject();
        // Views are removed from the highest index down, so index 0 still names the first view
        // when its turn comes.
        project->RemoveView(1);
        project->RemoveView(0);
        window->SetProject(std::move(project));
        window->SetWindowStatus();
        return window;
    }

    // Both wizard kinds are a ViewWizardDlg, so one cast reaches the Cancel button of either.
    static void Cancel(QWidget& wizard) { static_cast<ViewWizardDlg&>(wizard).CancelButton()->click(); }

    // Adds the class on the entries page, then finishes with the title.
    static void AddAndFinish(ViewWizardDlg& wizard, int file, const char* className, const QString& title,
                             QLineEdit* titleEdit)
    {
        ViewEntriesPage* page = wizard.EntriesPage();
        page->FilePopup->setCurrentIndex(file);
        // findText gives -1 for a class the popup lacks, and setting index -1 leaves no class
        // selected.
        page->ClassPopup->setCurrentIndex(page->ClassPopup->findText(QString::fromLatin1(className)));
        page->AddButton->click();
        wizard.NextButton()->click();
        // An empty title keeps the name the wizard proposed.
        if (!title.isEmpty())
            titleEdit->setText(title);
        wizard.FinishButton()->click();
    }
};

TEST_F(ViewCommands, NewViewsAreNamedFromTheirCountersAlsoWhenCancelled)
{
    ProjectWdw* window = DataOnlyWindow();
    const QStringList expected = {QStringLiteral("Circle View"), QStringLiteral("Circle View #1"),
                                  QStringLiteral("Circle View #2")};
    // Each wizard opened takes the next circle number, cancelled or not. The first is unnumbered,
    // then #1 and #2, so after three openings the counter stands at 3.
    for (const QString& name : expected) {
        services.ExpectModal([name](QWidget& wizard) {
            auto& circle = static_cast<ConfigCircleDlg&>(wizard);
            EXPECT_EQ(circle.OptionsPage()->TitleEdit->text(), name);
            EXPECT_EQ(circle.windowTitle(), QStringLiteral("ConfigCircleView: ") + name);
            Cancel(wizard);
        });
        Type(*window, 'c');
    }
    // Linear views are counted apart from circle views, so the first linear wizard still proposes
    // the unnumbered name.
    services.ExpectModal([](QWidget& wizard) {
        EXPECT_EQ(static_cast<ConfigLinearDlg&>(wizard).OptionsPage()->TitleEdit->text(),
                  QStringLiteral("Linear View"));
        Cancel(wizard);
    });
    window->MenuBar().Item(QStringLiteral("ViewNewLinearView"))->trigger();
    // Cancelled wizards leave the project as it was and say nothing.
    EXPECT_EQ(window->Project().ViewCount(), 0);
    EXPECT_TRUE(services.Messages().isEmpty());
    EXPECT_EQ(window->Project().NextNewCircleViewNumber(), 3);
}

TEST_F(ViewCommands, AFinishedViewIsSelectedOpenedAndSavable)
{
    ProjectWdw* window = DataOnlyWindow();
    // Saving first clears the modified state, so FileSave starts disabled. Its enabling at the end
    // shows that the new view marked the project modified.
    ASSERT_TRUE(window->Save(folder.filePath(QStringLiteral("views.kyql"))));
    ASSERT_FALSE(ItemEnabled(*window, "FileSave"));
    services.ExpectModal([](QWidget& wizard) {
        auto& linear = static_cast<ConfigLinearDlg&>(wizard);
        // File index 1, class wzi and no title, so the view keeps the proposed name Linear View.
        AddAndFinish(linear, 1, "wzi", QString(), linear.OptionsPage()->TitleEdit);
    });
    Button(*window, "NewLinearViewButton")->click();
    ASSERT_EQ(window->Project().ViewCount(), 1);
    QTreeWidget* views = window->ViewListBox();
    ASSERT_EQ(views->topLevelItemCount(), 1);
    EXPECT_EQ(views->topLevelItem(0)->text(0), QStringLiteral("Linear View"));
    EXPECT_EQ(views->topLevelItem(0)->text(1), QStringLiteral("Linear"));
    EXPECT_TRUE(views->topLevelItem(0)->isSelected());
    auto* drawView = dynamic_cast<DrawView*>(window->Project().View(0)->View());
    ASSERT_NE(drawView, nullptr);
    EXPECT_TRUE(drawView->isVisible());
    EXPECT_EQ(drawView->windowTitle(), QStringLiteral("View: Linear View"));
    EXPECT_TRUE(ItemEnabled(*window, "FileSave"));
}

TEST_F(ViewCommands, EditingInTheViewWindowRenamesEverywhereAndCancelChangesNothing)
{
    ProjectWdw* window = NewWindow();
    window->SetProject(DemoProject());
    ASSERT_TRUE(window->Save(folder.filePath(QStringLiteral("edit.kyql"))));
    window->ViewListBox()->topLevelItem(0)->setSelected(true);
    window->OpenView();
    auto* drawView = dynamic_cast<DrawView*>(window->Project().View(0)->View());
    ASSERT_NE(drawView, nullptr);
    CViewConfig* view = drawView->Config();
    const int entries = view->Count();

    // Opened from the view window, the wizard starts on page 1. The changed title and the cleared
    // entry selection are then discarded by Cancel.
    services.ExpectModal([](QWidget& wizard) {
        auto& circle = static_cast<ConfigCircleDlg&>(wizard);
        EXPECT_EQ(circle.CurrentPage(), 1);
        circle.OptionsPage()->TitleEdit->setText(QStringLiteral("Renamed, then cancelled"));
        circle.EntriesPage()->ConfigListBox->clearSelection();
        Cancel(wizard);
    });
    Button(*drawView, "ConfigButton")->click();
    EXPECT_EQ(view->Name(), QStringLiteral("Bands"));
    EXPECT_EQ(drawView->windowTitle(), QStringLiteral("View: Bands"));
    EXPECT_FALSE(window->Project().Modified());

    services.ExpectModal([](QWidget& wizard) {
        auto& circle = static_cast<ConfigCircleDlg&>(wizard);
        circle.OptionsPage()->TitleEdit->setText(QStringLiteral("Chromosome 1"));
        circle.FinishButton()->click();
    });
    drawView->MenuBar().Item(QStringLiteral("EditConfig"))->trigger();
    // The same CViewConfig object is kept, so the open window's title and the list row both follow
    // the rename.
    EXPECT_EQ(view, window->Project().View(0)) << "edited in place";
    EXPECT_EQ(view->Name(), QStringLiteral("Chromosome 1"));
    EXPECT_EQ(view->Count(), entries);
    EXPECT_EQ(drawView->windowTitle(), QStringLiteral("View: Chromosome 1"));
    EXPECT_EQ(window->ViewListBox()->topLevelItem(0)->text(0), QStringLiteral("Chromosome 1"));
    EXPECT_TRUE(ItemEnabled(*window, "FileSave"));
}

TEST_F(ViewCommands, TheBatchToolReadsBackWhatTheWizardEntered)
{
    ProjectWdw* window = DataOnlyWindow();
    services.ExpectModal([](QWidget& wizard) {
        auto& circle = static_cast<ConfigCircleDlg&>(wizard);
        ViewEntriesPage* page = circle.EntriesPage();
        page->PlacementPopup->setCurrentIndex(5);  // Pin1
        page->FilePopup->setCurrentIndex(0);
        page->ClassPopup->setCurrentIndex(page->ClassPopup->findText(QStringLiteral("acen")));
        page->LegendEdit->setText(QStringLiteral("centromere"));
        page->AddButton->click();
        // The colour is set on entry 0 in the list's data, after Add made it the only entry.
        page->ConfigListBox->Data()->SetDrawColor(0, 0xC0392B);
        circle.NextButton()->click();
        CircleOptionsPage* options = circle.OptionsPage();
        options->TitleEdit->setText(QStringLiteral("Centromeres"));
        options->LegendTitleEdit->setText(QStringLiteral("Bands"));
        options->LengthEdit->setText(QStringLiteral("250000000"));
        circle.FinishButton()->click();
    });
    window->NewCircleView();
    const QString path = folder.filePath(QStringLiteral("wizard.kyql"));
    ASSERT_TRUE(window->Save(path));

    // The values checked are read back from the saved file, not from the window's project in
    // memory.
    const CliTestSupport::CliRun run = CliTestSupport::RunCli({QStringLiteral("info"), path, QStringLiteral("--json")});
    ASSERT_EQ(run.mStatus, 0) << run.mErr.toStdString();
    const QJsonObject info = QJsonDocument::fromJson(run.mOut.toUtf8()).object();
    const QJsonObject view = info.value(QStringLiteral("views")).toArray().at(0).toObject();
    EXPECT_EQ(view.value(QStringLiteral("name")).toString(), QStringLiteral("Centromeres"));
    EXPECT_EQ(view.value(QStringLiteral("legend_title")).toString(), QStringLiteral("Bands"));
    EXPECT_EQ(view.value(QStringLiteral("genome_length")).toInt(), 250000000);
    const QJsonObject entry = view.value(QStringLiteral("entries")).toArray().at(0).toObject();
    EXPECT_EQ(entry.value(QStringLiteral("class")).toString(), QStringLiteral("acen"));
    EXPECT_EQ(entry.value(QStringLiteral("legend")).toString(), QStringLiteral("centromere"));
    EXPECT_EQ(entry.value(QStringLiteral("placement")).toString(), QStringLiteral("Pin1"));
    // Lowercased, so only the colour's value is compared and not the case of its hex digits.
    EXPECT_EQ(entry.value(QStringLiteral("color")).toString().toLower(), QStringLiteral("#c0392b"));
}

}  // namespace
