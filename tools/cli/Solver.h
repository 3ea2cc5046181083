// A push-optimal solver for one level: A* over box positions with the person's area folded in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class Board;

struct SolverLimits {
    std::size_t maxStates = 2000000;  // distinct positions kept before giving up
};

struct SolveResult {
    bool solved = false;
    bool exhausted = false;         // every reachable position was seen: the level has no solution
    std::string moves;              // playing order: lower-case steps, upper-case pushes
    std::int32_t pushes = -1;
    std::size_t statesSeen = 0;
};

// Finds a solution with the fewest pushes from the Board's current position; the Board is not changed.
SolveResult SolveLevel(const Board& board, const SolverLimits& limits = {});

// Shortest walk of the person from start to target over cells that are neither solid nor hold a box,
// as step letters in playing order; false when there is none.
bool WalkLetters(const Board& board, std::int32_t start, std::int32_t target, std::string& letters);
