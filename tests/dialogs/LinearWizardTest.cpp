/*
 * Drives ConfigLinearDlg through the ViewWizardTest fixture, whose project holds two marker files,
 * and checks the result in a CLinearViewConfig. The entries page links its placement and type
 * popups, with the list showing each entry's type. The options page picks a scale from a fixed
 * list and offers marker names only when a file has a name column. On Finish it checks the genome
 * length and locate range, keeps the wizard open and focuses the field at fault. Adding an entry
 * raises the length and end, while modifying an entry leaves a typed length alone.
 */
#include "ViewWizardTestSupport.h"

#include "dialogs/AKeyCheckBox.h"
#include "dialogs/ConfigLinearDlg.h"
#include "dialogs/LinearOptionsPage.h"
#include "linear/CLinearViewConfig.h"

namespace {

using LinearWizard = ViewWizardTest;

TEST_F(LinearWizard, UpperMarkersHaveNoTypeAndTheListShowsTypes)
{
    CLinearViewConfig view(QStringLiteral("Linear View"));
    ConfigLinearDlg wizard(services);
    // The title gains the view's name only once Start has set the data.
    EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Config Linear View"));
    Start(wizard, view);
    EXPECT_EQ(wizard.windowTitle(), QStringLiteral("ConfigLinearView: Linear View"));
    ViewEntriesPage* page = wizard.EntriesPage();
    ASSERT_NE(page->TypePopup, nullptr);
    EXPECT_EQ(page->PlacementPopup->currentText(), QStringLiteral("Bottom"));
    EXPECT_EQ(page->TypePopup->currentText(), QStringLiteral("Rectangle"));
    page->TypePopup->setCurrentIndex(2);
    // Popup index 2 is Arrow, so the new entry is stored as kArrow and column 4 of its row shows
    // "Arrow".
    Add(wizard, 1, "wzi");
    EXPECT_EQ(view.Type(0), CLinearViewConfig::kArrow);
    EXPECT_EQ(page->ConfigListBox->topLevelItem(0)->text(4), QStringLiteral("Arrow"));

    // Upper placement forces Rectangle and disables the type popup. Going back to Bottom
    // re-enables it but does not restore the earlier Arrow choice.
    page->PlacementPopup->setCurrentIndex(0);  // Upper
    EXPECT_EQ(page->TypePopup->currentText(), QStringLiteral("Rectangle"));
    EXPECT_FALSE(page->TypePopup->isEnabled());
    Add(wizard, 1, "cps");
    EXPECT_EQ(view.Placement(1), CLinearViewConfig::kUpper);
    page->PlacementPopup->setCurrentIndex(1);  // Bottom again: open, still Rectangle
    EXPECT_TRUE(page->TypePopup->isEnabled());
    EXPECT_EQ(page->TypePopup->currentText(), QStringLiteral("Rectangle"));

    // Selecting the first row brings its type back.
    page->ConfigListBox->clearSelection();
    // Selecting the Arrow row loads its type back into the popup.
    page->ConfigListBox->topLevelItem(0)->setSelected(true);
    EXPECT_EQ(page->TypePopup->currentText(), QStringLiteral("Arrow"));
}

// The view's scale is rounded up to the next listed scale: 150 shows "200" and 1 shows "10".
// 20,000,000 is above every listed scale and shows the largest, "10M". The popup always has 19
// entries.
TEST_F(LinearWizard, ScaleListShowsTheSmallestListedScaleNotBelowTheView)
{
    const struct {
        int scale;
        const char* shown;
    } cases[] = {{100000, "100K"}, {150, "200"}, {10, "10"}, {1, "10"}, {20000000, "10M"}, {1000000, "1M"}};
    for (const auto& c : cases) {
        CLinearViewConfig view(QStringLiteral("Genes"));
        view.SetScale(c.scale);
        ConfigLinearDlg wizard(services);
        Start(wizard, view);
        EXPECT_EQ(wizard.OptionsPage()->ScalePopup->count(), 19);
        EXPECT_EQ(wizard.OptionsPage()->ScalePopup->currentText(), QString::fromLatin1(c.shown)) << c.scale;
    }
}

TEST_F(LinearWizard, MarkerNamesNeedAFileWithANameColumn)
{
    {
        CLinearViewConfig view(QStringLiteral("Genes"));
        ConfigLinearDlg wizard(services);
        Start(wizard, view);
        EXPECT_TRUE(wizard.OptionsPage()->MarkerNameCheckBox->isEnabled());
        EXPECT_TRUE(wizard.OptionsPage()->MarkerNameCheckBox->isChecked());
    }
    CProject bandsOnly;
    // The -1 entries leave the last two columns unmapped, so the only file has no name column.
    bandsOnly.AddImportedFile(ProjectTestSupport::LoadDataFile(
        TestPaths::SampleData(QStringLiteral("human_hg19_chr1_bands.tsv")), {0, 1, 2, -1, -1}));
    CLinearViewConfig view(QStringLiteral("Bands"));
    ConfigLinearDlg wizard(services);
    // SetData alone, without showing the wizard, disables the box and clears DrawMarkerNames on
    // the view.
    wizard.SetProject(&bandsOnly);
    wizard.SetData(&view);
    EXPECT_FALSE(wizard.OptionsPage()->MarkerNameCheckBox->isEnabled());
    EXPECT_FALSE(view.DrawMarkerNames());
}

// The genes file gives a length of 21428. An end past the length faults the end field. A start
// after the end, or equal to it, faults the start field. A negative length faults the length
// field.
TEST_F(LinearWizard, FinishChecksTheRangeAndSelectsTheFieldAtFault)
{
    const struct {
        const char* length;
        const char* start;
        const char* end;
        const char* message;
        const char* field;
    } cases[] = {
        {"21428", "0", "21429", "Locate range is invalid.", "EndEdit"},
        {"21428", "5000", "4000", "Locate range is invalid.", "StartEdit"},
        {"21428", "5000", "5000", "Locate range is invalid.", "StartEdit"},
        {"-5", "0", "100", "Genome Length is invalid.", "LengthEdit"},
    };
    for (const auto& c : cases) {
        CLinearViewConfig view(QStringLiteral("Genes"));
        ConfigLinearDlg wizard(services);
        Start(wizard, view);
        Add(wizard, 1, "wzi");
        wizard.NextButton()->click();
        LinearOptionsPage* page = wizard.OptionsPage();
        TypeInto(page->LengthEdit, QString::fromLatin1(c.length));
        TypeInto(page->StartEdit, QString::fromLatin1(c.start));
        TypeInto(page->EndEdit, QString::fromLatin1(c.end));
        // The expected message is registered before Finish is clicked and answered with Action.
        // The wizard must then still be open, with the named field focused.
        services.ExpectMessage(IDialogServices::Answer::Action, [&](const IDialogServices::Message& message) {
            EXPECT_EQ(message.text, QString::fromLatin1(c.message));
        });
        wizard.FinishButton()->click();
        EXPECT_TRUE(wizard.isVisible());
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.field)) << c.start << ".." << c.end;
    }
}

TEST_F(LinearWizard, AddRaisesTheLengthAndEndButModDoesNotTouchTheLength)
{
    CLinearViewConfig view(QStringLiteral("Genes"));
    ConfigLinearDlg wizard(services);
    Start(wizard, view);
    // Adding the genes entry sets both length and end to 21428, the file's extent.
    Add(wizard, 1, "wzi");
    LinearOptionsPage* page = wizard.OptionsPage();
    EXPECT_EQ(page->LengthEdit->text(), QStringLiteral("21428"));
    EXPECT_EQ(page->EndEdit->text(), QStringLiteral("21428"));
    TypeInto(page->LengthEdit, QStringLiteral("30000"));
    ChooseClass(wizard, "cps");
    // SetButton updates an entry with another class, and the 30000 typed over the length must
    // survive it.
    wizard.EntriesPage()->SetButton->click();
    EXPECT_EQ(page->LengthEdit->text(), QStringLiteral("30000"));

    wizard.NextButton()->click();
    TypeInto(page->StartEdit, QStringLiteral("2000"));
    TypeInto(page->EndEdit, QStringLiteral("12000"));
    // Choosing "5K" stores a scale of 5000 in the view.
    page->ScalePopup->setCurrentIndex(page->ScalePopup->findText(QStringLiteral("5K")));
    wizard.FinishButton()->click();
    EXPECT_FALSE(wizard.IsCanceled());
    EXPECT_EQ(view.GenomeLength(), 30000);
    EXPECT_EQ(view.StartLocate(), 2000);
    EXPECT_EQ(view.EndLocate(), 12000);
    EXPECT_EQ(view.Scale(), 5000);
    // The dialog must also have every control named.
    MWidgetTestTools::ExpectEveryControlNamed(wizard);
}

}  // namespace
