// Making a random level on a thread of its own, and keeping the levels made in a collection of the data folder.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "generator/LevelGenerator.h"

// The caller never waits for the generator: a cancelled task's thread is left to end on its own, sharing
// ownership of everything it touches with the task, as the solver's task does.
class RandomLevelTask {
public:
    // The generation a task runs: the game's generator, or in tests one that ends only when stopped.
    using GenerateFunction = RandomOutcome (*)(const RandomRequest& request, const RandomControl& control, HardLevel& made);

    explicit RandomLevelTask(GenerateFunction generate = GenerateRandomLevel) : generateFunction(generate) {}
    RandomLevelTask(const RandomLevelTask&) = delete;
    RandomLevelTask& operator=(const RandomLevelTask&) = delete;
    ~RandomLevelTask() { Cancel(); }

    // Cancels a task still running, then starts making the level of request.
    void Start(const RandomRequest& request);
    // Raises the stop flag and lets the thread go; its level, whenever it comes, is dropped.
    void Cancel();
    bool Running() const { return work && !work->finished.load(std::memory_order_acquire); }
    // A rough share of the work done, 0 to 1.
    double Share() const { return work ? work->share.load(std::memory_order_relaxed) : 0; }
    // Hands the level over once the thread has ended; false while it runs or when none was started.
    bool TakeResult(RandomOutcome& outcome, HardLevel& level);
    // Cancelled generations whose threads have not yet let go of their work.
    int WindingDown();

private:
    struct Work {
        RandomRequest request;
        std::atomic<bool> stop{false};
        std::atomic<bool> finished{false};
        std::atomic<double> share{0};
        RandomOutcome outcome = RandomOutcome::Failed;  // written by the thread before finished is raised
        HardLevel level;
    };
    GenerateFunction generateFunction;
    std::shared_ptr<Work> work;
    std::vector<std::weak_ptr<Work>> cancelled;
};

// The collection that keeps the random levels a player made: "random.fvs" in the data folder.
std::string RandomCollectionPath(const std::string& dataFolder);
// Appends the level, titled, to the collection at path (made, with its folder, when missing). The level's
// number in the file, or 0 when it could not be written; error then says why.
std::int32_t AppendRandomLevel(const std::string& path, const Board& level, const std::string& title, std::string& error);
