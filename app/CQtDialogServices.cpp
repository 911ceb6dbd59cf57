/*
 * Carries out the dialog services on Qt: file choosers, message boxes, the colour, page-setup and
 * print dialogs, the beep, cursors, opening addresses on the desktop, progress dialogs and modal
 * runs of a window. Both file choosers set the accept and file modes and then share one helper
 * that applies the request and reads back the chosen path and type. For cursors, a null control
 * stands for the whole application, which is handled through Qt's override-cursor stack. RunModal
 * starts its own event loop, which ends once the window is hidden or destroyed.
 */
#include "app/CQtDialogServices.h"

#include "dialogs/MControlCursor.h"
#include "dialogs/IProgressReporter.h"
#include "dialogs/MFileTypes.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QProgressDialog>
#include <QPushButton>

namespace {

// Turns each registered file-type name into a dialog name filter, keeping the given order.
QStringList NameFilters(const QStringList& fileTypes)
{
    QStringList filters;
    for (const QString& type : fileTypes)
        filters += MFileTypes::NameFilter(type);
    return filters;
}

// Applies a request to a dialog that is already set up for opening or saving, runs it modally, and
// returns the absolute path of the first selected file together with the display name of the
// chosen filter.
std::optional<IDialogServices::FileChoice> RunFileDialog(QFileDialog& dialog,
                                                         const IDialogServices::FileRequest& request)
{
    dialog.setWindowTitle(request.title);
    // The filter list shows the registered display names only; the patterns
    // behind them match either letter case.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    // A folder that is not given, or that is not an existing directory, leaves the dialog's own
    // starting directory in place.
    if (!request.initialFolder.isEmpty() && QFileInfo(request.initialFolder).isDir())
        dialog.setDirectory(request.initialFolder);
    const QStringList filters = NameFilters(request.fileTypes);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // A selected type is applied only when there is a filter list for it to be selected from.
        if (!request.selectedFileType.isEmpty())
            dialog.selectNameFilter(MFileTypes::NameFilter(request.selectedFileType));
    }
    if (!request.prompt.isEmpty())
        dialog.setLabelText(QFileDialog::FileName, request.prompt);
    // After the filters, which would otherwise rewrite its extension.
    if (!request.suggestedName.isEmpty())
        dialog.selectFile(request.suggestedName);
    // A cancelled dialog, or an accepted one with no file, returns nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    IDialogServices::FileChoice choice;
    choice.path = QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
    // The type is read back from the filter the user left selected, so it can differ from the
    // requested selectedFileType.
    choice.fileType = MFileTypes::DisplayNameOfFilter(dialog.selectedNameFilter());
    return choice;
}

// Icon::Plain, and any value outside the four cases, give a box with no icon.
QMessageBox::Icon BoxIcon(IDialogServices::Icon icon)
{
    switch (icon) {
    case IDialogServices::Icon::Note:
        return QMessageBox::Information;
    case IDialogServices::Icon::Caution:
        return QMessageBox::Warning;
    case IDialogServices::Icon::Stop:
        return QMessageBox::Critical;
    case IDialogServices::Icon::Plain:
        break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

std::optional<IDialogServices::FileChoice> CQtDialogServices::ChooseFileToOpen(QWidget* parent,
                                                                                const FileRequest& request)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // ExistingFile means only a file that already exists can be accepted.
    dialog.setFileMode(QFileDialog::ExistingFile);
    return RunFileDialog(dialog, request);
}

std::optional<IDialogServices::FileChoice> CQtDialogServices::ChooseFileToSave(QWidget* parent,
                                                                                const FileRequest& request)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without its extension gets the one of the chosen type.
    const QString type = request.selectedFileType.isEmpty() && !request.fileTypes.isEmpty()
                             ? request.fileTypes.constFirst()
                             : request.selectedFileType;
    const QStringList extensions = MFileTypes::Extensions(type);
    if (!extensions.isEmpty())
        dialog.setDefaultSuffix(extensions.constFirst().mid(1));
    return RunFileDialog(dialog, request);
}

IDialogServices::Answer CQtDialogServices::ShowMessage(QWidget* parent, const Message& message)
{
    QMessageBox box(parent);
    box.setIcon(BoxIcon(message.icon));
    // An empty title falls back to the application's display name.
    box.setWindowTitle(message.title.isEmpty() ? QApplication::applicationDisplayName() : message.title);
    box.setText(message.text);
    box.setInformativeText(message.explanation);
    QPushButton* action = box.addButton(message.actionCaption, QMessageBox::AcceptRole);
    QPushButton* alternate = nullptr;
    if (!message.alternateCaption.isEmpty())
        alternate = box.addButton(message.alternateCaption, QMessageBox::DestructiveRole);
    QPushButton* cancel = nullptr;
    if (message.cancelButton)
        cancel = box.addButton(QMessageBox::Cancel);
    // The action button is the default for Enter; Escape is tied to a button only when a Cancel
    // button exists.
    box.setDefaultButton(action);
    if (cancel)
        box.setEscapeButton(cancel);
    box.exec();
    // Clicking the action button gives Action, and the alternate button gives Alternate. Any other
    // ending gives Cancel if the box has a Cancel button and Action if it has none.
    if (box.clickedButton() == action)
        return Answer::Action;
    if (alternate && box.clickedButton() == alternate)
        return Answer::Alternate;
    return cancel ? Answer::Cancel : Answer::Action;
}

std::optional<QColor> CQtDialogServices::ChooseColor(QWidget* parent, const QString& prompt, const QColor& start)
{
    // QColorDialog returns an invalid colour when the user cancels, which becomes nullopt here.
    const QColor color = QColorDialog::getColor(start, parent, prompt);
    if (!color.isValid())
        return std::nullopt;
    return color;
}

bool CQtDialogServices::RunPageSetupDialog(QWidget* parent, QPrinter& printer)
{
    QPageSetupDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool CQtDialogServices::RunPrintDialog(QWidget* parent, QPrinter& printer)
{
    QPrintDialog dialog(&printer, parent);
    // Allows the user to choose a page range; CQtPrinterGraphics reads that range back as
    // FirstPage and LastPage.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    return dialog.exec() == QDialog::Accepted;
}

void CQtDialogServices::Beep()
{
    QApplication::beep();
}

// With a control, asks for that control's own cursor; without one, reports the top of the
// application's override-cursor stack, or nothing when the stack is empty.
std::optional<QCursor> CQtDialogServices::Cursor(QWidget* control) const
{
    if (control)
        return MControlCursor::Cursor(*control);
    if (const QCursor* cursor = QGuiApplication::overrideCursor())
        return *cursor;
    return std::nullopt;
}

void CQtDialogServices::SetCursor(QWidget* control, const std::optional<QCursor>& cursor)
{
    if (control) {
        MControlCursor::SetCursor(*control, cursor);
        return;
    }
    // Clearing the application cursor pops every override, including any pushed elsewhere, not
    // just the most recent one.
    if (!cursor) {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        return;
    }
    // Replaces the top override when one exists, so that repeated calls do not grow the stack;
    // otherwise pushes the first one.
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(*cursor);
    else
        QGuiApplication::setOverrideCursor(*cursor);
}

bool CQtDialogServices::OpenUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

namespace {

// Qt's progress dialog, shown after a second; its Cancel ends the wait.
class QtProgressReporter : public IProgressReporter
{
public:
    // The progress dialog has no label at first, a Cancel button and a range from 0 to `maximum`.
    // It is modal only to `parent`'s window.
    QtProgressReporter(QWidget* parent, const QString& title, int maximum)
        : mDialog(QString(), QStringLiteral("Cancel"), 0, maximum, parent)
    {
        mDialog.setWindowTitle(title);
        mDialog.setWindowModality(Qt::WindowModal);
        // The dialog shows itself only once the work has run for about a second, so short tasks
        // never flash a dialog.
        mDialog.setMinimumDuration(1000);
        // Neither reaching the maximum closes or resets the dialog, so WasCanceled and the last
        // value stay readable until the reporter is destroyed.
        mDialog.setAutoClose(false);
        mDialog.setAutoReset(false);
        mDialog.setValue(0);
    }

    void SetValue(int value, const QString& label) override
    {
        mDialog.setLabelText(label);
        // A window-modal progress dialog handles the events of its own
        // window here, so that Cancel is heard.
        mDialog.setValue(value);
    }

    bool WasCanceled() const override { return mDialog.wasCanceled(); }

private:
    QProgressDialog mDialog;
};

}  // namespace

std::unique_ptr<IProgressReporter> CQtDialogServices::BeginProgress(QWidget* parent, const QString& title,
                                                                    int maximum)
{
    return std::make_unique<QtProgressReporter>(parent, title, maximum);
}

// Shows `window` as application-modal and blocks in a nested event loop until the window is hidden
// or destroyed. The guard tells whether the window still exists after the loop, before the filter
// is removed.
void CQtDialogServices::RunModal(QWidget& window)
{
    QPointer<QWidget> guard(&window);
    window.setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    // The run ends when the window is hidden, closed or destroyed.
    struct HideWatcher : QObject {
        QEventLoop* loop;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Hide)
                loop->quit();
            // Returns false so that the event is also handled as usual.
            return false;
        }
    } watcher;
    watcher.loop = &loop;
    window.installEventFilter(&watcher);
    QObject::connect(&window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window.show();
    window.raise();
    window.activateWindow();
    // If the window did not become visible, no Hide would ever come, so the loop is not started.
    if (window.isVisible())
        loop.exec(QEventLoop::DialogExec);
    if (guard)
        guard->removeEventFilter(&watcher);
}
