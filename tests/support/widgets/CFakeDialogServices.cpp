/*
 * Answers every dialog request from a queue filled by the Expect methods. Each request calls Take
 * with its kind, which removes the front expectation only when the kinds match. Otherwise Take
 * records a failure and returns nothing, and the request then answers as cancelled. File, message
 * and colour requests run the check stored with their expectation before answering. Printer
 * dialogs and modal windows hand the printer or window to the stored callback. Cursors, beeps,
 * opened URLs, message texts and progress values are only recorded. Expectations still queued at
 * destruction each add a failure.
 */
#include "tests/support/widgets/CFakeDialogServices.h"

#include "dialogs/IProgressReporter.h"
#include "dialogs/MControlCursor.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The names follow the order of Kind, so the enum and this array must change together.
const char* KindName(int kind)
{
    static const char* const names[] = {"open dialog", "save dialog", "message box", "colour picker",
                                        "page setup dialog", "print dialog", "modal window"};
    return names[kind];
}

}  // namespace

CFakeDialogServices::~CFakeDialogServices()
{
    // Each leftover expectation is reported on its own.
    for (const Expectation& left : mQueue)
        ADD_FAILURE() << "expected a " << KindName(int(left.kind)) << " that never came";
}

void CFakeDialogServices::ExpectFile(Kind kind, const std::optional<QString>& path, FileCheck check,
                                     const QString& fileType)
{
    Expectation e;
    e.kind = kind;
    e.path = path;
    e.fileCheck = std::move(check);
    e.fileType = fileType;
    mQueue.push_back(std::move(e));
}

void CFakeDialogServices::ExpectOpenFile(const std::optional<QString>& path, FileCheck check, const QString& fileType)
{
    ExpectFile(Kind::OpenFile, path, std::move(check), fileType);
}

void CFakeDialogServices::ExpectSaveFile(const std::optional<QString>& path, FileCheck check, const QString& fileType)
{
    ExpectFile(Kind::SaveFile, path, std::move(check), fileType);
}

void CFakeDialogServices::ExpectMessage(Answer answer, MessageCheck check)
{
    Expectation e;
    e.kind = Kind::Message;
    e.answer = answer;
    e.messageCheck = std::move(check);
    mQueue.push_back(std::move(e));
}

void CFakeDialogServices::ExpectColor(const std::optional<QColor>& color,
                                      std::function<void(const QString&, const QColor&)> check)
{
    Expectation e;
    e.kind = Kind::Color;
    e.color = color;
    e.colorCheck = std::move(check);
    mQueue.push_back(std::move(e));
}

void CFakeDialogServices::ExpectPageSetup(PrinterAnswer answer)
{
    Expectation e;
    e.kind = Kind::PageSetup;
    e.printerAnswer = std::move(answer);
    mQueue.push_back(std::move(e));
}

void CFakeDialogServices::ExpectPrintDialog(PrinterAnswer answer)
{
    Expectation e;
    e.kind = Kind::Print;
    e.printerAnswer = std::move(answer);
    mQueue.push_back(std::move(e));
}

void CFakeDialogServices::ExpectModal(ModalScript script)
{
    Expectation e;
    e.kind = Kind::Modal;
    e.script = std::move(script);
    mQueue.push_back(std::move(e));
}

// "what" appears only in failure messages. On a kind mismatch the front expectation stays queued,
// so it can still match a later request or be reported by the destructor.
std::optional<CFakeDialogServices::Expectation> CFakeDialogServices::Take(Kind kind, const QString& what)
{
    if (mQueue.empty()) {
        ADD_FAILURE() << "unexpected " << KindName(int(kind)) << ": " << what.toStdString();
        return std::nullopt;
    }
    if (mQueue.front().kind != kind) {
        ADD_FAILURE() << "unexpected " << KindName(int(kind)) << " (" << what.toStdString() << "); expected a "
                      << KindName(int(mQueue.front().kind));
        return std::nullopt;
    }
    Expectation next = std::move(mQueue.front());
    mQueue.pop_front();
    return next;
}

// The check runs even when the expectation answers "cancelled" with no path.
std::optional<IDialogServices::FileChoice> CFakeDialogServices::AnswerFile(Kind kind, const FileRequest& request)
{
    std::optional<Expectation> e = Take(kind, request.title);
    if (!e)
        return std::nullopt;
    if (e->fileCheck)
        e->fileCheck(request);
    if (!e->path)
        return std::nullopt;
    FileChoice choice;
    choice.path = *e->path;
    // The expectation's own type wins. Without one, the request's selected type is used, or the
    // first listed type when none is selected. For example, selected "" with types {"Text", "CSV"}
    // gives "Text".
    choice.fileType = e->fileType.isEmpty()
                          ? (request.selectedFileType.isEmpty() && !request.fileTypes.isEmpty()
                                 ? request.fileTypes.constFirst()
                                 : request.selectedFileType)
                          : e->fileType;
    return choice;
}

std::optional<IDialogServices::FileChoice> CFakeDialogServices::ChooseFileToOpen(QWidget*, const FileRequest& request)
{
    return AnswerFile(Kind::OpenFile, request);
}

std::optional<IDialogServices::FileChoice> CFakeDialogServices::ChooseFileToSave(QWidget*, const FileRequest& request)
{
    return AnswerFile(Kind::SaveFile, request);
}

IDialogServices::Answer CFakeDialogServices::ShowMessage(QWidget*, const Message& message)
{
    // Recorded before Take, so unexpected messages also appear in Messages().
    mMessages.append(message);
    std::optional<Expectation> e = Take(Kind::Message, message.text + QStringLiteral(" / ") + message.explanation);
    if (!e)
        return message.cancelButton ? Answer::Cancel : Answer::Action;
    if (e->messageCheck)
        e->messageCheck(message);
    return e->answer;
}

std::optional<QColor> CFakeDialogServices::ChooseColor(QWidget*, const QString& prompt, const QColor& start)
{
    std::optional<Expectation> e = Take(Kind::Color, prompt);
    if (!e)
        return std::nullopt;
    if (e->colorCheck)
        e->colorCheck(prompt, start);
    return e->color;
}

bool CFakeDialogServices::RunPageSetupDialog(QWidget*, QPrinter& printer)
{
    std::optional<Expectation> e = Take(Kind::PageSetup, QString());
    // True only when the dialog was expected, has an answer callback, and that callback returns
    // true. A missing callback counts as cancelled.
    return e && e->printerAnswer && e->printerAnswer(printer);
}

bool CFakeDialogServices::RunPrintDialog(QWidget*, QPrinter& printer)
{
    std::optional<Expectation> e = Take(Kind::Print, QString());
    return e && e->printerAnswer && e->printerAnswer(printer);
}

void CFakeDialogServices::Beep()
{
    ++mBeeps;
}

std::optional<Qt::CursorShape> CFakeDialogServices::ApplicationCursor() const
{
    if (!mApplicationCursor)
        return std::nullopt;
    return mApplicationCursor->shape();
}

std::optional<QCursor> CFakeDialogServices::Cursor(QWidget* control) const
{
    // Control cursors are kept by MControlCursor, while a null control means the application
    // cursor held here.
    if (control)
        return MControlCursor::Cursor(*control);
    return mApplicationCursor;
}

void CFakeDialogServices::SetCursor(QWidget* control, const std::optional<QCursor>& cursor)
{
    if (control) {
        MControlCursor::SetCursor(*control, cursor);
        return;
    }
    mApplicationCursor = cursor;
    // Only application cursor changes enter the history. An empty entry records that the cursor
    // was unset.
    mCursorHistory.append(cursor ? std::optional<Qt::CursorShape>(cursor->shape()) : std::nullopt);
}

bool CFakeDialogServices::OpenUrl(const QUrl& url)
{
    mOpenedUrls.append(url);
    return true;
}

// A friend of the services: it appends to their step list and reads their cancel threshold. Once a
// value reaches the threshold the flag stays set. For example, with CancelProgressAt(50), values
// 10 and 40 leave it clear and 50 sets it. The default of -1 never cancels.
class FakeProgressReporter : public IProgressReporter
{
public:
    explicit FakeProgressReporter(CFakeDialogServices& services) : mServices(services) {}

    void SetValue(int value, const QString& label) override
    {
        mServices.mProgressSteps.append({value, label});
        if (mServices.mCancelProgressAt >= 0 && value >= mServices.mCancelProgressAt)
            mCanceled = true;
    }
    bool WasCanceled() const override { return mCanceled; }

private:
    CFakeDialogServices& mServices;
    bool mCanceled = false;
};

std::unique_ptr<IProgressReporter> CFakeDialogServices::BeginProgress(QWidget*, const QString&, int)
{
    // Each progress window gets its own cancel flag, but all of them append to the same step list.
    return std::make_unique<FakeProgressReporter>(*this);
}

void CFakeDialogServices::RunModal(QWidget& window)
{
    std::optional<Expectation> e = Take(Kind::Modal, window.windowTitle());
    // The window is shown even when unexpected, but the script runs only for an expected one.
    window.show();
    if (e && e->script)
        e->script(window);
    // An unexpected window already failed in Take, so only an expected one left open adds a
    // failure. Hiding it keeps later tests from seeing it.
    if (window.isVisible()) {
        if (e)
            ADD_FAILURE() << "the modal window \"" << window.windowTitle().toStdString()
                          << "\" was left open by the test's script";
        window.hide();
    }
}
