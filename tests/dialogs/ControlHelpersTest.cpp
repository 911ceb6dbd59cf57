/*
 * Checks two small control helpers. StMouseCursor sets a cursor for the life of its scope and puts
 * the earlier one back when it goes. Without a control it works through the dialog services, which
 * keep a history of cursor changes; with a control it changes only that widget. MEditFieldExt
 * reads and writes integers in line edits and selects their text, taking the focus only when
 * asked.
 */
#include "dialogs/MEditFieldExt.h"
#include "dialogs/StMouseCursor.h"
#include "tests/support/widgets/CFakeDialogServices.h"
#include "tests/support/widgets/MWidgetTestTools.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Each nested scope pushes its cursor, and leaving it restores the one before. The last entry,
// nullopt, means no application cursor is left. The history records all four changes in order.
TEST(MouseCursor, NestedCursorsRestoreInReverseOrder)
{
    CFakeDialogServices services;
    {
        StMouseCursor busy(services);
        EXPECT_EQ(services.ApplicationCursor(), Qt::WaitCursor);
        {
            StMouseCursor cross(services, QCursor(Qt::CrossCursor));
            EXPECT_EQ(services.ApplicationCursor(), Qt::CrossCursor);
        }
        EXPECT_EQ(services.ApplicationCursor(), Qt::WaitCursor);
    }
    EXPECT_EQ(services.ApplicationCursor(), std::nullopt);
    const QList<std::optional<Qt::CursorShape>> expected = {Qt::WaitCursor, Qt::CrossCursor, Qt::WaitCursor,
                                                            std::nullopt};
    EXPECT_EQ(services.CursorHistory(), expected);
}

TEST(MouseCursor, ControlCursorIsPutBackOnTheControlOnly)
{
    CFakeDialogServices services;
    QWidget control;
    control.setCursor(Qt::IBeamCursor);
    {
        // With a control given, only that widget's cursor changes, and it goes back to the I-beam.
        // The services' history stays empty.
        StMouseCursor busy(services, QCursor(Qt::WaitCursor), &control);
        EXPECT_EQ(control.cursor().shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(control.cursor().shape(), Qt::IBeamCursor);
    EXPECT_TRUE(services.CursorHistory().isEmpty());
}

// Only the leading number counts, and it is truncated toward zero. Traces: "1,500" stops at the
// comma and gives 1, "1e3" takes the exponent and gives 1000, "3e" ignores a bare exponent and
// gives 3, and out-of-range values clamp to 2147483647 or -2147483648.
TEST(EditFieldExt, IntegerValueReadsTheLeadingNumberTruncatedTowardZero)
{
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"12.9kb", 12},  {"", 0},           {"-3.5", -3},        {"kb", 0},          {"  42 bp", 42},
        {"+7", 7},       {"-0.9", 0},       {"1e3", 1000},       {"3e", 3},          {".5", 0},
        {"-", 0},        {"1,500", 1},      {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MEditFieldExt::IntegerValue(QString::fromLatin1(c.text)), c.value) << c.text;
}

// Values are written without group separators, so -2000000 reads back as -2000000.
TEST(EditFieldExt, IntegerValueWritesWithoutGrouping)
{
    QLineEdit field;
    MEditFieldExt::SetIntegerValue(field, 1500);
    EXPECT_EQ(field.text(), QStringLiteral("1500"));
    MEditFieldExt::SetIntegerValue(field, -2000000);
    EXPECT_EQ(field.text(), QStringLiteral("-2000000"));
    EXPECT_EQ(MEditFieldExt::IntegerValue(field), -2000000);
}

// With false, all of the text is selected but the focus stays on the button. With true, the field
// also takes the focus.
TEST(EditFieldExt, SelectAllTakesTheFocusOnlyWhenAsked)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QLineEdit(QStringLiteral("Chromosome 1"), &window);
    auto* button = new QPushButton(QStringLiteral("OK"), &window);
    layout->addWidget(field);
    layout->addWidget(button);
    MWidgetTestTools::ShowActive(window);
    button->setFocus();

    MEditFieldExt::SelectAll(*field, false);
    EXPECT_EQ(field->selectedText(), QStringLiteral("Chromosome 1"));
    EXPECT_FALSE(field->hasFocus());

    field->deselect();
    MEditFieldExt::SelectAll(*field, true);
    EXPECT_EQ(field->selectedText(), QStringLiteral("Chromosome 1"));
    EXPECT_EQ(QApplication::focusWidget(), field);
}

}  // namespace
