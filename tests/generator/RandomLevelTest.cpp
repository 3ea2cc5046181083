// The game's random levels: made again from their request, proven by the forward solver, stopped on request;
// and the difficulty measure's refusals and steps.
#include <gtest/gtest.h>

#include <atomic>

#include "board/MoveEngine.h"
#include "generator/Difficulty.h"
#include "generator/LevelGenerator.h"
#include "generator/PullSearch.h"
#include "solver/Solver.h"
#include "LevelText.h"

namespace {

// Each of the two sizes and four steps is generated twice from the same request; the two results
// must match cell for cell, in person and in solution, which shows generation depends on the
// request alone.
TEST(RandomLevel, EveryStepMakesASolvedLevelAgainFromItsRequest) {
    for (int size = 0; size < 2; ++size)
        for (int step = 0; step < 4; ++step) {
            const RandomRequest request{31, static_cast<RandomSize>(size), static_cast<RandomDifficulty>(step)};
            SCOPED_TRACE(RandomTitle(request));
            HardLevel made, again;
            // The empty control sets neither a stop flag nor a progress report.
            ASSERT_EQ(GenerateRandomLevel(request, {}, made), RandomOutcome::Made);
            ASSERT_EQ(GenerateRandomLevel(request, {}, again), RandomOutcome::Made);
            EXPECT_EQ(made.level.cells, again.level.cells);
            EXPECT_EQ(made.level.personCell, again.level.personCell);
            EXPECT_EQ(made.solution, again.solution);
            // Open targets show the made level does not start out solved.
            EXPECT_GT(made.level.openTargets, 0);

            Board play = made.level;
            MoveEngine engine(play);
            // Every letter of the kept solution must be accepted, and the play must end with no
            // target open.
            for (char c : made.solution) ASSERT_NE(engine.Step(c), 0) << made.solution;
            EXPECT_EQ(play.openTargets, 0);
            EXPECT_EQ(engine.Counts().pushes, made.counts.pushes);
            SolveOptions fewest;
            fewest.mode = SolveMode::FewestPushes;
            // The forward solver, asked for fewest pushes, must find exactly the push count the
            // generator reported, so that count is minimal.
            const SolveResult proof = Solve(made.level, fewest);
            ASSERT_EQ(proof.outcome, SolveOutcome::Solved);
            EXPECT_EQ(proof.pushes, made.counts.pushes);
        }
}

TEST(RandomLevel, HeedsTheStopFlagAndReportsProgress) {
    // Raised before the start: nothing is made.
    std::atomic<bool> stop{true};
    HardLevel made;
    RandomControl control;
    control.stop = &stop;
    EXPECT_EQ(GenerateRandomLevel({5, RandomSize::Large, RandomDifficulty::Fierce}, control, made),
              RandomOutcome::Stopped);

    // Raised from the progress report, as a window's cancel would be: the search ends within that report.
    stop = false;
    int reports = 0;
    // The report raises the flag; exactly one report must arrive, so the generator checks the flag
    // after reporting and gives no further report. Each share lies in [0, 1).
    control.progress = [&](const RandomProgress& p) {
        ++reports;
        EXPECT_GE(p.share, 0.0);
        EXPECT_LT(p.share, 1.0);
        stop = true;
    };
    EXPECT_EQ(GenerateRandomLevel({5, RandomSize::Large, RandomDifficulty::Fierce}, control, made),
              RandomOutcome::Stopped);
    EXPECT_EQ(reports, 1);
}

// Each name given for a size or a difficulty parses back to the same value; an unknown text and an
// empty one are refused.
TEST(RandomLevel, NamesRoundTrip) {
    for (int size = 0; size < 3; ++size) {
        RandomSize parsed{};
        ASSERT_TRUE(ParseRandomSize(RandomSizeName(static_cast<RandomSize>(size)), parsed));
        EXPECT_EQ(static_cast<int>(parsed), size);
    }
    for (int step = 0; step < 4; ++step) {
        RandomDifficulty parsed{};
        ASSERT_TRUE(ParseRandomDifficulty(RandomDifficultyName(static_cast<RandomDifficulty>(step)), parsed));
        EXPECT_EQ(static_cast<int>(parsed), step);
    }
    RandomSize size{};
    RandomDifficulty difficulty{};
    EXPECT_FALSE(ParseRandomSize("Small", size));
    EXPECT_FALSE(ParseRandomDifficulty("", difficulty));
}

TEST(PullSearch, StopsWhenTheFlagIsRaised) {
    const auto room = LevelFromText(
        "   # # # # # # #\n"
        "  #   .   .     #\n"
        " #   $     $   #\n"
        "#   .   $ .     #\n"
        " #   $       @ #\n"
        "  # # # # # # #\n");
    ASSERT_TRUE(room);
    std::atomic<bool> stop{true};
    PullOptions options;
    options.stop = &stop;
    PullSearch search;
    // A raised flag stops the run; once it is lowered, the same search object runs the same room
    // through to Finished.
    EXPECT_EQ(search.Run(*room, options), PullSearch::Outcome::Stopped);
    stop = false;
    EXPECT_EQ(search.Run(*room, options), PullSearch::Outcome::Finished);
    EXPECT_GT(search.Depth(), 3);
}

TEST(Difficulty, MeasuresOnlyAProvenSolutionThatSolves) {
    const auto level = LevelFromText(
        " # # # # # #\n"
        "# @ $   . #\n"
        " # # # # # #\n");
    ASSERT_TRUE(level);
    SolveResult result;
    result.outcome = SolveOutcome::Solved;
    result.proven = true;
    // The person pushes the box right twice onto the target: two pushes, one box change, one box,
    // and the positions copied from the result.
    result.moves = "RR";
    result.positions = 3;
    DifficultyFacts facts;
    ASSERT_TRUE(MeasureDifficulty(*level, result, facts));
    EXPECT_EQ(facts.pushes, 2);
    EXPECT_EQ(facts.boxChanges, 1);
    EXPECT_EQ(facts.boxes, 1);
    EXPECT_EQ(facts.positions, 3u);
    EXPECT_GT(facts.deadShare, 0.0);  // the cell behind the box and the one past the target

    struct Case {
        const char* name;
        bool proven;
        const char* moves;
    };
    // "R" leaves the box one cell short of its target, and "L" walks the person into the wall; an
    // unproven result is refused even with a solution that would solve.
    const Case refused[] = {{"not proven", false, "RR"}, {"stops short", true, "R"}, {"not allowed", true, "L"}};
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        SolveResult bad = result;
        bad.proven = c.proven;
        bad.moves = c.moves;
        DifficultyFacts untouched;
        EXPECT_FALSE(MeasureDifficulty(*level, bad, untouched));
        // A refusal leaves the facts as they were, pushes still 0.
        EXPECT_EQ(untouched.pushes, 0);
    }
}

TEST(Difficulty, StepsFollowTheScore) {
    const struct {
        double score;
        int step;
        const char* name;
    } cases[] = {{0, 1, "gentle"}, {9.9, 1, "gentle"}, {10, 2, "easy"}, {34.9, 3, "fair"}, {55, 5, "fierce"}, {500, 5, "fierce"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(DifficultyStep(c.score), c.step);
        EXPECT_STREQ(DifficultyStepName(DifficultyStep(c.score)), c.name);
    }
    // More of anything never makes a level easier.
    const DifficultyFacts base{20, 10, 4, 1000, 0.3};
    // Each variant raises exactly one of the first four facts above base, and each must score
    // strictly higher.
    for (DifficultyFacts more : {DifficultyFacts{21, 10, 4, 1000, 0.3}, DifficultyFacts{20, 11, 4, 1000, 0.3},
                                 DifficultyFacts{20, 10, 5, 1000, 0.3}, DifficultyFacts{20, 10, 4, 5000, 0.3}})
        EXPECT_GT(DifficultyScore(more), DifficultyScore(base));
}

}  // namespace
