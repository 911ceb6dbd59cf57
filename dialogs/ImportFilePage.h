#pragma once

#include <QWidget>

class AKeyPushButton;
class QComboBox;
class QLineEdit;

// Page 1 of the import wizard: which file, in which folder, of which format.
class ImportFilePage : public QWidget
{
    Q_OBJECT

public:
    explicit ImportFilePage(QWidget* parent = nullptr);

    QLineEdit* FileNameEdit;
    AKeyPushButton* FileBrowseButton;
    QLineEdit* DirPathEdit;
    QComboBox* FormatPopup;
};
