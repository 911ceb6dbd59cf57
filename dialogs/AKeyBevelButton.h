#pragma once

#include "dialogs/IKeyAccelerationItem.h"

#include <QToolButton>

// A flat button with a caption and an optional icon, in three kinds: a plain
// button, a toggle that flips with each press, and a sticky button that
// stays down once pressed until its owner lets it up. Clicks and letter
// presses reach the owner through the one Action signal.
class AKeyBevelButton : public QToolButton, public IKeyAccelerationItem
{
    Q_OBJECT

public:
    enum class ButtonType { Plain, Toggle, Sticky };

    explicit AKeyBevelButton(const QString& caption, ButtonType type = ButtonType::Plain,
                             QWidget* parent = nullptr);

    QString AccelerationKey;

    ButtonType Type() const { return mType; }
    // Down state of toggle and sticky buttons.
    bool Value() const;
    void SetValue(bool down);

    QString GetAccelerationKey() const override;
    void HandleKeyAcceleration() override;

signals:
    void Action();

private:
    void OnClicked();

    ButtonType mType;
};
