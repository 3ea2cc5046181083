// One solver search on a thread of its own: started from a copy of the position, cancelled at any moment.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "board/Board.h"
#include "solver/Solver.h"

enum class SearchGoal { Hint, Solve };

// What the game gives each search. A hint is wanted soon, so the fewest pushes are tried only briefly
// before any solution will do; a solve from here waits longer for the shortest.
SolveOptions GameSearchOptions(SearchGoal goal);

class SolverTask {
public:
    SolverTask() = default;
    SolverTask(const SolverTask&) = delete;
    SolverTask& operator=(const SolverTask&) = delete;
    ~SolverTask() { Cancel(); }

    // Searches from a copy of board's cells and person; a search already running is cancelled first. The
    // task sets the options' stop flag and progress itself.
    void Start(const Board& board, SolveOptions options);
    // Raises the stop flag and waits for the thread, which looks at the flag before every expansion.
    void Cancel();
    bool Running() const { return thread.joinable() && !finished.load(); }
    bool Active() const { return thread.joinable(); }
    std::uint64_t Positions() const { return positions.load(); }
    // Hands the result over once the search has ended; false while it runs or when none was started.
    bool TakeResult(SolveResult& result);

private:
    std::unique_ptr<Board> position;
    std::thread thread;
    std::atomic<bool> stop{false};
    std::atomic<bool> finished{false};
    std::atomic<std::uint64_t> positions{0};
    SolveResult outcome;  // written by the thread before finished is raised
};
