#pragma once

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

// Renders parts of a map on threads of their own while the window waits for
// the user, so that scrolling lands on pixels already drawn. A job draws on
// a worker and hands its pixels over on this object's thread, where they
// count only if its owner is still the one the jobs were submitted for.
class CTilePrefetcher : public QObject
{
    Q_OBJECT

public:
    // Two threads: the window's own thread waits idle meanwhile, and a map
    // scrolled page by page asks for more than one core draws.
    static constexpr int kThreadCount = 2;
    // How much the threads drawing ahead give way to others (Linux nice).
    static constexpr int kAheadNiceness = 10;
    // Parts worth splitting a drawing the user waits for into: one for each
    // core, at most one for the calling thread and each helper.
    static int PartsTogether();

    struct Job
    {
        // What the job draws: a key being drawn, or drawn and not yet
        // handed over, is not drawn again.
        quint64 key = 0;
        // Runs on a worker; reads only what it holds.
        std::function<void()> render;
        // Runs on this object's thread after render, while still wanted.
        std::function<void()> deliver;
    };

    CTilePrefetcher();
    // Waits for the jobs being drawn.
    ~CTilePrefetcher() override;

    // The jobs to draw next, in order, for the owner (the picture they serve);
    // they replace the ones still waiting. Another owner than before drops
    // what was drawn for the one before.
    void Submit(const void* owner, std::vector<Job> jobs);
    // A job the user waits for, for the same kind of owner: drawn on a
    // helper thread (at the normal priority, not behind jobs being drawn
    // ahead), replacing an urgent one still waiting.
    void SubmitUrgent(const void* owner, Job job);
    // Drops the waiting jobs and forgets the owner: its picture is about to
    // change or go. Jobs being drawn finish, and their pixels are dropped.
    void Stop();
    // Stops, and returns once no job is being drawn: the shapes they read
    // may then change.
    void StopAndWait();
    // Jobs waiting, being drawn, or drawn and not yet handed over.
    int Outstanding() const;
    // Runs every part, on helper threads of their own (kThreadCount, at the
    // normal priority) and on the calling thread, and returns once all have
    // run: what the user waits for is drawn on every core. A part no helper
    // has taken yet when the caller is free is run by the caller.
    void RunTogether(std::vector<std::function<void()>> parts);

signals:
    // A job's pixels were handed over.
    void JobDone();

private:
    // Parts of one RunTogether, taken one by one by whoever is free.
    struct Together
    {
        std::vector<std::function<void()>> parts;
        std::atomic<size_t> next{0};
        std::mutex mutex;
        std::condition_variable allRun;
        size_t run = 0;
        // Runs the next part not taken yet; false once none is left.
        bool RunOne();
    };

    void Run();
    void Help();
    // Drops every job not being drawn and what was drawn for the owner
    // before, for `owner` from now on; with mMutex held.
    void ForgetLocked(const void* owner);
    // Draws a job taken from a queue and has it handed over.
    void Finish(quint64 generation, Job job);
    void Deliver(quint64 generation, const Job& job);

    mutable std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mIdle;
    std::deque<Job> mQueue;
    std::deque<std::shared_ptr<Together>> mTogether;
    std::deque<Job> mUrgent;
    quint64 mGeneration = 0;
    // Keys being drawn or waiting to be handed over.
    std::multiset<quint64> mInFlight;
    int mRendering = 0;
    bool mQuit = false;
    const void* mOwner = nullptr;
    std::vector<std::thread> mThreads;
    std::vector<std::thread> mHelpers;
};
