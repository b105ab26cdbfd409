// What the heap's own thread does for the GUI thread: it frees what a reload replaced and gives
// memory back, each in the order asked, never at a lower priority than the thread that asked (it
// frees holding the heap's lock: on a busy machine a thread of lower priority waits long for a
// processor, lock held, while the window's thread waits to allocate), and a wait for the give back
// waits for both.
#include "foundation/heappolicy.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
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

// A release in steps: every step, one after another until one says nothing is left, off the
// caller, after the releases asked before it and before those asked after it; a wait for the give
// back waits for them all.
TEST(HeapRelease, AReleaseInStepsRunsEveryStepInOrderBeforeTheNextRelease)
{
    const std::thread::id caller = std::this_thread::get_id();
    constexpr int kSteps = 5;
    std::vector<std::string> order;
    std::atomic<bool> offCaller{true};
    const auto note = [&](const std::string& what) {
        order.push_back(what);
        offCaller = offCaller && std::this_thread::get_id() != caller;
    };
    Module_Common::ReleaseLater([&] { note("before"); });
    int step = 0;
    Module_Common::ReleaseInSteps([&] {
        note("step " + std::to_string(++step));
        return step < kSteps;
    });
    Module_Common::ReleaseLater([&] { note("after"); });
    Module_Common::GiveBackFreeMemory();
    Module_Common::WaitGiveBackDone();
    EXPECT_EQ(order, std::vector<std::string>({"before", "step 1", "step 2", "step 3", "step 4", "step 5", "after"}));
    EXPECT_TRUE(offCaller);
}

} // namespace test_heaprelease
