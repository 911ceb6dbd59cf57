#pragma once

#include <QString>

// A control that answers to a typed letter as if clicked.
class IKeyAccelerationItem
{
public:
    virtual ~IKeyAccelerationItem() = default;
    // The control's letter in upper case, or empty.
    virtual QString GetAccelerationKey() const = 0;
    // Acts as if the user had clicked the control.
    virtual void HandleKeyAcceleration() = 0;
};
