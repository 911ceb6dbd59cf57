#pragma once

#include <QString>

class QComboBox;

namespace MPopupMenuExt {

// Selects the first row whose text equals the text exactly (letter case
// included) and returns its index; with no such row the popup shows no
// selection and the answer is -1.
int SelectWithString(QComboBox& popup, const QString& text);

}  // namespace MPopupMenuExt
