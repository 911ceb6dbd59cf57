#pragma once

#include "dialogs/IKeyAccelerationItem.h"

#include <QPushButton>

// A push button that answers to the letter of its caption, or to the letter
// set in AccelerationKey when the caption marks none.
class AKeyPushButton : public QPushButton, public IKeyAccelerationItem
{
    Q_OBJECT

public:
    explicit AKeyPushButton(const QString& caption, QWidget* parent = nullptr);

    QString AccelerationKey;

    QString GetAccelerationKey() const override;
    void HandleKeyAcceleration() override;
};
