#pragma once

#include "dialogs/IDialogServices.h"

// The program's dialog services: Qt's file, message, colour, page setup and
// print dialogs, the desktop's beep and cursor, and the desktop's programs
// for addresses.
class CQtDialogServices : public IDialogServices
{
public:
    std::optional<FileChoice> ChooseFileToOpen(QWidget* parent, const FileRequest& request) override;
    std::optional<FileChoice> ChooseFileToSave(QWidget* parent, const FileRequest& request) override;
    Answer ShowMessage(QWidget* parent, const Message& message) override;
    std::optional<QColor> ChooseColor(QWidget* parent, const QString& prompt, const QColor& start) override;
    bool RunPageSetupDialog(QWidget* parent, QPrinter& printer) override;
    bool RunPrintDialog(QWidget* parent, QPrinter& printer) override;
    void Beep() override;
    std::optional<QCursor> Cursor(QWidget* control) const override;
    void SetCursor(QWidget* control, const std::optional<QCursor>& cursor) override;
    bool OpenUrl(const QUrl& url) override;
    std::unique_ptr<IProgressReporter> BeginProgress(QWidget* parent, const QString& title, int maximum) override;
    void RunModal(QWidget& window) override;
};
