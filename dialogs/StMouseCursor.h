#pragma once

#include <QCursor>

#include <optional>

class IDialogServices;
class QWidget;

// Shows a cursor for the life of a scope (the busy cursor during a long
// operation) and puts back the one that was there before, however the scope
// ends. Nested ones restore in reverse order.
class StMouseCursor
{
public:
    // Without a control the cursor is the application's.
    explicit StMouseCursor(IDialogServices& services, const QCursor& cursor = QCursor(Qt::WaitCursor),
                           QWidget* control = nullptr);
    ~StMouseCursor();

    StMouseCursor(const StMouseCursor&) = delete;
    StMouseCursor& operator=(const StMouseCursor&) = delete;

private:
    IDialogServices& mServices;
    std::optional<QCursor> mOldCursor;
    QWidget* mControl;
};
