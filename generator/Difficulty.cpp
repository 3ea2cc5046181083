// The difficulty measure; docs/difficulty.md tells how its weights were chosen.
#include "generator/Difficulty.h"

#include <algorithm>
#include <cmath>

#include "board/Board.h"
#include "board/MoveEngine.h"
#include "solver/Solver.h"
#include "solver/SolverLevel.h"
#include "solver/StopCheck.h"

bool MeasureDifficulty(const Board& level, const SolveResult& result, DifficultyFacts& facts) {
    if (result.outcome != SolveOutcome::Solved || !result.proven) return false;
    Board play = level;
    MoveEngine engine(play);
    for (char c : result.moves)
        if (engine.Step(c) == 0) return false;
    if (play.openTargets != 0) return false;

    DifficultyFacts measured;
    measured.pushes = engine.Counts().pushes;
    measured.boxChanges = engine.Counts().change;
    measured.positions = result.positions;
    for (std::uint8_t c : level.cells)
        if ((c & SolidMask) == 0 && (c & BoxBit)) ++measured.boxes;
    SolverLevel tables;
    StopCheck never(nullptr, StopCheck::Clock::time_point::max());
    if (tables.Build(level, SolverTechniques{}, never) == LevelBuild::Built && tables.FloorCount() > 0) {
        std::int32_t dead = 0;
        for (std::int32_t c = 0; c < tables.FloorCount(); ++c) dead += tables.IsDead(static_cast<SolverCell>(c)) ? 1 : 0;
        measured.deadShare = static_cast<double>(dead) / tables.FloorCount();
    }
    facts = measured;
    return true;
}

double DifficultyScore(const DifficultyFacts& facts) {
    // The search's effort grows by orders of magnitude, so it counts by its logarithm; the others count as they
    // are. The dead share ordered the calibration levels no better, so it is reported but not counted.
    return 5.0 * std::log10(1.0 + static_cast<double>(facts.positions)) + 2.0 * facts.boxes +
           0.25 * facts.pushes + 0.25 * facts.boxChanges;
}

int DifficultyStep(double score) {
    static constexpr double Bounds[] = {10, 20, 35, 55};
    int step = 1;
    for (double b : Bounds) step += score >= b ? 1 : 0;
    return step;
}

const char* DifficultyStepName(int step) {
    static constexpr const char* Names[] = {"gentle", "easy", "fair", "hard", "fierce"};
    return Names[std::clamp(step, 1, 5) - 1];
}
