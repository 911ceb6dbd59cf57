/*
 * Carries out the shared link-click rules: Press records in the caller's flag whether the press
 * was taken, and Release opens the address only after a taken press, clearing the flag first so
 * each press opens at most once.
 */
#include "app/MClickRules.h"

#include "dialogs/IDialogServices.h"

#include <QMouseEvent>
#include <QWidget>

namespace MClickRules {

bool AcceptsPress(bool clickEnabled, const QString& url)
{
    return clickEnabled && !url.isEmpty();
}

void Press(QMouseEvent& event, bool& pressed, bool clickEnabled, const QString& url)
{
    pressed = AcceptsPress(clickEnabled, url);
    // A press not taken reaches the window (the About box closes on it).
    event.setAccepted(pressed);
}

bool Release(IDialogServices& services, const QWidget& control, QMouseEvent& event, bool& pressed,
             bool clickEnabled, const QString& url)
{
    if (!pressed) {
        event.ignore();
        return false;
    }
    pressed = false;
    const QPointF at = event.position();
    // Inside in widget coordinates with the right and bottom edges left out, so a release dragged
    // off the control opens nothing.
    const bool inside = at.x() >= 0 && at.y() >= 0 && at.x() < control.width() && at.y() < control.height();
    if (!clickEnabled || !inside || url.isEmpty())
        return false;
    services.OpenUrl(QUrl(url));
    return true;
}

}  // namespace MClickRules
