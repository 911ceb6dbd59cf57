/*
 * Drives the circle view wizard, ConfigCircleDlg, over a CCircleViewConfig the way a user would,
 * using the ViewWizardTest fixture's helpers (Start, Add, ChooseFile, ChooseClass, Type, TypeInto)
 * and its scripted dialog services. The entries page turns file and class choices into entries of
 * the view, and the genome length field follows those entries. The options page edits the title,
 * legend title, genome length and scale, and Finish checks those fields before it writes them back
 * to the view. Start binds the view to the wizard and must come before any page is touched.
 * Messages and colour picks are queued on the services before the action that raises them.
 */
#include "ViewWizardTestSupport.h"

#include "dialogs/AKeyCheckBox.h"
#include "dialogs/AKeyRadioButton.h"
#include "dialogs/CircleOptionsPage.h"
#include "dialogs/ConfigCircleDlg.h"
#include "dialogs/TipsTextbox.h"
#include "views/CCircleViewConfig.h"

#include <QGroupBox>
#include <QSignalSpy>

namespace {

using CircleWizard = ViewWizardTest;

// Start replaces the default window title with "ConfigCircleView: " plus the view's name. Before
// any entry exists, Next and Set are disabled and the length field reads -1.
TEST_F(CircleWizard, EntriesPageBuildsTheListAndTheGenomeLengthFollows)
{
    CCircleViewConfig view(QStringLiteral("Circle View"));
    ConfigCircleDlg wizard(services);
    EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Config Circle View"));
    Start(wizard, view);
    EXPECT_EQ(wizard.windowTitle(), QStringLiteral("ConfigCircleView: Circle View"));
    EXPECT_TRUE(wizard.TipsText()->text().contains(QStringLiteral("\u201CLegend name\u201D")));
    ViewEntriesPage* page = wizard.EntriesPage();
    // Item 1 reads "2: klebsiella_KL34_cds.tsv", so each item pairs the file's number with its
    // name.
    EXPECT_EQ(page->FilePopup->itemText(1), QStringLiteral("2: klebsiella_KL34_cds.tsv"));
    // The seven placement choices run from "Circle1" at item 0, and item 5 is "Pin1".
    EXPECT_EQ(page->PlacementPopup->count(), 7);
    EXPECT_EQ(page->PlacementPopup->itemText(5), QStringLiteral("Pin1"));
    // Nothing to go on with yet; the length shows -1 until the first entry.
    EXPECT_FALSE(wizard.NextButton()->isEnabled());
    EXPECT_FALSE(page->SetButton->isEnabled());
    EXPECT_EQ(wizard.OptionsPage()->LengthEdit->text(), QStringLiteral("-1"));

    // The entry comes from file index 1 with class "wzi". The first entry is drawn in red, and its
    // list row shows the file number in column 0, the class in column 1 and the placement in
    // column 3.
    Add(wizard, 1, "wzi");
    EXPECT_EQ(view.Count(), 1);
    EXPECT_EQ(view.DrawColor(0), RgbColor(0xFF0000));
    // The length is taken from the data once an entry exists; here file index 1 gives 21428.
    EXPECT_EQ(wizard.OptionsPage()->LengthEdit->text(), QStringLiteral("21428"));
    ASSERT_EQ(page->ConfigListBox->topLevelItemCount(), 1);
    EXPECT_EQ(page->ConfigListBox->topLevelItem(0)->text(0), QStringLiteral("2"));
    EXPECT_EQ(page->ConfigListBox->topLevelItem(0)->text(1), QStringLiteral("wzi"));
    EXPECT_EQ(page->ConfigListBox->topLevelItem(0)->text(3), QStringLiteral("Circle1"));
    EXPECT_TRUE(wizard.NextButton()->isEnabled());
    EXPECT_TRUE(page->RemoveButton->isEnabled());

    // A larger file raises the length; Mod keeps the colour and the length.
    page->PlacementPopup->setCurrentIndex(4);
    // The entry from file index 0 lifts the length from 21428 to 249250621.
    Add(wizard, 0, "gneg");
    EXPECT_EQ(wizard.OptionsPage()->LengthEdit->text(), QStringLiteral("249250621"));
    // The second entry's colour is changed straight in the view, so the next check shows that Mod
    // leaves it alone.
    view.SetDrawColor(1, 0x123456);
    TypeInto(wizard.OptionsPage()->LengthEdit, QStringLiteral("300000000"));
    ChooseClass(wizard, "gpos50");
    // 'm' presses Mod by its accelerator letter. It changes the class of entry 1 to "gpos50" but
    // keeps 0x123456 and the typed length of 300000000.
    Type(wizard, 'm');
    EXPECT_EQ(view.ClassName(1), QStringLiteral("gpos50"));
    EXPECT_EQ(view.DrawColor(1), RgbColor(0x123456));
    EXPECT_EQ(wizard.OptionsPage()->LengthEdit->text(), QStringLiteral("300000000"));

    // 'r' removes one entry, and the view and the list both drop to one.
    Type(wizard, 'r');
    EXPECT_EQ(view.Count(), 1);
    EXPECT_EQ(page->ConfigListBox->topLevelItemCount(), 1);
}

// The legend edit copies each chosen class until the user types into it, and after that class
// changes leave it alone. Choosing another file resets it to that file's first class.
TEST_F(CircleWizard, LegendNameFollowsTheClassUntilTheUserTypesOne)
{
    CCircleViewConfig view;
    ConfigCircleDlg wizard(services);
    Start(wizard, view);
    ViewEntriesPage* page = wizard.EntriesPage();
    ChooseFile(wizard, 0);
    EXPECT_EQ(page->LegendEdit->text(), page->ClassPopup->itemText(0));
    ChooseClass(wizard, "gpos25");
    EXPECT_EQ(page->LegendEdit->text(), QStringLiteral("gpos25"));
    TypeInto(page->LegendEdit, QStringLiteral("Light bands"));
    ChooseClass(wizard, "gpos75");
    EXPECT_EQ(page->LegendEdit->text(), QStringLiteral("Light bands"));
    // Another file starts over with its first class.
    ChooseFile(wizard, 1);
    EXPECT_EQ(page->LegendEdit->text(), page->ClassPopup->itemText(0));

    // Selecting a row loads its entry, legend name last.
    Add(wizard, 1, "cps");
    // Entry 0 is rewritten in the view with file 1, class "cps", legend "Capsule", placement 2 and
    // red. SetData then refreshes the list before the row is selected.
    view.Set(0, project.File(1), QStringLiteral("cps"), QStringLiteral("Capsule"), 2, 0xFF0000);
    page->ConfigListBox->SetData(0);
    // The popups are moved to file 0 first, so the selection below visibly puts file 1 back.
    ChooseFile(wizard, 0);
    page->ConfigListBox->clearSelection();
    page->ConfigListBox->topLevelItem(0)->setSelected(true);
    EXPECT_EQ(page->FilePopup->currentIndex(), 1);
    EXPECT_EQ(page->ClassPopup->currentText(), QStringLiteral("cps"));
    // The legend is loaded after the class, so choosing the class does not overwrite "Capsule"
    // with the class name.
    EXPECT_EQ(page->LegendEdit->text(), QStringLiteral("Capsule"));
    // Placement value 2 is shown as the third choice, "Circle3".
    EXPECT_EQ(page->PlacementPopup->currentText(), QStringLiteral("Circle3"));
}

TEST_F(CircleWizard, OptionsPageShowsTheViewAndFinishChecksIt)
{
    // Each view's stored scale divides maps to the popup's shown choice, for example 8 to "10", 25
    // to "20", and both 5 and 1 to "5".
    const struct {
        int divides;
        const char* shown;
    } dividesCases[] = {{8, "10"}, {25, "20"}, {5, "5"}, {1, "5"}};
    for (const auto& c : dividesCases) {
        CCircleViewConfig view(QStringLiteral("Bands"));
        view.SetScaleDivides(c.divides);
        ConfigCircleDlg wizard(services);
        Start(wizard, view);
        EXPECT_EQ(wizard.OptionsPage()->ScaleDividesPopup->currentText(), QString::fromLatin1(c.shown)) << c.divides;
    }

    // Each case fills the options page and presses Finish with 'f'. The expected message is
    // answered, a beep sounds, the wizard stays open and reports cancelled, and the focus lands on
    // the named control. The cases are checked in this field order, so each one makes only its own
    // field bad.
    const struct {
        const char* title;
        const char* legend;
        const char* length;
        bool byLength;
        bool scaleOn;
        const char* scaleLength;
        const char* message;
        const char* field;
    } cases[] = {
        {"   ", "", "0", true, true, "0", "View Title field is empty. Set any title of this view.", "TitleEdit"},
        {"Bands", " ", "1000", false, true, "", "Legend Title field is empty. Set any title of Legend.",
         "LegendTitleEdit"},
        {"Bands", "Stain", "0", false, true, "", "Genome Length is invalid.", "LengthEdit"},
        {"Bands", "Stain", "1000", true, true, "0", "Scale Length is invalid. Enter correct value.", "ScaleLengthEdit"},
        // The scale switched off does not spare a bad length scale; the
        // switch that opens its field takes the focus.
        {"Bands", "Stain", "1000", true, false, "0", "Scale Length is invalid. Enter correct value.", "ScaleCheckBox"},
    };
    for (const auto& c : cases) {
        CCircleViewConfig view(QStringLiteral("Bands"));
        ConfigCircleDlg wizard(services);
        Start(wizard, view);
        Add(wizard, 0, "gneg");
        Type(wizard, 'n');
        // 'n' moves to the options page, which needs the entry added just before.
        ASSERT_EQ(wizard.CurrentPage(), 1);
        CircleOptionsPage* page = wizard.OptionsPage();
        TypeInto(page->TitleEdit, QString::fromLatin1(c.title));
        TypeInto(page->LegendTitleEdit, QString::fromLatin1(c.legend));
        TypeInto(page->LengthEdit, QString::fromLatin1(c.length));
        // The scale is switched on before the radio button and the scale length are set, and only
        // then put to the case's own state. This lets every case fill those controls whatever
        // scaleOn is.
        page->ScaleCheckBox->setChecked(true);
        (c.byLength ? page->ScaleLengthRadioButton : page->ScaleDividesRadioButton)->click();
        TypeInto(page->ScaleLengthEdit, QString::fromLatin1(c.scaleLength));
        page->ScaleCheckBox->setChecked(c.scaleOn);
        // The reply is queued before Finish, because Finish shows the message as part of its own
        // handling.
        services.ExpectMessage(IDialogServices::Answer::Action, [&](const IDialogServices::Message& message) {
            EXPECT_EQ(message.text, QString::fromLatin1(c.message));
        });
        // The beep count is read before Finish, so exactly one new beep is checked.
        const int beeps = services.BeepCount();
        Type(wizard, 'f');
        EXPECT_TRUE(wizard.isVisible()) << c.message;
        EXPECT_TRUE(wizard.IsCanceled());
        EXPECT_EQ(services.BeepCount(), beeps + 1);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.field)) << c.message;
        // When the genome length is refused, the field goes back to 249250621, the length that the
        // single "gneg" entry from file 0 gives.
        if (QString::fromLatin1(c.field) == QLatin1String("LengthEdit")) {
            EXPECT_EQ(page->LengthEdit->text(), QStringLiteral("249250621"));
        }
    }
}

// Finish writes every options-page setting into the view. The stored name is trimmed, while the
// window title shows the spaces as typed.
TEST_F(CircleWizard, FinishStoresEverySetting)
{
    CCircleViewConfig view(QStringLiteral("Circle View"));
    ConfigCircleDlg wizard(services);
    Start(wizard, view);
    Add(wizard, 0, "acen");
    wizard.NextButton()->click();
    CircleOptionsPage* page = wizard.OptionsPage();
    TypeInto(page->TitleEdit, QStringLiteral("  Chromosome 1  "));
    // The focus is cleared and editingFinished is sent, as when the user leaves the field, so the
    // window title is updated.
    page->TitleEdit->clearFocus();
    emit page->TitleEdit->editingFinished();
    EXPECT_EQ(wizard.windowTitle(), QStringLiteral("ConfigCircleView:   Chromosome 1  "));
    // 'v' switches the title off, and the view changes at once, before Finish.
    Type(wizard, 'v');  // title off
    EXPECT_FALSE(view.DrawTitle()) << "check boxes take effect at once";
    TypeInto(page->LegendTitleEdit, QStringLiteral("Stain"));
    // Only the leading number of "250000000kb" counts, so the stored length is 250000000.
    TypeInto(page->LengthEdit, QStringLiteral("250000000kb"));
    page->ScaleCheckBox->setChecked(true);
    // 'l' picks the scale-by-length option, which is stored as ScaleType 1.
    Type(wizard, 'l');
    TypeInto(page->ScaleLengthEdit, QStringLiteral("25000000"));
    Type(wizard, 'f');
    EXPECT_FALSE(wizard.isVisible());
    EXPECT_FALSE(wizard.IsCanceled());
    EXPECT_EQ(view.Name(), QStringLiteral("Chromosome 1"));
    EXPECT_FALSE(view.DrawTitle());
    EXPECT_EQ(view.LegendTitle(), QStringLiteral("Stain"));
    EXPECT_EQ(view.GenomeLength(), 250000000);
    EXPECT_TRUE(view.DrawScale());
    EXPECT_EQ(view.ScaleType(), 1);
    EXPECT_EQ(view.ScaleLength(), 25000000);
}

TEST_F(CircleWizard, EditModeOpensOnTheOptionsPageWhenThereAreEntries)
{
    // Start's third argument opens the wizard for editing. With entries it opens on the options
    // page, with Back enabled and Finish shown; without entries it stays on the entries page.
    for (bool entries : {true, false}) {
        CCircleViewConfig view(QStringLiteral("Bands"));
        if (entries)
            view.Add(project.File(0), QStringLiteral("gneg"), QStringLiteral("gneg"), 0, 0x808080);
        ConfigCircleDlg wizard(services);
        Start(wizard, view, true);
        EXPECT_EQ(wizard.CurrentPage(), entries ? 1 : 0);
        EXPECT_EQ(wizard.BackButton()->isEnabled(), entries);
        EXPECT_EQ(wizard.FinishButton()->isVisible(), entries);
    }
}

// A plain click on the colour cell opens the picker, prompting "Select New Color" and starting
// from the entry's red. A chosen colour is stored and ColorChanged is emitted once. A cancelled
// picker (nullopt) changes nothing and emits nothing.
TEST_F(CircleWizard, ColourCellOpensThePickerOnAPlainClickOnly)
{
    CCircleViewConfig view;
    ConfigCircleDlg wizard(services);
    Start(wizard, view);
    Add(wizard, 0, "gneg");
    ViewConfigListBox* list = wizard.EntriesPage()->ConfigListBox;
    QSignalSpy changed(list, &ViewConfigListBox::ColorChanged);
    // The click point is the centre of the cell in row 0 at the list's colour column.
    const QRect cell = list->visualRect(list->model()->index(0, list->ColorColumn()));

    services.ExpectColor(QColor(0x22, 0x88, 0x44), [](const QString& prompt, const QColor& start) {
        EXPECT_EQ(prompt, QStringLiteral("Select New Color"));
        EXPECT_EQ(start, QColor(Qt::red));
    });
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(view.DrawColor(0), RgbColor(0x228844));
    EXPECT_EQ(changed.count(), 1);

    services.ExpectColor(std::nullopt);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(view.DrawColor(0), RgbColor(0x228844));
    EXPECT_EQ(changed.count(), 1);

    // With Shift the click is an ordinary one: no picker (none is expected).
    QSignalSpy clicks(list, &ViewConfigListBox::CellClick);
    // With Shift held, only CellClick is emitted. No picker reply is queued, so opening one would
    // not be expected.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ShiftModifier, cell.center());
    EXPECT_EQ(clicks.count(), 1);
}

// The wizard is set up by hand with a project that holds no files, instead of through Start. Add
// then puts nothing into the view or the list.
TEST_F(CircleWizard, AddWithNoFileOfferedAddsNothing)
{
    CProject empty;
    CCircleViewConfig view;
    ConfigCircleDlg wizard(services);
    wizard.SetProject(&empty);
    wizard.SetData(&view);
    MWidgetTestTools::ShowActive(wizard);
    wizard.EntriesPage()->AddButton->click();
    EXPECT_EQ(view.Count(), 0);
    EXPECT_EQ(wizard.EntriesPage()->ConfigListBox->topLevelItemCount(), 0);
    // Every control in the wizard is also checked for an object name.
    MWidgetTestTools::ExpectEveryControlNamed(wizard);
}

}  // namespace
