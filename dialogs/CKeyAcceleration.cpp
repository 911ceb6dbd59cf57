/*
 * Keeps a letter-to-control table keyed by uppercase letter, with numbered keys for repeats: the
 * first control under "S", the next under "S1", then "S2". AddAllFromWindow fills it from a
 * window's descendants, and KeyDown walks the same key chain in that order. Controls are held
 * through QPointer, so a deleted one reads as null.
 */
#include "dialogs/CKeyAcceleration.h"

#include "dialogs/IKeyAccelerationItem.h"
#include "dialogs/MKeyAcceleration.h"

#include <QPushButton>

bool CKeyAcceleration::AddItem(QWidget* control, const QString& key)
{
    if (key.isEmpty() || !control)
        return false;
    const QString letter = key.toUpper();
    QString name = letter;
    // Finds the first free name in the chain, so an earlier registration is never overwritten.
    for (int n = 1; mKeys.contains(name); ++n)
        name = letter + QString::number(n);
    mKeys.insert(name, control);
    return true;
}

int CKeyAcceleration::AddAllFromWindow(QWidget& window)
{
    const QList<QWidget*> controls = window.findChildren<QWidget*>();
    for (QWidget* control : controls) {
        if (auto* item = dynamic_cast<IKeyAccelerationItem*>(control))
            AddItem(control, item->GetAccelerationKey());
        else if (auto* button = qobject_cast<QPushButton*>(control))
            AddItem(control, MKeyAcceleration::FindAccelerationKey(button->text()));
    }
    return 0;
}

bool CKeyAcceleration::KeyDown(const QString& key)
{
    const QString letter = key.toUpper();
    if (letter.isEmpty() || !mKeys.contains(letter))
        return false;
    QString name = letter;
    // The walk stops at the first gap in the chain; a control that fails TestIsActiveControl is
    // skipped in favour of the next.
    for (int n = 1; mKeys.contains(name); ++n) {
        QWidget* control = mKeys.value(name);
        name = letter + QString::number(n);
        if (!MKeyAcceleration::TestIsActiveControl(control))
            continue;
        if (auto* item = dynamic_cast<IKeyAccelerationItem*>(control)) {
            item->HandleKeyAcceleration();
            return true;
        }
        if (auto* button = qobject_cast<QPushButton*>(control)) {
            button->setFocus(Qt::ShortcutFocusReason);
            button->click();
            return true;
        }
    }
    return false;
}
