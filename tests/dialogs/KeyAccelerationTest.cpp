/*
 * Checks that a typed letter presses the control whose caption marks that letter with '&', or
 * whose AccelerationKey is set, and that otherwise the letter goes on to whatever has the focus.
 * The first test reads letters out of captions. The others build AcceleratedWindow, which holds
 * buttons at the top level, in a group box and on two stacked pages, plus a text field and a list.
 * The fixture shows the window, puts the focus on the list and types each letter at the focused
 * widget. Presses are counted per button, and the check box and radio button are checked by their
 * state.
 */
#include "dialogs/AKeyCheckBox.h"
#include "dialogs/AKeyPushButton.h"
#include "dialogs/AKeyRadioButton.h"
#include "dialogs/AKeyWindow.h"
#include "dialogs/MKeyAcceleration.h"
#include "tests/support/widgets/MWidgetTestTools.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The letter comes back in upper case ("&import" gives "I"). "&&" is an escaped ampersand, so
// "&&Both" has no letter, and neither does a trailing '&' or an empty caption.
TEST(KeyAcceleration, LetterOfACaption)
{
    const struct {
        const char* caption;
        const char* key;
    } cases[] = {
        {"Cu&t", "T"},   {"Save &As...", "A"}, {"Summary", ""}, {"&&Both", ""}, {"Trailing&", ""},
        {"&import", "I"}, {"Bro&wse...", "W"}, {"", ""},
    };
    // The caption is streamed into each failure so the failing case can be identified.
    for (const auto& c : cases)
        EXPECT_EQ(MKeyAcceleration::FindAccelerationKey(QString::fromLatin1(c.caption)), QString::fromLatin1(c.key))
            << c.caption;
}

// A window with pages, groups and a text field, and a count of presses per button.
class AcceleratedWindow : public AKeyWindow
{
public:
    // Buttons made by AddButton are AKeyPushButton and take their caption's letter. "Plain" is an
    // ordinary QPushButton with no letter. "Keyed" has no '&' but gets the lower-case key "k",
    // which Type('k') must still reach.
    AcceleratedWindow()
    {
        auto* layout = new QVBoxLayout(this);
        import = AddButton("&Import...", this, layout);
        auto* group = new QGroupBox(QStringLiteral("Group"), this);
        auto* groupLayout = new QVBoxLayout(group);
        inGroup = AddButton("&Grouped", group, groupLayout);
        layout->addWidget(group);
        groupBox = group;

        // Both pages hold an "&Edit" button, so the same letter is claimed twice and only the
        // current page's button may answer.
        pages = new QStackedWidget(this);
        auto* page0 = new QWidget;
        auto* page1 = new QWidget;
        auto* page0Layout = new QVBoxLayout(page0);
        auto* page1Layout = new QVBoxLayout(page1);
        editOnPage0 = AddButton("&Edit first", page0, page0Layout);
        editOnPage1 = AddButton("&Edit second", page1, page1Layout);
        pages->addWidget(page0);
        pages->addWidget(page1);
        layout->addWidget(pages);

        plain = new QPushButton(QStringLiteral("Plain"), this);
        layout->addWidget(plain);
        keyed = new AKeyPushButton(QStringLiteral("Keyed"), this);
        keyed->AccelerationKey = QStringLiteral("k");
        layout->addWidget(keyed);
        check = new AKeyCheckBox(QStringLiteral("First &row"), this);
        layout->addWidget(check);
        radio = new AKeyRadioButton(QStringLiteral("&Tab"), this);
        layout->addWidget(radio);
        field = new QLineEdit(this);
        layout->addWidget(field);
        list = new QListWidget(this);
        // "import" is row 1 and "zeta" row 2: the list's own keyboard search would jump to these
        // rows on 'i' or 'z'.
        list->addItems({QStringLiteral("alpha"), QStringLiteral("import"), QStringLiteral("zeta")});
        layout->addWidget(list);
        // Only the six push buttons are counted; the check box and radio button are judged by
        // their checked state instead.
        for (QPushButton* button : {import, inGroup, editOnPage0, editOnPage1, plain, static_cast<QPushButton*>(keyed)})
            connect(button, &QPushButton::clicked, this, [this, button] { ++presses[button]; });
    }

    QPushButton* AddButton(const char* caption, QWidget* parent, QVBoxLayout* layout)
    {
        auto* button = new AKeyPushButton(QString::fromLatin1(caption), parent);
        layout->addWidget(button);
        return button;
    }

    // QHash::value returns 0 for a button never pressed, so unpressed buttons need no entry.
    int Presses(QPushButton* button) const { return presses.value(button); }

    QPushButton* import;
    QGroupBox* groupBox;
    QPushButton* inGroup;
    QStackedWidget* pages;
    QPushButton* editOnPage0;
    QPushButton* editOnPage1;
    QPushButton* plain;
    AKeyPushButton* keyed;
    AKeyCheckBox* check;
    AKeyRadioButton* radio;
    QLineEdit* field;
    QListWidget* list;
    QHash<QPushButton*, int> presses;
};

class KeyAccelerationWindow : public ::testing::Test
{
protected:
    // Focusing the list after showing means every letter first reaches the list, which would act
    // on it unless a control claims it.
    void SetUp() override
    {
        MWidgetTestTools::ShowActive(window);
        window.list->setFocus();
    }
    // Typed where the focus is, as the keyboard would.
    void Type(char letter)
    {
        // With no focused widget the letter goes to the window itself.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        QTest::keyClicks(target, QString(QLatin1Char(letter)));
    }

    AcceleratedWindow window;
};

TEST_F(KeyAccelerationWindow, LetterPressesItsButtonInEitherCaseBeforeAListSearchesForIt)
{
    // Both cases count as presses. The press also moves the focus to the button.
    Type('i');
    Type('I');
    EXPECT_EQ(window.Presses(window.import), 2);
    // The list did not take the letter to jump to "import".
    EXPECT_NE(window.list->currentRow(), 1);
    EXPECT_EQ(QApplication::focusWidget(), window.import);
}

TEST_F(KeyAccelerationWindow, DisabledHiddenAndOffPageControlsPassTheLetterOn)
{
    window.import->setEnabled(false);
    Type('i');
    EXPECT_EQ(window.Presses(window.import), 0);

    window.groupBox->setEnabled(false);
    Type('g');
    // The group is enabled again before hiding, so the hidden case is tested on its own.
    window.groupBox->setEnabled(true);
    window.groupBox->hide();
    Type('g');
    EXPECT_EQ(window.Presses(window.inGroup), 0);

    // Two buttons with E on two pages: the shown page's answers.
    Type('e');
    EXPECT_EQ(window.Presses(window.editOnPage0), 1);
    EXPECT_EQ(window.Presses(window.editOnPage1), 0);
    // After switching pages, the second 'e' must reach only the page-1 button: page 0's count
    // stays at 1.
    window.pages->setCurrentIndex(1);
    Type('e');
    EXPECT_EQ(window.Presses(window.editOnPage0), 1);
    EXPECT_EQ(window.Presses(window.editOnPage1), 1);
}

TEST_F(KeyAccelerationWindow, TextFieldKeepsItsLetters)
{
    // A focused text field keeps typed letters even when a button claims them.
    window.field->setFocus();
    Type('i');
    EXPECT_EQ(window.field->text(), QStringLiteral("i"));
    EXPECT_EQ(window.Presses(window.import), 0);
}

TEST_F(KeyAccelerationWindow, SetLetterCheckBoxAndRadioButton)
{
    Type('k');
    EXPECT_EQ(window.Presses(window.keyed), 1);
    // 'r' and 'R' each toggle the check box, so two presses return it to unchecked. A second 't'
    // leaves the radio button checked, because pressing a checked radio does not clear it.
    Type('r');
    EXPECT_TRUE(window.check->isChecked());
    Type('R');
    EXPECT_FALSE(window.check->isChecked());
    Type('t');
    EXPECT_TRUE(window.radio->isChecked());
    Type('t');
    EXPECT_TRUE(window.radio->isChecked());
}

TEST_F(KeyAccelerationWindow, UnclaimedLetterAndUnmarkedCaptionPassOn)
{
    // "Plain" has no letter and no set key: P is nobody's, and reaches the list.
    EXPECT_FALSE(window.KeyAcceleration().KeyDown(QStringLiteral("P")));
    Type('z');
    EXPECT_EQ(window.list->currentRow(), 2);
    EXPECT_EQ(window.Presses(window.plain), 0);
}

// Only the current tab page's controls are active; a control on a hidden tab and a null pointer
// are not.
TEST_F(KeyAccelerationWindow, TabPanelPagesCountAsPages)
{
    QTabWidget tabs;
    auto* first = new QWidget;
    auto* second = new QWidget;
    auto* a = new AKeyPushButton(QStringLiteral("&Apply"), first);
    auto* b = new AKeyPushButton(QStringLiteral("&Add"), second);
    tabs.addTab(first, QStringLiteral("One"));
    tabs.addTab(second, QStringLiteral("Two"));
    tabs.show();
    tabs.setCurrentIndex(1);
    EXPECT_FALSE(MKeyAcceleration::TestIsActiveControl(a));
    EXPECT_TRUE(MKeyAcceleration::TestIsActiveControl(b));
    EXPECT_FALSE(MKeyAcceleration::TestIsActiveControl(nullptr));
}

}  // namespace
