#pragma once

#include "dialogs/IDialogServices.h"

#include <QList>

#include <deque>
#include <functional>

// Dialog services for tests: every prompt is answered from a queue of
// expectations, in order. A prompt the test did not expect, or of another
// kind than the next expectation, fails the test and is answered as
// cancelled; expectations left over when the services go fail it too.
// Beeps, cursors and opened addresses are recorded, not expected.
class CFakeDialogServices : public IDialogServices
{
public:
    using FileCheck = std::function<void(const FileRequest&)>;
    using MessageCheck = std::function<void(const Message&)>;
    using ModalScript = std::function<void(QWidget&)>;
    using PrinterAnswer = std::function<bool(QPrinter&)>;

    CFakeDialogServices() = default;
    ~CFakeDialogServices() override;

    // Nothing as the path answers "cancelled".
    void ExpectOpenFile(const std::optional<QString>& path, FileCheck check = {}, const QString& fileType = {});
    void ExpectSaveFile(const std::optional<QString>& path, FileCheck check = {}, const QString& fileType = {});
    void ExpectMessage(Answer answer, MessageCheck check = {});
    void ExpectColor(const std::optional<QColor>& color,
                     std::function<void(const QString& prompt, const QColor& start)> check = {});
    void ExpectPageSetup(PrinterAnswer answer);
    void ExpectPrintDialog(PrinterAnswer answer);
    // The script drives the window while it is shown modally and must end
    // its run (hide or close it).
    void ExpectModal(ModalScript script);

    // Progress windows are recorded, not expected: each value set, and the
    // value at which the user presses Cancel (none by default).
    void CancelProgressAt(int value) { mCancelProgressAt = value; }
    const QList<QPair<int, QString>>& ProgressSteps() const { return mProgressSteps; }

    // How many expectations are still waiting.
    int Pending() const { return int(mQueue.size()); }
    int BeepCount() const { return mBeeps; }
    // Every message box shown, expected or not, in order.
    const QList<Message>& Messages() const { return mMessages; }
    const QList<QUrl>& OpenedUrls() const { return mOpenedUrls; }
    // The application's cursor now, and every change of it in order.
    std::optional<Qt::CursorShape> ApplicationCursor() const;
    const QList<std::optional<Qt::CursorShape>>& CursorHistory() const { return mCursorHistory; }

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

private:
    friend class FakeProgressReporter;
    enum class Kind { OpenFile, SaveFile, Message, Color, PageSetup, Print, Modal };
    struct Expectation {
        Kind kind = Kind::Modal;
        std::optional<QString> path;
        QString fileType;
        FileCheck fileCheck;
        Answer answer = Answer::Cancel;
        MessageCheck messageCheck;
        std::optional<QColor> color;
        std::function<void(const QString&, const QColor&)> colorCheck;
        PrinterAnswer printerAnswer;
        ModalScript script;
    };

    void ExpectFile(Kind kind, const std::optional<QString>& path, FileCheck check, const QString& fileType);
    // The next expectation when it is of this kind; otherwise a failure.
    std::optional<Expectation> Take(Kind kind, const QString& what);
    std::optional<FileChoice> AnswerFile(Kind kind, const FileRequest& request);

    std::deque<Expectation> mQueue;
    int mBeeps = 0;
    QList<Message> mMessages;
    QList<QUrl> mOpenedUrls;
    std::optional<QCursor> mApplicationCursor;
    QList<std::optional<Qt::CursorShape>> mCursorHistory;
    int mCancelProgressAt = -1;
    QList<QPair<int, QString>> mProgressSteps;
};
