/*
 * Gives the bevel button its click and letter behaviour, both ending in the Action signal, with
 * the button kind deciding how the down state changes first; plain buttons are not checkable,
 * toggle and sticky ones are.
 */
#include "dialogs/AKeyBevelButton.h"

#include "dialogs/MKeyAcceleration.h"

AKeyBevelButton::AKeyBevelButton(const QString& caption, ButtonType type, QWidget* parent)
    : QToolButton(parent), mType(type)
{
    setText(caption);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setCheckable(type != ButtonType::Plain);
    connect(this, &QToolButton::clicked, this, &AKeyBevelButton::OnClicked);
}

bool AKeyBevelButton::Value() const
{
    return isChecked();
}

void AKeyBevelButton::SetValue(bool down)
{
    setChecked(down);
}

void AKeyBevelButton::OnClicked()
{
    // A sticky button pressed again stays down and does nothing more.
    if (mType == ButtonType::Sticky && !isChecked()) {
        // Qt has already unchecked the button by the time clicked arrives, so it is set down again
        // here.
        setChecked(true);
        return;
    }
    emit Action();
}

QString AKeyBevelButton::GetAccelerationKey() const
{
    return MKeyAcceleration::ItemKey(text(), AccelerationKey);
}

void AKeyBevelButton::HandleKeyAcceleration()
{
    setFocus(Qt::ShortcutFocusReason);
    switch (mType) {
    case ButtonType::Plain:
        break;
    case ButtonType::Toggle:
        setChecked(!isChecked());
        break;
    case ButtonType::Sticky:
        // Unlike a click, a letter on a sticky button that is already down emits nothing.
        if (isChecked())
            return;
        setChecked(true);
        break;
    }
    emit Action();
}
