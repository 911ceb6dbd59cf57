/*
 * Runs drawing jobs on two sets of threads sharing one mutex and one wake signal. The run threads
 * take jobs drawn ahead from mQueue at a lowered priority. The helper threads first serve parts
 * handed out by RunTogether and then urgent jobs. Each job records the generation it was taken
 * under. Its result is handed over on this object's thread, and only if no ForgetLocked has run
 * since and an owner is still set. mInFlight stops a key from being queued again while it is drawn
 * or waiting to be handed over, and mRendering lets StopAndWait wait for drawings in progress.
 */
#include "app/CTilePrefetcher.h"

#include <QMetaObject>

#include <algorithm>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

CTilePrefetcher::CTilePrefetcher()
{
    for (int i = 0; i < kThreadCount; ++i)
        mThreads.emplace_back([this] { Run(); });
    for (int i = 0; i < kThreadCount; ++i)
        mHelpers.emplace_back([this] { Help(); });
}

// Queues are emptied and quit is set under the lock. Threads check quit only before taking work,
// so a job already being drawn finishes before its thread is joined.
CTilePrefetcher::~CTilePrefetcher()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mQuit = true;
        mQueue.clear();
        mUrgent.clear();
        mTogether.clear();
    }
    mWake.notify_all();
    for (std::thread& thread : mThreads)
        thread.join();
    for (std::thread& thread : mHelpers)
        thread.join();
}

void CTilePrefetcher::Submit(const void* owner, std::vector<Job> jobs)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // A new owner first drops everything kept for the old one, and the generation moves on.
        if (owner != mOwner)
            ForgetLocked(owner);
        mQueue.clear();
        for (Job& job : jobs) {
            // Keys still drawn or waiting to be handed over are skipped, so the same tile is not
            // drawn twice.
            if (!mInFlight.count(job.key))
                mQueue.push_back(std::move(job));
        }
    }
    mWake.notify_all();
}

void CTilePrefetcher::ForgetLocked(const void* owner)
{
    // Results already being drawn carry the old generation, so Deliver throws them away.
    ++mGeneration;
    mOwner = owner;
    mQueue.clear();
    mUrgent.clear();
    mInFlight.clear();
}

void CTilePrefetcher::Stop()
{
    std::lock_guard<std::mutex> lock(mMutex);
    ForgetLocked(nullptr);
}

void CTilePrefetcher::StopAndWait()
{
    std::unique_lock<std::mutex> lock(mMutex);
    ForgetLocked(nullptr);
    // Finish signals mIdle after each drawing, and the wait ends when none remains.
    mIdle.wait(lock, [this] { return mRendering == 0; });
}

int CTilePrefetcher::Outstanding() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return int(mQueue.size() + mUrgent.size() + mInFlight.size());
}

bool CTilePrefetcher::Together::RunOne()
{
    // fetch_add hands each index to exactly one caller, whichever thread gets there first.
    const size_t index = next.fetch_add(1);
    if (index >= parts.size())
        return false;
    parts[index]();
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The count goes up only after the part has run; RunTogether waits on this count and not
        // on the index.
        ++run;
    }
    allRun.notify_all();
    return true;
}

void CTilePrefetcher::RunTogether(std::vector<std::function<void()>> parts)
{
    if (parts.empty())
        return;
    auto together = std::make_shared<Together>();
    together->parts = std::move(parts);
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // One queue entry per helper wanted, at most one fewer than the number of parts because
        // the caller runs parts too. For example, 3 parts give 2 entries and 1 part gives none. A
        // helper that takes an entry after all parts are claimed finds nothing and returns.
        const size_t helpers = std::min<size_t>(mHelpers.size(), together->parts.size() - 1);
        for (size_t i = 0; i < helpers; ++i)
            mTogether.push_back(together);
    }
    mWake.notify_all();
    while (together->RunOne()) {
    }
    std::unique_lock<std::mutex> lock(together->mutex);
    // Parts claimed by helpers may still be running after the caller runs out of indices, so the
    // caller waits until every part has run.
    together->allRun.wait(lock, [&together] { return together->run == together->parts.size(); });
}

int CTilePrefetcher::PartsTogether()
{
    const int cores = int(std::thread::hardware_concurrency());
    // One part per core, between 1 and kThreadCount + 1. For example, 8 cores give 3.
    // hardware_concurrency returns 0 when unknown, which gives 1.
    return std::clamp(cores, 1, kThreadCount + 1);
}

void CTilePrefetcher::SubmitUrgent(const void* owner, Job job)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (owner != mOwner)
            ForgetLocked(owner);
        mUrgent.clear();
        if (!mInFlight.count(job.key))
            mUrgent.push_back(std::move(job));
    }
    mWake.notify_all();
}

void CTilePrefetcher::Help()
{
    for (;;) {
        std::shared_ptr<Together> together;
        Job job;
        quint64 generation = 0;
        {
            std::unique_lock<std::mutex> lock(mMutex);
            mWake.wait(lock, [this] { return mQuit || !mTogether.empty() || !mUrgent.empty(); });
            if (mQuit)
                return;
            // Parts of a RunTogether come before urgent jobs, because the caller is blocked
            // waiting for them.
            if (!mTogether.empty()) {
                together = std::move(mTogether.front());
                mTogether.pop_front();
            } else {
                job = std::move(mUrgent.front());
                mUrgent.pop_front();
                generation = mGeneration;
                mInFlight.insert(job.key);
                ++mRendering;
            }
        }
        if (together) {
            while (together->RunOne()) {
            }
            continue;
        }
        Finish(generation, std::move(job));
    }
}

void CTilePrefetcher::Run()
{
#ifdef Q_OS_LINUX
    // Drawing ahead yields to what the user waits for: a zoom or a scroll is
    // not slowed much by tiles for a place not shown yet. Only this thread.
    setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), kAheadNiceness);
#endif
    for (;;) {
        Job job;
        quint64 generation = 0;
        {
            std::unique_lock<std::mutex> lock(mMutex);
            mWake.wait(lock, [this] { return mQuit || !mQueue.empty(); });
            if (mQuit)
                return;
            job = std::move(mQueue.front());
            mQueue.pop_front();
            generation = mGeneration;
            // A multiset, because a key can be taken twice, once from the queue and once from the
            // urgent list, and each delivery removes only one occurrence.
            mInFlight.insert(job.key);
            ++mRendering;
        }
        Finish(generation, std::move(job));
    }
}

void CTilePrefetcher::Finish(quint64 generation, Job job)
{
    // Drawing runs without the lock. The job is then posted to this object's thread along with the
    // generation it was taken under.
    if (job.render)
        job.render();
    {
        std::lock_guard<std::mutex> lock(mMutex);
        --mRendering;
    }
    mIdle.notify_all();
    QMetaObject::invokeMethod(
        this, [this, generation, job = std::move(job)] { Deliver(generation, job); }, Qt::QueuedConnection);
}

void CTilePrefetcher::Deliver(quint64 generation, const Job& job)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // A changed generation or a cleared owner drops the result without calling deliver;
        // ForgetLocked has already emptied mInFlight in that case.
        if (generation != mGeneration || !mOwner)
            return;
        const auto found = mInFlight.find(job.key);
        if (found != mInFlight.end())
            mInFlight.erase(found);
    }
    if (job.deliver)
        job.deliver();
    emit JobDone();
}
