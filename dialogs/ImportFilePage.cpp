/*
 * Builds page 1 of the import wizard as a three-row grid of captions and fields, with a Browse
 * button beside the file name; the wizard reads and fills the public widget pointers, and the page
 * connects no signals of its own.
 */
#include "dialogs/ImportFilePage.h"

#include "core/MImportRules.h"
#include "dialogs/AKeyPushButton.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

ImportFilePage::ImportFilePage(QWidget* parent) : QWidget(parent)
{
    auto* fileNameCaption = new QLabel(QStringLiteral("File name:"), this);
    fileNameCaption->setObjectName(QStringLiteral("FileNameCaption"));
    FileNameEdit = new QLineEdit(this);
    FileNameEdit->setObjectName(QStringLiteral("FileNameEdit"));
    FileNameEdit->setAccessibleName(QStringLiteral("File name:"));
    // Each caption is made the buddy of its field, tying the label to the control it names; these
    // captions carry no "&", so they give no shortcut.
    fileNameCaption->setBuddy(FileNameEdit);
    FileBrowseButton = new AKeyPushButton(QStringLiteral("Bro&wse..."), this);
    FileBrowseButton->setObjectName(QStringLiteral("FileBrowseButton"));

    auto* dirCaption = new QLabel(QStringLiteral("Directory:"), this);
    dirCaption->setObjectName(QStringLiteral("DirCaption"));
    DirPathEdit = new QLineEdit(this);
    DirPathEdit->setObjectName(QStringLiteral("DirPathEdit"));
    DirPathEdit->setAccessibleName(QStringLiteral("Directory:"));
    dirCaption->setBuddy(DirPathEdit);

    auto* formatCaption = new QLabel(QStringLiteral("File Format:"), this);
    formatCaption->setObjectName(QStringLiteral("FormatCaption"));
    FormatPopup = new QComboBox(this);
    FormatPopup->setObjectName(QStringLiteral("FormatPopup"));
    FormatPopup->setAccessibleName(QStringLiteral("File Format:"));
    FormatPopup->addItems(MImportRules::FormatPopupItems());
    formatCaption->setBuddy(FormatPopup);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(20, 24, 20, 12);
    layout->setHorizontalSpacing(10);
    layout->setVerticalSpacing(14);
    layout->addWidget(fileNameCaption, 0, 0);
    layout->addWidget(FileNameEdit, 0, 1);
    layout->addWidget(FileBrowseButton, 0, 2);
    layout->addWidget(dirCaption, 1, 0);
    // The folder field spans columns 1 and 2, so its right edge lines up with the Browse button
    // above it.
    layout->addWidget(DirPathEdit, 1, 1, 1, 2);
    layout->addWidget(formatCaption, 2, 0);
    layout->addWidget(FormatPopup, 2, 1, Qt::AlignLeft);
    // Column 1 takes all extra width and the empty row 3 all extra height, so the fields widen and
    // the rows stay at the top; AlignLeft above keeps the format popup at its own width.
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(3, 1);
}
