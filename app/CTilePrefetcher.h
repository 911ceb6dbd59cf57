#pragma once

#include "linear/CStripedVectorImage.h"

#include <QObject>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

// Renders tiles of a tall map on threads of their own while the window waits
// for the user, so that scrolling lands on tiles already drawn. Jobs come
// from the map's striped image (TileJobs) and their pixels go back to it on
// this object's thread (AdoptJob), where they count only if the map is still
// the one they were drawn for.
class CTilePrefetcher : public QObject
{
    Q_OBJECT

public:
    // Two threads: the window's own thread waits idle meanwhile, and a map
    // scrolled page by page asks for more than one core draws.
    static constexpr int kThreadCount = 2;

    CTilePrefetcher();
    // Waits for the jobs being drawn.
    ~CTilePrefetcher() override;

    // The jobs to draw next, in order, for the image; they replace the ones
    // still waiting. A stripe being drawn, or drawn and not yet handed back,
    // is not drawn again.
    void Submit(const CStripedVectorImage* image, std::vector<CStripedVectorImage::TileJob> jobs);
    // Drops the waiting jobs and forgets the image: its map is about to
    // change or go. Jobs being drawn finish, and their pixels are dropped.
    void Stop();
    // Jobs waiting, being drawn, or drawn and not yet handed back.
    int Outstanding() const;

signals:
    // A job's pixels went to the map.
    void JobDone();

private:
    void Run();
    void Deliver(quint64 generation, const CStripedVectorImage::TileJob& job);

    mutable std::mutex mMutex;
    std::condition_variable mWake;
    std::deque<CStripedVectorImage::TileJob> mQueue;
    quint64 mGeneration = 0;
    // Stripes being drawn or waiting to be handed back.
    std::multiset<size_t> mInFlight;
    bool mQuit = false;
    const CStripedVectorImage* mImage = nullptr;
    std::vector<std::thread> mThreads;
};
