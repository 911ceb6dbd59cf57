#include "app/CTilePrefetcher.h"

#include <QMetaObject>

CTilePrefetcher::CTilePrefetcher()
{
    for (int i = 0; i < kThreadCount; ++i)
        mThreads.emplace_back([this] { Run(); });
}

CTilePrefetcher::~CTilePrefetcher()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mQuit = true;
        mQueue.clear();
    }
    mWake.notify_all();
    for (std::thread& thread : mThreads)
        thread.join();
}

void CTilePrefetcher::Submit(const void* owner, std::vector<Job> jobs)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (owner != mOwner) {
            ++mGeneration;
            mOwner = owner;
            mInFlight.clear();
        }
        mQueue.clear();
        for (Job& job : jobs) {
            if (!mInFlight.count(job.key))
                mQueue.push_back(std::move(job));
        }
    }
    mWake.notify_all();
}

void CTilePrefetcher::Stop()
{
    std::lock_guard<std::mutex> lock(mMutex);
    ++mGeneration;
    mOwner = nullptr;
    mQueue.clear();
    mInFlight.clear();
}

void CTilePrefetcher::StopAndWait()
{
    std::unique_lock<std::mutex> lock(mMutex);
    ++mGeneration;
    mOwner = nullptr;
    mQueue.clear();
    mInFlight.clear();
    mIdle.wait(lock, [this] { return mRendering == 0; });
}

int CTilePrefetcher::Outstanding() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return int(mQueue.size() + mInFlight.size());
}

void CTilePrefetcher::Run()
{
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
            mInFlight.insert(job.key);
            ++mRendering;
        }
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
}

void CTilePrefetcher::Deliver(quint64 generation, const Job& job)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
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
