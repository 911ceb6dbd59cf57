#pragma once

#include <QString>

class IDialogServices;
class QMouseEvent;
class QWidget;

// The click rules the two link controls share: a press is taken only while
// clicking is enabled and an address is set, and the address opens on a
// release inside the control after a taken press.
namespace MClickRules {

bool AcceptsPress(bool clickEnabled, const QString& url);
// Takes or passes on a press; pressed remembers whether it was taken.
void Press(QMouseEvent& event, bool& pressed, bool clickEnabled, const QString& url);
// True when the release opened the address (the control then tells its owner).
bool Release(IDialogServices& services, const QWidget& control, QMouseEvent& event, bool& pressed,
             bool clickEnabled, const QString& url);

}  // namespace MClickRules
