#pragma once

#include <QWidget>

class AKeyCheckBox;
class QComboBox;
class QLineEdit;

// Page 1 of the linear view wizard: title, marker names, legend heading,
// genome length, the range shown and the scale.
class LinearOptionsPage : public QWidget
{
    Q_OBJECT

public:
    explicit LinearOptionsPage(QWidget* parent = nullptr);

    QLineEdit* TitleEdit;
    AKeyCheckBox* TitleCheckBox;
    AKeyCheckBox* MarkerNameCheckBox;
    AKeyCheckBox* LegendTitleCheckBox;
    QLineEdit* LegendTitleEdit;
    QLineEdit* LengthEdit;
    QLineEdit* StartEdit;
    QLineEdit* EndEdit;
    QComboBox* ScalePopup;
};
