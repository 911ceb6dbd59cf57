/*
 * Implements StProgressStep on one process-wide ProgressLine. The constructor asks the line to
 * begin a step and keeps whether it got it, and SetCount and the destructor pass on only when it
 * did, so an inner step can neither change the count nor end the outer step. ProgressLine starts
 * its drawing thread on the first Begin and keeps it for later steps. The thread wakes every
 * kRefresh and, once a step has run for kQuietTime, rewrites the stderr line with its time and
 * count. One mutex guards all state shared by the thread and the step calls.
 */
#include "cli/StProgressStep.h"

#include <QByteArray>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Steps that end sooner than this print nothing at all.
constexpr auto kQuietTime = std::chrono::seconds(1);
constexpr auto kRefresh = std::chrono::milliseconds(200);

// Draws the line of the running step from a thread of its own, since the
// step itself is busy in model code that knows nothing of progress.
class ProgressLine
{
public:
    static ProgressLine& Instance()
    {
        static ProgressLine line;
        return line;
    }

    // Sets mQuit under the lock and then wakes the thread, so its loop ends and the join at static
    // destruction returns.
    ~ProgressLine()
    {
        {
            const std::lock_guard lock(mMutex);
            mQuit = true;
        }
        mWake.notify_all();
        if (mThread.joinable())
            mThread.join();
    }

    // Returns false when stderr is no terminal or a step is already active; the caller keeps this
    // in mOwnsLine.
    bool Begin(const QString& what)
    {
        if (!mEnabled)
            return false;
        std::unique_lock lock(mMutex);
        if (mActive)
            return false;
        mWhat = what.toUtf8();
        mStarted = Clock::now();
        mActive = true;
        mShown = false;
        mTotal = -1;
        mShownWidth = 0;
        if (!mThread.joinable())
            mThread = std::thread([this] { Run(); });
        // Unlocks before notifying, so the woken thread can take the mutex at once.
        lock.unlock();
        mWake.notify_all();
        return true;
    }

    void SetCount(qint64 done, qint64 total)
    {
        const std::lock_guard lock(mMutex);
        mDone = done;
        mTotal = total;
    }

    // A "done in" line and a newline are written only if the thread ever drew the step; clearing
    // mActive makes the thread idle until the next Begin.
    void End()
    {
        const std::lock_guard lock(mMutex);
        if (mShown) {
            Show(QByteArray("done in ") + QByteArray::number(Seconds(), 'f', 1) + " s");
            std::fputc('\n', stderr);
        }
        std::fflush(stderr);
        mActive = false;
        mShown = false;
    }

private:
    ProgressLine() : mEnabled(isatty(STDERR_FILENO) == 1) {}

    double Seconds() const { return std::chrono::duration<double>(Clock::now() - mStarted).count(); }

    // Rewrites the line; blanks what a longer line before left behind.
    void Show(const QByteArray& state)
    {
        const QByteArray line = mWhat + "... " + state;
        // Pads with spaces over what a longer earlier line left behind: after 30 shown characters,
        // a 27-character line gets 3 blanks.
        const int blanks = std::max(0, mShownWidth - int(line.size()));
        std::fprintf(stderr, "\r%s%*s", line.constData(), blanks, "");
        mShownWidth = int(line.size());
    }

    void Run()
    {
        std::unique_lock lock(mMutex);
        while (!mQuit) {
            // Wakes on a notify or after kRefresh. Any wake, spurious or not, only redraws, so no
            // check of the reason is needed.
            mWake.wait_for(lock, kRefresh);
            if (mQuit || !mActive || Clock::now() - mStarted < kQuietTime)
                continue;
            mShown = true;
            QByteArray state = QByteArray::number(Seconds(), 'f', 1) + " s";
            // A count appears only after SetCount gave a non-negative total, for example "3 of 10,
            // 2.4 s".
            if (mTotal >= 0)
                state = QByteArray::number(mDone) + " of " + QByteArray::number(mTotal) + ", " + state;
            Show(state);
            std::fflush(stderr);
        }
    }

    const bool mEnabled;
    std::mutex mMutex;
    std::condition_variable mWake;
    std::thread mThread;
    QByteArray mWhat;
    Clock::time_point mStarted;
    bool mActive = false;
    bool mShown = false;
    bool mQuit = false;
    qint64 mDone = 0;
    qint64 mTotal = -1;  // no count while negative
    int mShownWidth = 0;
};

}  // namespace

StProgressStep::StProgressStep(const QString& what) : mOwnsLine(ProgressLine::Instance().Begin(what))
{
}

void StProgressStep::SetCount(qint64 done, qint64 total)
{
    if (mOwnsLine)
        ProgressLine::Instance().SetCount(done, total);
}

StProgressStep::~StProgressStep()
{
    if (mOwnsLine)
        ProgressLine::Instance().End();
}
