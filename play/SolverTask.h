// One solver search on a thread of its own: started from a copy of the position, cancelled at any moment.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "board/Board.h"
#include "solver/Solver.h"

enum class SearchGoal { Hint, Solve };

// What the game gives each search. A hint is wanted soon, so the fewest pushes are tried only briefly
// before any solution will do; a solve from here waits longer for the shortest.
SolveOptions GameSearchOptions(SearchGoal goal);

// The caller never waits for a search: a cancelled one is left to end on its own. Each search's thread
// shares ownership of everything it reads and writes (its copy of the position, its flags, its answer) with
// the task, so it may outlive the task, and nothing of the caller's is touched after a cancel.
class SolverTask {
public:
    // The search a task runs: the solver, or in tests one that is slow to heed its stop.
    using SearchFunction = SolveResult (*)(const Board& board, const SolveOptions& options);

    explicit SolverTask(SearchFunction search = Solve) : searchFunction(search) {}
    SolverTask(const SolverTask&) = delete;
    SolverTask& operator=(const SolverTask&) = delete;
    ~SolverTask() { Cancel(); }

    // Searches from a copy of board's cells and person; a search already running is cancelled first and may
    // still be winding down while this one runs. The task sets the options' stop flag and progress itself.
    void Start(const Board& board, SolveOptions options);
    // Raises the stop flag and lets the search go at once; its answer, whenever it comes, is dropped.
    void Cancel();
    bool Running() const { return search && !search->finished.load(std::memory_order_acquire); }
    bool Active() const { return search != nullptr; }
    std::uint64_t Positions() const { return search ? search->positions.load() : 0; }
    // Hands the result over once the search has ended; false while it runs or when none was started.
    bool TakeResult(SolveResult& result);
    // Cancelled searches whose threads have not yet let go of their state.
    int WindingDown();

private:
    struct Search {
        std::unique_ptr<Board> position;
        std::atomic<bool> stop{false};
        std::atomic<bool> finished{false};
        std::atomic<std::uint64_t> positions{0};
        SolveResult outcome;  // written by the thread before finished is raised
    };

    SearchFunction searchFunction;
    std::shared_ptr<Search> search;
    std::vector<std::weak_ptr<Search>> cancelled;
};
