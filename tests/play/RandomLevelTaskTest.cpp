// Random levels off the window's thread: the task hands over the generator's level, a cancelled one hands over
// nothing and its thread stops soon after; the levels made are kept in a collection that loads them back as
// they were made.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>
#include <utility>

#include "BuildSpeed.h"
#include "play/RandomLevelTask.h"
#include "records/Collection.h"
#include "TempFolder.h"

namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

namespace {

using Clock = std::chrono::steady_clock;

// Stand-in generations that have ended, counted so that a test can wait for one the task no longer holds.
std::atomic<int> endedGenerations{0};

// A generation that never makes its level: only the stop flag ends it.
RandomOutcome UntilStopped(const RandomRequest&, const RandomControl& control, HardLevel&) {
    while (!control.stop->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ++endedGenerations;
    return RandomOutcome::Stopped;
}

bool WaitForResult(RandomLevelTask& task, RandomOutcome& outcome, HardLevel& level) {
    for (int i = 0; i < 3000; ++i) {
        if (task.TakeResult(outcome, level)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(RandomLevelTask, HandsOverTheGeneratorsLevelOrNothingOnceCancelled) {
    const RandomRequest request{9, RandomSize::Small, RandomDifficulty::Hard};
    HardLevel direct;
    ASSERT_EQ(GenerateRandomLevel(request, {}, direct), RandomOutcome::Made);

    RandomLevelTask task;
    RandomOutcome outcome = RandomOutcome::Failed;
    HardLevel level;
    EXPECT_FALSE(task.TakeResult(outcome, level));  // none started
    task.Start(request);
    ASSERT_TRUE(WaitForResult(task, outcome, level));
    EXPECT_EQ(outcome, RandomOutcome::Made);
    EXPECT_EQ(level.level.cells, direct.level.cells);
    EXPECT_EQ(level.solution, direct.solution);
    EXPECT_FALSE(task.Running());

    // A cancelled task forgets its level at once, whenever its thread ends.
    task.Start({10, RandomSize::Large, RandomDifficulty::Fierce});
    task.Cancel();
    EXPECT_FALSE(task.Running());
    EXPECT_FALSE(task.TakeResult(outcome, level));
}

// True once a stand-in generation has ended since the count was before, waiting at most a stop's bound.
bool AnotherEnds(int before) {
    const auto until = Clock::now() + StopBound;
    while (endedGenerations.load() == before && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return endedGenerations.load() != before;
}

// Each way of leaving a generation behind raises its stop flag: the thread ends soon after, on its own.
TEST(RandomLevelTask, EveryGenerationLeftBehindEndsSoonAfter) {
    const RandomRequest request{10, RandomSize::Large, RandomDifficulty::Fierce};
    using Leave = void (*)(std::unique_ptr<RandomLevelTask>& task, const RandomRequest& request);
    const std::pair<const char*, Leave> cases[] = {
        {"Cancel", [](std::unique_ptr<RandomLevelTask>& task, const RandomRequest&) { task->Cancel(); }},
        {"Start anew", [](std::unique_ptr<RandomLevelTask>& task, const RandomRequest& again) { task->Start(again); }},
        {"the task let go", [](std::unique_ptr<RandomLevelTask>& task, const RandomRequest&) { task.reset(); }},
    };
    for (const auto& [name, leave] : cases) {
        SCOPED_TRACE(name);
        auto task = std::make_unique<RandomLevelTask>(UntilStopped);
        task->Start(request);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(task->Running());
        const int before = endedGenerations.load();
        leave(task, request);
        EXPECT_TRUE(AnotherEnds(before)) << "the generation left behind still runs";
        if (!task) continue;
        // The task that is still held knows when the thread has let go of its work.
        const auto until = Clock::now() + StopBound;
        while (task->WindingDown() > 0 && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(task->WindingDown(), 0);
        // What is still running (the generation started anew) ends with its task, before the next case counts.
        const int left = endedGenerations.load();
        const bool running = task->Running();
        task.reset();
        if (running) {
            EXPECT_TRUE(AnotherEnds(left));
        }
    }
}

TEST(RandomLevels, AppendedLevelsLoadBackInTheirOrderWithTheirTitles) {
    TempFolder folder;
    const std::string path = RandomCollectionPath((folder.Path() / "new" / "data").string());
    std::vector<HardLevel> made(2);
    const RandomRequest requests[] = {{1, RandomSize::Small, RandomDifficulty::Gentle},
                                      {2, RandomSize::Medium, RandomDifficulty::Fair}};
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(GenerateRandomLevel(requests[i], {}, made[static_cast<std::size_t>(i)]), RandomOutcome::Made);
        std::string error;
        EXPECT_EQ(AppendRandomLevel(path, made[static_cast<std::size_t>(i)].level, RandomTitle(requests[i]), error), i + 1)
            << error;
        EXPECT_TRUE(error.empty());
    }
    Collection kept;
    kept.Load(path);
    EXPECT_EQ(kept.title, "Random levels");
    ASSERT_EQ(kept.SlotCount(), 3);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Board& loaded = *kept.levels[static_cast<std::size_t>(i + 1)];
        EXPECT_EQ(loaded.title, RandomTitle(requests[i]));
        EXPECT_EQ(loaded.ComputeKey(), made[static_cast<std::size_t>(i)].level.ComputeKey());
    }

    // A data folder that cannot be made (a file stands in its place) is told, and nothing is appended.
    const std::string blocked = folder.Write("blocked", "");
    std::string error;
    EXPECT_EQ(AppendRandomLevel(RandomCollectionPath(blocked + "/data"), made[0].level, "x", error), 0);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(RandomCollectionPath(""), "");

    // A random.fvs the game may not write, or one that is a pipe, is refused with its name, and a
    // read-only one keeps its levels.
    const std::string before = ReadBytes(path);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    const std::string pipeFolder = (folder.Path() / "piped").string();
    std::filesystem::create_directories(pipeFolder);
    ASSERT_EQ(::mkfifo(RandomCollectionPath(pipeFolder).c_str(), 0600), 0);
    for (const std::string& refused : {path, RandomCollectionPath(pipeFolder)}) {
        SCOPED_TRACE(refused);
        error.clear();
        EXPECT_EQ(AppendRandomLevel(refused, made[0].level, "x", error), 0);
        EXPECT_NE(error.find(refused), std::string::npos) << error;
    }
    EXPECT_EQ(ReadBytes(path), before);
}

}  // namespace
