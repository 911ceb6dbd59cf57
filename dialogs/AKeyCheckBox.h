/*
 * A QCheckBox that also implements the accelerator item interface, so a window's letter registry
 * can collect and press it.
 */
#pragma once

#include "dialogs/IKeyAccelerationItem.h"

#include <QCheckBox>

// A check box whose letter inverts it.
class AKeyCheckBox : public QCheckBox, public IKeyAccelerationItem
{
    Q_OBJECT

public:
    explicit AKeyCheckBox(const QString& caption, QWidget* parent = nullptr);

    QString AccelerationKey;

    QString GetAccelerationKey() const override;
    void HandleKeyAcceleration() override;
};
