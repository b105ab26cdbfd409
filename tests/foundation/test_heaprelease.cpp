// What the heap's own thread does for the GUI thread: it frees what a reload replaced and gives
// memory back, each in the order asked, at the priority of the thread that asked, not below it (it
// takes the heap's one lock, on which the GUI thread waits while a busy machine leaves a thread of
// lower priority without a processor), and a wait for the give back waits for both.
#include "foundation/heappolicy.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include <sys/resource.h>

namespace test_heaprelease {

TEST(HeapRelease, ReleasesRunInOrderOffTheCallerAtItsPriorityAndAreWaitedFor)
{
    const std::thread::id caller = std::this_thread::get_id();
    const int callerNice = getpriority(PRIO_PROCESS, 0);
    std::vector<int> order;
    std::atomic<bool> offCaller{true};
    std::atomic<int> highestNice{-1000};
    for (int k = 0; k < 3; ++k) {
        Module_Common::ReleaseLater([&, k] {
            order.push_back(k);
            offCaller = offCaller && std::this_thread::get_id() != caller;
            highestNice = std::max(highestNice.load(), getpriority(PRIO_PROCESS, 0));
        });
        Module_Common::GiveBackFreeMemory();
    }
    Module_Common::WaitGiveBackDone();
    EXPECT_EQ(order, std::vector<int>({0, 1, 2}));
    EXPECT_TRUE(offCaller);
    EXPECT_EQ(highestNice.load(), callerNice) << "the heap's thread runs below the caller's priority";
}

} // namespace test_heaprelease
