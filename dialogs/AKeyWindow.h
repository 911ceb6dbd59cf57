#pragma once

#include "dialogs/CKeyAcceleration.h"

#include <QWidget>

// A top-level window whose controls answer to the letters marked in their
// captions: typing I presses "&Import...". The letters are collected when
// the window is first shown. A plain typed letter (Shift allowed, no other
// modifier) goes to the registry before the control with the focus sees
// it, unless that control takes typed text itself (an editable field).
// Letters no control claims pass on as usual. Qt's Alt+letter mnemonics of
// the same captions keep working.
class AKeyWindow : public QWidget
{
    Q_OBJECT

public:
    explicit AKeyWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::Window);
    ~AKeyWindow() override;

    CKeyAcceleration& KeyAcceleration() { return mKeyAcceleration; }
    // Collects the letters again (after controls were added or re-captioned).
    void RebuildKeyAcceleration();

    // Whether a control keeps typed letters for itself.
    static bool TakesTypedText(const QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    CKeyAcceleration mKeyAcceleration;
    bool mKeysCollected = false;
};
