#pragma once

#include <QString>

class QLineEdit;

// Helpers for the edit fields of the windows and wizards.
namespace MEditFieldExt {

// Selects the whole text; with focus the field also takes the keyboard focus.
void SelectAll(QLineEdit& field, bool focus);

// The leading number of a text, truncated toward zero: "12.9kb" gives 12,
// "-3.5" gives -3, "" and "kb" give 0. Leading spaces are skipped; numbers
// beyond the 32-bit range give its nearest end.
int IntegerValue(const QString& text);
int IntegerValue(const QLineEdit& field);
// Writes the whole number without grouping ("1500", never "1,500").
void SetIntegerValue(QLineEdit& field, int value);

}  // namespace MEditFieldExt
