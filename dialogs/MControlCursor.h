#pragma once

#include <QCursor>

#include <optional>

class QWidget;

// A control's own cursor, as the dialog services read and set it.
namespace MControlCursor {

// Nothing when the control shows its parent's cursor.
std::optional<QCursor> Cursor(const QWidget& control);
void SetCursor(QWidget& control, const std::optional<QCursor>& cursor);

}  // namespace MControlCursor
