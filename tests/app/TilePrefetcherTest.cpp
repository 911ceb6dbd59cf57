#include "app/CTilePrefetcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

// Parts of a drawing the user waits for: each runs once, wherever, and the
// call returns only once all have run, also with more parts than helpers and
// while the threads drawing ahead are busy.
TEST(TilePrefetcher, RunTogetherRunsEveryPartOnceBeforeReturning)
{
    CTilePrefetcher prefetcher;
    std::atomic<bool> release{false};
    std::vector<CTilePrefetcher::Job> busy(CTilePrefetcher::kThreadCount);
    for (size_t i = 0; i < busy.size(); ++i) {
        busy[i].key = i;
        busy[i].render = [&release] {
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
    }
    int owner = 0;
    prefetcher.Submit(&owner, std::move(busy));

    for (const int count : {1, 2, 7}) {
        SCOPED_TRACE(count);
        std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
        std::vector<std::function<void()>> parts;
        for (int i = 0; i < count; ++i) {
            parts.push_back([&runs, i] {
                std::this_thread::sleep_for(std::chrono::milliseconds(5 * (i % 3)));
                ++runs[size_t(i)];
            });
        }
        prefetcher.RunTogether(std::move(parts));
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(runs[size_t(i)].load(), 1) << i;
    }
    prefetcher.RunTogether({});
    release = true;
    prefetcher.StopAndWait();
}
