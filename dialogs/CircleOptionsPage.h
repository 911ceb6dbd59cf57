#pragma once

#include <QWidget>

class AKeyCheckBox;
class AKeyRadioButton;
class QComboBox;
class QGroupBox;
class QLineEdit;

// Page 1 of the circular view wizard: title, legend heading, genome length
// and the scale.
class CircleOptionsPage : public QWidget
{
    Q_OBJECT

public:
    explicit CircleOptionsPage(QWidget* parent = nullptr);

    QLineEdit* TitleEdit;
    AKeyCheckBox* TitleCheckBox;
    AKeyCheckBox* LegendTitleCheckBox;
    QLineEdit* LegendTitleEdit;
    QLineEdit* LengthEdit;
    AKeyCheckBox* ScaleCheckBox;
    QGroupBox* ScaleGroupBox;
    AKeyRadioButton* ScaleDividesRadioButton;
    QComboBox* ScaleDividesPopup;
    AKeyRadioButton* ScaleLengthRadioButton;
    QLineEdit* ScaleLengthEdit;
};
