// The solver task never makes its caller wait: cancelling, starting anew and letting go of the task return at
// once while the searches they leave behind end on their own threads, and their answers are dropped.
#include "play/SolverTask.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "BuildSpeed.h"
#include "LevelText.h"

namespace {

using Clock = std::chrono::steady_clock;

// What the caller's thread may spend on any of the task's calls: they raise a flag and let go, or start a
// thread, which the sanitizers make slow.
constexpr auto CallBound = std::chrono::milliseconds(SlowBuild ? 250 : 50);
// How long the stand-in search goes on after its stop flag is raised.
constexpr auto SlowStop = std::chrono::milliseconds(400);

// Stand-in searches that have ended, counted so that a test can wait for one it no longer holds.
std::atomic<int> endedSlowSearches{0};

// A search slow to heed its stop: it runs until the flag is raised, goes on for a while, then answers with
// a solution, as a search that found one just as it was cancelled would.
SolveResult SlowToStop(const Board&, const SolveOptions& options) {
    while (!options.stop->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(SlowStop);
    SolveResult result;
    result.outcome = SolveOutcome::Solved;
    result.moves = "R";
    result.pushes = 1;
    ++endedSlowSearches;
    return result;
}

SolveOptions Unlimited() {
    SolveOptions options;
    options.timeLimitSeconds = 0;
    return options;
}

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Polls, as a window's timer would, until pending is false.
template <class Pending>
bool WaitWhile(Pending pending) {
    const auto until = Clock::now() + std::chrono::seconds(30);
    while (pending()) {
        if (Clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

TEST(SolverTask, CancelAndLettingGoNeverWaitForTheSearch) {
    const auto level = LevelFromText(Room);
    ASSERT_TRUE(level);
    for (const bool letGo : {false, true}) {
        SCOPED_TRACE(letGo ? "letting go of the task" : "cancel");
        const int ended = endedSlowSearches.load();
        auto task = std::make_unique<SolverTask>(SlowToStop);
        task->Start(*level, Unlimited());
        ASSERT_TRUE(task->Running());
        const auto called = Clock::now();
        if (letGo) {
            task.reset();
        } else {
            task->Cancel();
        }
        const auto took = Clock::now() - called;
        std::printf("%s took %.3f ms\n", letGo ? "letting go" : "cancel", Milliseconds(took));
        EXPECT_LT(took, CallBound);
        if (!letGo) {
            EXPECT_FALSE(task->Active());
            EXPECT_TRUE(WaitWhile([&] { return task->WindingDown() > 0; }));
            // The answer came after the cancel and is dropped.
            SolveResult result;
            EXPECT_FALSE(task->TakeResult(result));
        }
        // The search ends on its own, writing only what it owns, after the task let it go.
        EXPECT_TRUE(WaitWhile([&] { return endedSlowSearches.load() == ended; }));
    }
}

TEST(SolverTask, StartsAnewWhileTheCancelledSearchWindsDown) {
    const auto large = LevelFromText(OpenRoomText(250, 250, 300));
    const auto small = LevelFromText(Room);
    ASSERT_TRUE(large && small);
    SolverTask task;
    task.Start(*large, Unlimited());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto started = Clock::now();
    task.Start(*small, Unlimited());
    const auto took = Clock::now() - started;
    std::printf("a new start with a search on the 250 x 250 room running took %.3f ms\n", Milliseconds(took));
    EXPECT_LT(took, CallBound);

    // The answer is the small level's, never the large room's.
    SolveResult result;
    ASSERT_TRUE(WaitWhile([&] { return !task.TakeResult(result); }));
    ASSERT_EQ(result.outcome, SolveOutcome::Solved) << result.reason;
    EXPECT_TRUE(SolvesPosition(*small, result.moves));
    EXPECT_FALSE(task.Active());
    EXPECT_TRUE(WaitWhile([&] { return task.WindingDown() > 0; }));
}

}  // namespace
