// What the heap's own thread does for the GUI thread: it frees what a reload replaced and gives
// memory back, each in the order asked, at a lower priority than the thread that asked (on a busy
// machine the window's thread runs first), and a wait for the give back waits for both.
#include "foundation/heappolicy.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include <sys/resource.h>

namespace test_heaprelease {

TEST(HeapRelease, ReleasesRunInOrderOffTheCallerBelowItsPriorityAndAreWaitedFor)
{
    const std::thread::id caller = std::this_thread::get_id();
    const int callerNice = getpriority(PRIO_PROCESS, 0);
    std::vector<int> order;
    std::atomic<bool> offCaller{true};
    std::atomic<int> lowestNice{1000};
    for (int k = 0; k < 3; ++k) {
        Module_Common::ReleaseLater([&, k] {
            order.push_back(k);
            offCaller = offCaller && std::this_thread::get_id() != caller;
            lowestNice = std::min(lowestNice.load(), getpriority(PRIO_PROCESS, 0));
        });
        Module_Common::GiveBackFreeMemory();
    }
    Module_Common::WaitGiveBackDone();
    EXPECT_EQ(order, std::vector<int>({0, 1, 2}));
    EXPECT_TRUE(offCaller);
    EXPECT_GT(lowestNice.load(), callerNice) << "the heap's thread runs at the caller's priority";
}

} // namespace test_heaprelease
