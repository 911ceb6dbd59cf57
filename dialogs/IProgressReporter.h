#pragma once

#include <QString>

// Shows how far a long operation has come and lets the user stop it. It
// shows itself only when the operation lasts (about a second), and goes
// when destroyed.
class IProgressReporter
{
public:
    virtual ~IProgressReporter() = default;
    // The steps done so far (of the maximum given) and what is done now.
    virtual void SetValue(int value, const QString& label) = 0;
    // Whether the user asked to stop.
    virtual bool WasCanceled() const = 0;
};
