/*
 * A QRadioButton that also implements the accelerator item interface, so a window's letter
 * registry can collect and act on it.
 */
#pragma once

#include "dialogs/IKeyAccelerationItem.h"

#include <QRadioButton>

// A radio button whose letter chooses it.
class AKeyRadioButton : public QRadioButton, public IKeyAccelerationItem
{
    Q_OBJECT

public:
    explicit AKeyRadioButton(const QString& caption, QWidget* parent = nullptr);

    QString AccelerationKey;

    QString GetAccelerationKey() const override;
    void HandleKeyAcceleration() override;
};
