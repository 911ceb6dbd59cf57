/*
 * Saves the control's current cursor at construction, sets the new one, and sets the saved one
 * back on destruction.
 */
#include "dialogs/StMouseCursor.h"

#include "dialogs/IDialogServices.h"

StMouseCursor::StMouseCursor(IDialogServices& services, const QCursor& cursor, QWidget* control)
    : mServices(services), mOldCursor(services.Cursor(control)), mControl(control)
{
    mServices.SetCursor(mControl, cursor);
}

StMouseCursor::~StMouseCursor()
{
    mServices.SetCursor(mControl, mOldCursor);
}
