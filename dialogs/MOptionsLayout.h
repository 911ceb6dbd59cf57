#pragma once

#include <QString>

class QGridLayout;
class QLineEdit;

// Rows of the view wizards' options pages.
namespace MOptionsLayout {

// A captioned text field in a grid row, with a unit after it when given; the
// caption names the field for screen readers.
QLineEdit* CaptionedField(QGridLayout& grid, int row, const QString& caption, const QString& name,
                          const QString& unit = QString());

}  // namespace MOptionsLayout
