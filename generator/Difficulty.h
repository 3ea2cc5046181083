// How hard a level is, from its fewest-pushes solution and the search that proved it.
#pragma once

#include <cstdint>
#include <string>

class Board;
struct SolveResult;

// What the measure is made of.
struct DifficultyFacts {
    std::int32_t pushes = 0;      // of the fewest-pushes solution
    std::int32_t boxChanges = 0;  // pushes of another box than the push before (the first push included)
    std::int32_t boxes = 0;
    std::uint64_t positions = 0;  // the positions the proving search stored
    double deadShare = 0;         // the share of the floor from which a box can reach no target
};

// The facts of a level solved with its fewest pushes proven; false (facts untouched) when the result is no such
// solution or its moves do not solve the level.
bool MeasureDifficulty(const Board& level, const SolveResult& result, DifficultyFacts& facts);

// A score from 0 up (5 for a first lesson, about 75 for the hardest bundled starter level), and the step it
// falls in, 1 to 5: below 10, 20, 35 and 55.
double DifficultyScore(const DifficultyFacts& facts);
int DifficultyStep(double score);
// "gentle", "easy", "fair", "hard", "fierce" for the steps 1 to 5.
const char* DifficultyStepName(int step);
