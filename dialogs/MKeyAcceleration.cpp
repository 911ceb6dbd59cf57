/*
 * Derives accelerator letters and spoken captions from "&"-marked captions, and tests whether a
 * control can take keys by walking its parent chain up to the window.
 */
#include "dialogs/MKeyAcceleration.h"

#include <QStackedWidget>
#include <QWidget>

namespace MKeyAcceleration {

QString FindAccelerationKey(const QString& caption)
{
    const qsizetype amp = caption.indexOf(QLatin1Char('&'));
    // Only the first "&" is examined; a trailing "&" has no letter after it and gives nothing.
    if (amp < 0 || amp + 1 >= caption.size())
        return QString();
    const QChar next = caption.at(amp + 1);
    if (next == QLatin1Char('&'))
        return QString();
    return QString(next).toUpper();
}

QString ItemKey(const QString& caption, const QString& accelerationKey)
{
    const QString key = FindAccelerationKey(caption);
    // The fallback is the first character of the set key; with both empty the result is empty.
    return key.isEmpty() ? accelerationKey.left(1).toUpper() : key;
}

bool TestIsActiveControl(const QWidget* control)
{
    for (const QWidget* w = control; w; w = w->parentWidget()) {
        // The window ends the walk, and only its enabled state counts there.
        if (w->isWindow())
            return w->isEnabled();
        if (!w->isEnabled() || w->isHidden())
            return false;
        // A page of a page or tab panel that is not the shown page.
        if (const auto* pages = qobject_cast<const QStackedWidget*>(w->parentWidget())) {
            if (pages->currentWidget() != w)
                return false;
        }
    }
    return false;
}

QString PlainCaption(const QString& caption)
{
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&')) {
            // A doubled "&" keeps one ampersand and a single one is dropped: "R&&D &Notes" gives
            // "R&D Notes".
            if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&')) {
                plain += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        plain += caption.at(i);
    }
    return plain;
}

}  // namespace MKeyAcceleration
