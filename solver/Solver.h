// The level solver: fewest pushes proven by A*, or any solution fast, from a Board's current position.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Board;

// FewestPushes proves its answer (A*); Fast finds any solution and proves nothing (weighted best-first,
// pulling back from the solved positions first, then pushing from the start); Auto runs FewestPushes for
// a share of the time (half unless told) and Fast for the rest when the first does not finish.
enum class SolveMode { FewestPushes, Fast, Auto };

enum class SolveOutcome {
    Solved,
    NoSolution,  // every reachable position was seen (or the start is already dead): proven
    GaveUp,      // time or memory ran out, the board is too large to search, or a solution would need more
                 // pushes than a search can count: nothing is known
    Stopped,     // the caller's stop flag was raised
};

// The techniques a search uses; each can be switched off to measure what it gains.
struct SolverTechniques {
    bool deadCells = true;   // cells from which no box reaches a target, found by pulling from the targets
    bool matching = true;    // lower bound from a minimum-cost matching of boxes to targets
    bool freeze = true;      // boxes that can move along none of the three axes, off a target
    bool corrals = true;     // only the pushes into a closed-off area, when one must be opened first
};

struct SolveProgress {
    std::uint64_t positions = 0;  // distinct positions stored
    std::int32_t bound = 0;       // the push count the search is proving (fewest-pushes mode)
    bool fast = false;            // the fast mode is running
};

struct SolveOptions {
    SolveMode mode = SolveMode::Auto;
    double timeLimitSeconds = 60;          // 0: no limit
    double proofShare = 0.5;               // Auto: the share of the time limit FewestPushes may take
    std::size_t memoryLimit = std::size_t{1} << 30;  // bytes the search's tables may take, the level's included
    std::uint64_t positionLimit = 0;       // positions stored per search before giving up; 0: no limit
    // Raised by the caller to stop at once: every phase looks at it (and at the time limit) every few tens of
    // microseconds of work.
    const std::atomic<bool>* stop = nullptr;
    // Called on the searching thread about ten times a second.
    std::function<void(const SolveProgress&)> progress;
    SolverTechniques techniques;
};

struct SolveResult {
    SolveOutcome outcome = SolveOutcome::GaveUp;
    bool proven = false;       // Solved with the fewest pushes, or NoSolution
    std::string moves;         // playing order, lower-case steps and upper-case pushes; checked by replay
    std::int32_t pushes = 0;
    std::uint64_t positions = 0;   // distinct positions stored, both modes together
    std::size_t peakBytes = 0;     // the most the search's tables took
    double seconds = 0;            // wall time
    double cpuSeconds = 0;         // CPU time of the searching thread
    // Why a search gave up: "time limit", "memory limit", "position limit", "board too large", "too many pushes".
    std::string reason;
};

// Solves from the Board's current cells and person; the Board is not changed. Safe to run on any thread,
// several at once on different Boards or the same one.
SolveResult Solve(const Board& board, const SolveOptions& options = {});

// True when the moves, played from the Board's current position by the game's step rule, are all allowed
// and leave every target covered.
bool SolvesPosition(const Board& board, const std::string& moves);

// Board cells of the boxes that stand where no pushes bring them onto a target (walls alone considered), when
// every box is needed on a target; with spare boxes such a box may stay where it is, so none is named.
std::vector<std::int32_t> BoxesOnDeadCells(const Board& board);
