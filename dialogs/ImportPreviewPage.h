#pragma once

#include <QWidget>

class AKeyCheckBox;
class AKeyRadioButton;
class QTreeView;

// Page 2 of the import wizard: the separator and the heading option, with a
// preview of the table as they read it.
class ImportPreviewPage : public QWidget
{
    Q_OBJECT

public:
    explicit ImportPreviewPage(QWidget* parent = nullptr);

    AKeyRadioButton* TabDelimiterRadioButton;
    AKeyRadioButton* CommaDelimiterRadioButton;
    AKeyCheckBox* FirstRowTitleCheckBox;
    QTreeView* PreviewDataListBox;
};
