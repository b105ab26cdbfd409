// What the heap's own thread does for the GUI thread: it frees what a reload replaced and gives
// memory back, each in the order asked, never at a lower priority than the thread that asked (it
// frees holding the heap's lock: on a busy machine a thread of lower priority waits long for a
// processor, lock held, while the window's thread waits to allocate), and a wait for the give back
// waits for both.
#include "foundation/heappolicy.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include <sys/resource.h>

namespace test_heaprelease {

TEST(HeapRelease, ReleasesRunInOrderOffTheCallerNeverBelowItsPriorityAndAreWaitedFor)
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
    EXPECT_LE(highestNice.load(), callerNice) << "the heap's thread runs below the caller's priority";
}

} // namespace test_heaprelease
