#include "dialogs/AKeyRadioButton.h"

#include "dialogs/MKeyAcceleration.h"

AKeyRadioButton::AKeyRadioButton(const QString& caption, QWidget* parent) : QRadioButton(caption, parent)
{
}

QString AKeyRadioButton::GetAccelerationKey() const
{
    return MKeyAcceleration::ItemKey(text(), AccelerationKey);
}

void AKeyRadioButton::HandleKeyAcceleration()
{
    setFocus(Qt::ShortcutFocusReason);
    // A click on a chosen radio button leaves it chosen and tells nobody;
    // on another one it chooses it and tells the owner.
    if (!isChecked())
        click();
}
