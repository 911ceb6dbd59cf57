#pragma once

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// Finding and driving controls in tests as a screen reader and a user would:
// by their accessible name, with key presses and clicks.
namespace MWidgetTestTools {

// Shows a window and makes it the active one, so that the keyboard focus
// works as on a desktop.
inline void ShowActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
}

// What a screen reader says a control is called.
inline QString AccessibleName(QWidget* widget)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// The one control of type T inside root with that accessible name; a test
// failure and null when there is none or more than one.
template <typename T>
T* Find(QWidget& root, const QString& name)
{
    T* found = nullptr;
    int count = 0;
    for (T* widget : root.findChildren<T*>()) {
        if (AccessibleName(widget) == name) {
            found = widget;
            ++count;
        }
    }
    EXPECT_EQ(count, 1) << "controls named \"" << name.toStdString() << "\"";
    return count == 1 ? found : nullptr;
}

// Every control the user can reach with the keyboard has a name a screen
// reader can say (the parts of item views aside, which name themselves).
inline void ExpectEveryControlNamed(QWidget& window)
{
    for (QWidget* control : window.findChildren<QWidget*>()) {
        // Popups of combo boxes are windows of their own, named by their box.
        if (control->focusPolicy() == Qt::NoFocus || control->window() != &window)
            continue;
        if (qobject_cast<QAbstractItemView*>(control->parentWidget()) ||
            qobject_cast<QAbstractScrollArea*>(control->parentWidget()))
            continue;
        EXPECT_FALSE(AccessibleName(control).isEmpty())
            << control->metaObject()->className() << " " << control->objectName().toStdString();
    }
}

}  // namespace MWidgetTestTools
