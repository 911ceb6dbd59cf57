#pragma once

#include <QColor>
#include <QCursor>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

class IProgressReporter;
class QPrinter;
class QWidget;

// Everything through which a window or wizard asks the user something or
// signals to them outside its own controls: file dialogs, message boxes, the
// colour picker, page setup and print dialogs, the beep, the busy cursor,
// progress of long operations, opening an address, and running a window
// modally.
//
// Each window and wizard is handed one in its constructor. The program's own
// answers with Qt's dialogs; tests hand in one that answers from a queue, so
// every window runs headless.
class IDialogServices
{
public:
    virtual ~IDialogServices() = default;

    // An open or save dialog. File types are the display names of registered
    // types; the first is offered first unless another is named.
    struct FileRequest {
        QString title;
        QString prompt;
        QString initialFolder;  // absolute path, or empty
        QString suggestedName;  // save dialogs only
        QStringList fileTypes;
        QString selectedFileType;
    };
    // What the user chose: the absolute path and the display name of the
    // file type picked in the dialog.
    struct FileChoice {
        QString path;
        QString fileType;
    };
    // Nothing when the user cancelled.
    virtual std::optional<FileChoice> ChooseFileToOpen(QWidget* parent, const FileRequest& request) = 0;
    virtual std::optional<FileChoice> ChooseFileToSave(QWidget* parent, const FileRequest& request) = 0;

    enum class Icon { Plain, Note, Caution, Stop };
    enum class Answer { Action, Alternate, Cancel };
    // A message box of up to three buttons: the action button, an optional
    // alternate action and an optional cancel button.
    struct Message {
        Icon icon = Icon::Plain;
        QString title;
        QString text;
        QString explanation;
        QString actionCaption = QStringLiteral("OK");
        QString alternateCaption;  // empty: no such button
        bool cancelButton = false;
    };
    virtual Answer ShowMessage(QWidget* parent, const Message& message) = 0;

    // Nothing when the user cancelled.
    virtual std::optional<QColor> ChooseColor(QWidget* parent, const QString& prompt, const QColor& start) = 0;

    // Page setup and print dialogs on a printer the caller owns; true when
    // the user confirmed (the printer then holds the choice).
    virtual bool RunPageSetupDialog(QWidget* parent, QPrinter& printer) = 0;
    virtual bool RunPrintDialog(QWidget* parent, QPrinter& printer) = 0;

    virtual void Beep() = 0;

    // The cursor shown over a control, or over the whole application when
    // control is null; nothing means the normal cursor.
    virtual std::optional<QCursor> Cursor(QWidget* control) const = 0;
    virtual void SetCursor(QWidget* control, const std::optional<QCursor>& cursor) = 0;

    // Opens a web or mail address, or a local file, in the desktop's program.
    virtual bool OpenUrl(const QUrl& url) = 0;

    // A progress window over the parent for an operation of `maximum` steps,
    // with a Cancel button.
    virtual std::unique_ptr<IProgressReporter> BeginProgress(QWidget* parent, const QString& title, int maximum) = 0;

    // Shows a top-level window modally and returns once it is hidden or
    // closed. The window stays alive; its owner reads its result.
    virtual void RunModal(QWidget& window) = 0;
};
