#pragma once

#include <atomic>

// A drawing nobody will look at any more may stop early. The thread drawing
// it names a flag for the scope of the drawing; the renderer looks at it now
// and then between shapes and, once it is set, draws nothing more. What such
// a drawing leaves is half done, and its owner throws it away.
class StRenderCancel
{
public:
    explicit StRenderCancel(const std::atomic<bool>* flag) : mOuter(sFlag) { sFlag = flag; }
    ~StRenderCancel() { sFlag = mOuter; }
    StRenderCancel(const StRenderCancel&) = delete;
    StRenderCancel& operator=(const StRenderCancel&) = delete;

    // Whether the drawing on this thread is to stop.
    static bool Requested() { return sFlag != nullptr && sFlag->load(std::memory_order_relaxed); }

private:
    static inline thread_local const std::atomic<bool>* sFlag = nullptr;
    const std::atomic<bool>* mOuter;
};
