#include "common/data_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace tolvera;

namespace {

// A store whose save copies its state slowly, so that requests pile up while one runs.
struct SlowStore {
    std::atomic<int> state{0};
    std::atomic<int> running{0};
    std::atomic<int> overlaps{0};
    std::vector<int> saved; // written by the saver's thread only, read once it is done
    void save()
    {
        if (running.fetch_add(1) > 0)
            ++overlaps;
        const int seen = state.load();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        saved.push_back(seen);
        running.fetch_sub(1);
    }
};

} // namespace

TEST(DataFileSaver, SavesOneAtATimeInOrderAndEndsWithTheNewestState)
{
    SlowStore store;
    {
        DataFileSaver saver([&] { store.save(); });
        for (int i = 1; i <= 200; ++i) {
            store.state = i;
            saver.request();
        }
        saver.wait();
        ASSERT_FALSE(store.saved.empty());
        EXPECT_EQ(store.saved.back(), 200);
        EXPECT_LT(store.saved.size(), 200u) << "requests made during a save fold into one more";

        // From several threads at once: still never two saves together.
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&] {
                for (int i = 0; i < 50; ++i)
                    saver.request();
            });
        for (auto& thread : threads)
            thread.join();
        store.state = 300;
        saver.request();
        // Going away without a wait still finishes the save asked last.
    }
    EXPECT_EQ(store.overlaps, 0);
    EXPECT_TRUE(std::is_sorted(store.saved.begin(), store.saved.end())) << "a later save never overtaken";
    EXPECT_EQ(store.saved.back(), 300);
}

TEST(DataFileSaver, WaitWithNothingAskedReturnsAndNoThreadStarts)
{
    int saves = 0;
    DataFileSaver saver([&] { ++saves; });
    saver.wait();
    EXPECT_EQ(saves, 0);
}
