/*
 * Pressing by letter focuses the button, then clicks it; auto-default is off, so focus alone never
 * makes it Enter's target.
 */
#include "dialogs/AKeyPushButton.h"

#include "dialogs/MKeyAcceleration.h"

AKeyPushButton::AKeyPushButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent)
{
    setAutoDefault(false);
}

QString AKeyPushButton::GetAccelerationKey() const
{
    return MKeyAcceleration::ItemKey(text(), AccelerationKey);
}

void AKeyPushButton::HandleKeyAcceleration()
{
    setFocus(Qt::ShortcutFocusReason);
    click();
}
