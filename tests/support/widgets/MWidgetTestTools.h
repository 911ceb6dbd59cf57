#pragma once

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

}  // namespace MWidgetTestTools
