#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

class IKeyAccelerationItem;

// The accelerator letters of one window: letter to control. A second,
// third, ... control with the same letter is kept under the letter followed
// by "1", "2", ...; typing the letter presses the first of them that is
// active. Letters compare without regard to case.
class CKeyAcceleration
{
public:
    CKeyAcceleration() = default;

    // False, and nothing registered, for an empty key or no control.
    bool AddItem(QWidget* control, const QString& key);
    // Registers every control of the window in creation order: accelerator
    // controls with their letter, other push buttons with the letter of
    // their caption. Returns 0.
    int AddAllFromWindow(QWidget& window);
    // Presses the first active control registered under the key; true when
    // one acted.
    bool KeyDown(const QString& key);

    int Count() const { return int(mKeys.size()); }

private:
    QHash<QString, QPointer<QWidget>> mKeys;
};
