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

void CTilePrefetcher::Submit(const CStripedVectorImage* image, std::vector<CStripedVectorImage::TileJob> jobs)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (image != mImage) {
            ++mGeneration;
            mImage = image;
            mInFlight.clear();
        }
        mQueue.clear();
        for (CStripedVectorImage::TileJob& job : jobs) {
            if (!mInFlight.count(job.index))
                mQueue.push_back(std::move(job));
        }
    }
    mWake.notify_all();
}

void CTilePrefetcher::Stop()
{
    std::lock_guard<std::mutex> lock(mMutex);
    ++mGeneration;
    mImage = nullptr;
    mQueue.clear();
    mInFlight.clear();
}

int CTilePrefetcher::Outstanding() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return int(mQueue.size() + mInFlight.size());
}

void CTilePrefetcher::Run()
{
    for (;;) {
        CStripedVectorImage::TileJob job;
        quint64 generation = 0;
        {
            std::unique_lock<std::mutex> lock(mMutex);
            mWake.wait(lock, [this] { return mQuit || !mQueue.empty(); });
            if (mQuit)
                return;
            job = std::move(mQueue.front());
            mQueue.pop_front();
            generation = mGeneration;
            mInFlight.insert(job.index);
        }
        // The job holds its group, which nobody changes once a map is built.
        CStripedVectorImage::RenderJob(job);
        QMetaObject::invokeMethod(
            this, [this, generation, job = std::move(job)] { Deliver(generation, job); }, Qt::QueuedConnection);
    }
}

void CTilePrefetcher::Deliver(quint64 generation, const CStripedVectorImage::TileJob& job)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (generation != mGeneration || !mImage)
            return;
        const auto found = mInFlight.find(job.index);
        if (found != mInFlight.end())
            mInFlight.erase(found);
    }
    mImage->AdoptJob(job);
    emit JobDone();
}
