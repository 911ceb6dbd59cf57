#include "dialogs/AKeyCheckBox.h"

#include "dialogs/MKeyAcceleration.h"

AKeyCheckBox::AKeyCheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent)
{
}

QString AKeyCheckBox::GetAccelerationKey() const
{
    return MKeyAcceleration::ItemKey(text(), AccelerationKey);
}

void AKeyCheckBox::HandleKeyAcceleration()
{
    setFocus(Qt::ShortcutFocusReason);
    // A click, so that the owner hears it as from the mouse.
    click();
}
